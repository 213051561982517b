/*
 * Converts routes between the engine and the interface. Outgoing routes turn each QString set of
 * terminals and of locked and unlocked switches and wires into UTF-8 lists. Incoming route updates
 * turn the locked wire and switch lists back into engine hash sets.
 */
#include "KvBackendRouteRecords.h"

#include "KvBackendResults.h"

namespace orvo {
namespace config_toolkit {
namespace ipc {
namespace impl {

namespace {

std::vector<std::string> utf8Texts(const std::set<QString> &texts)
{
    std::vector<std::string> result;
    result.reserve(texts.size());
    // Output follows the std::set's sorted order, so one route always gives the same lists.
    for (const QString &text : texts)
        result.push_back(toUtf8(text));
    return result;
}

std::unordered_set<QString> engineTexts(const std::vector<std::string> &texts)
{
    std::unordered_set<QString> result;
    // Duplicate texts in a client's list collapse to one entry, and the list's order is not kept.
    for (const std::string &text : texts)
        result.insert(fromUtf8(text));
    return result;
}

} // namespace

ipc::KvRoute toIpcRoute(const config_hw::KvDesignRoute &route)
{
    ipc::KvRoute record;
    record.id = toUtf8(route.id);
    record.displayName = toUtf8(route.displayName);
    record.terminals = utf8Texts(route.terminals);
    record.locked.switches = utf8Texts(route.lockedSwitches);
    record.locked.wires = utf8Texts(route.lockedWires);
    record.unlocked.switches = utf8Texts(route.unlockedSwitches);
    record.unlocked.wires = utf8Texts(route.unlockedWires);
    // The reason is copied whether or not the route is reserved.
    record.reserved = route.reserved;
    record.reservedReason = toUtf8(route.reservedReason);
    return record;
}

config_hw::KvDesignRouteUpdate toEngineRouteUpdate(const ipc::KvRouteUpdate &update)
{
    config_hw::KvDesignRouteUpdate engine;
    // Only the id and the two locked lists are read from the update.
    engine.routeId = fromUtf8(update.id);
    engine.lockedWires = engineTexts(update.locked.wires);
    engine.lockedSwitches = engineTexts(update.locked.switches);
    return engine;
}

} // namespace impl
} // namespace ipc
} // namespace config_toolkit
} // namespace orvo
