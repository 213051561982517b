// The routes of a device for the routing editor, the locks the user puts on
// one of them, and moving personalities to other locations.
#include "KvDesignManager.h"

#include "KvDesignConnectivity.h"
#include "KvDeviceDesign.h"
#include "KvLockedResourcesManager.h"

#include "config_toolkit/devicedb/KvDeviceCatalogue.h"
#include "config_toolkit/fitter/KvPreplacedFitter.h"
#include "config_toolkit/fitter/fitlib/KvFitChipLocation.h"
#include "config_toolkit/fitter/fitlib/KvFitChipPort.h"
#include "config_toolkit/fitter/fitlib/KvFitChipSwitch.h"
#include "config_toolkit/fitter/fitlib/KvFitChipWire.h"
#include "config_toolkit/fitter/fitlib/KvResourceHierarchy.h"
#include "config_toolkit/parameters/KvParam.h"
#include "config_toolkit/personalities/KvPersonality.h"
#include "config_toolkit/personalities/KvPersonalityTemplateData.h"
#include "config_toolkit/projmgmt/KvDesignFile.h"
#include "config_toolkit/projmgmt/KvDesignFileElementDevices.h"
#include "config_toolkit/projmgmt/KvDesignFileElementPersonalities.h"
#include "config_toolkit/projmgmt/KvDesignFileNetlistData.h"

#include <QMutexLocker>
#include <QObject>
#include <QStringList>

#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>

namespace orvo {
namespace config_toolkit {
namespace config_hw {

using fitter::fitlib::KvFitChipLocation;
using fitter::fitlib::KvFitChipLocationParseException;
using projmgmt::KvDesignFileLockedRouteData;
using projmgmt::KvDesignFileMuxData;
using projmgmt::KvDesignFileNetData;

// One locked route as a move keeps it: the terminals that name its net or
// mux arm (already at their new places) and a copy of the route.
struct KvDesignManagerMovedRoute
{
    KvLocationSet terminals;
    KvDesignFileLockedRouteData route;
};

struct KvDesignManager::KvDeviceMoveSnapshot
{
    struct Placed
    {
        QString location;
        KvParamValueMap values; // with "<lock_reason>" and "<personality_template_id>"
        QStringList aliases;
    };

    QString deviceId;
    // By location: the order in which they are placed again.
    std::vector<Placed> placed;
    // The whole alias table, aliases of empty locations included; only a
    // restore puts it back as it was.
    KvAliasTable aliasTable;
    std::vector<KvDesignManagerMovedRoute> lockedRoutes;
};

namespace {

const QString routesLockReasonKey = QStringLiteral("<lock_reason>");
const QString routesTemplateIdKey = QStringLiteral("<personality_template_id>");

// Id (the terminals joined with ";") and display name (each terminal as a
// pin of its block, joined with ", ") of a route whose terminals are set.
void routesNameRoute(const fitter::fitlib::KvResourceHierarchy &hierarchy, KvDesignRoute &route)
{
    QStringList ids;
    QStringList names;
    for (const QString &terminal : route.terminals) {
        ids << terminal;
        names << hierarchy.pinDisplayNameOf(terminal);
    }
    route.id = ids.join(QLatin1Char(';'));
    route.displayName = names.join(QStringLiteral(", "));
}

void routesCopyLocks(const KvDesignFileLockedRouteData *locked, KvDesignRoute &route)
{
    if (!locked)
        return;
    route.lockedWires = locked->names;
    route.lockedSwitches = locked->switches;
}

// The rule of the connectivity for a mux arm's locked route: the entry of
// the common port when it has one, else the arm's generic entry.
const KvDesignFileLockedRouteData *routesArmLockedRoute(const KvDesignFileMuxData &mux,
                                                        const KvFitChipLocation &common, int arm)
{
    if (!common.isEmpty()) {
        const auto found = mux.lockedRoutes.find({ common, arm });
        if (found != mux.lockedRoutes.end())
            return found->second.get();
    }
    const auto generic = mux.lockedRoutes.find({ KvFitChipLocation(), arm });
    return generic == mux.lockedRoutes.end() ? nullptr : generic->second.get();
}

bool routesSameLockedRoute(const KvDesignFileLockedRouteData &a,
                           const KvDesignFileLockedRouteData &b)
{
    return a.names == b.names && a.switches == b.switches
        && a.dynamicSwitchGroups == b.dynamicSwitchGroups;
}

// Where a terminal goes when its block moves: the first moved location
// that holds it (the location itself or a location inside it) is replaced
// by its target. A terminal outside every moved location stays.
KvFitChipLocation routesMovedTerminal(const KvFitChipLocation &terminal,
                                      const std::map<QString, QString> &targets)
{
    const QString &text = terminal.text();
    for (const auto &[from, to] : targets) {
        if (from == to)
            continue;
        if (text == from || text.startsWith(from + QLatin1Char('.')))
            return KvFitChipLocation::fromString(to + text.mid(from.size()));
    }
    return terminal;
}

// Every locked route of the device's nets and mux arms, with the terminals
// that name it again after the moves.
std::vector<KvDesignManagerMovedRoute>
routesLockedRoutesOf(const KvDesignConnectivity &connectivity,
                     const std::map<QString, QString> &targets)
{
    std::vector<KvDesignManagerMovedRoute> kept;
    const auto keep = [&](const KvLocationSet &terminals,
                          const KvDesignFileLockedRouteData &route) {
        KvDesignManagerMovedRoute moved;
        try {
            for (const KvFitChipLocation &terminal : terminals)
                moved.terminals.insert(routesMovedTerminal(terminal, targets));
        } catch (const KvFitChipLocationParseException &) {
            // A target that is no location: the personality cannot go there
            // either, and its creation reports why.
            return;
        }
        moved.route = route;
        kept.push_back(std::move(moved));
    };

    std::vector<const KvDesignFileNetData *> nets;
    for (const KvDesignFileNetData *net : connectivity.allNets())
        nets.push_back(net);
    std::sort(nets.begin(), nets.end(),
              [](const KvDesignFileNetData *a, const KvDesignFileNetData *b) {
                  return a->ports < b->ports;
              });
    for (const KvDesignFileNetData *net : nets) {
        if (net->lockedRoute)
            keep(net->ports, *net->lockedRoute);
    }

    std::vector<const KvDesignFileMuxData *> muxes;
    for (const KvDesignFileMuxData *mux : connectivity.allMuxes())
        muxes.push_back(mux);
    std::sort(
        muxes.begin(), muxes.end(),
        [](const KvDesignFileMuxData *a, const KvDesignFileMuxData *b) { return a->key < b->key; });
    for (const KvDesignFileMuxData *mux : muxes) {
        for (const auto &entry : mux->lockedRoutes) {
            const KvFitChipLocation &common = entry.first.first;
            const auto arm = mux->arms.find(entry.first.second);
            // An entry without a common port cannot be named by terminals;
            // after the connectivity's build only muxes without common
            // ports could hold one, and they lose it there.
            if (common.isEmpty() || arm == mux->arms.end() || !entry.second)
                continue;
            KvLocationSet terminals = arm->second->ports;
            terminals.insert(common);
            keep(terminals, *entry.second);
        }
    }
    return kept;
}

} // namespace

// ---- routes ----------------------------------------------------------------

KvDesignRouteResult KvDesignManager::routes(const QString &deviceId)
{
    QMutexLocker locker(&m_mutex);
    KvDeviceDesign &design = deviceDesign(deviceId);

    KvDesignRouteResult result;
    const fitter::KvDeviceRouteResult &routed = m_fitter->routeResult(design);
    result.error = routed.error;
    if (routed.error.code != 0) {
        KvDesignRouteResult described = muxCommonPortsCheck(design);
        result.routes = std::move(described.routes);
        if (described.error.code != 0)
            result.error = described.error;
    } else {
        result.routes = routedRoutes(design);
    }

    if (m_lockedResources) {
        for (const auto &[reservation, resources] : design.reservations()) {
            const QString &owner = reservation.first;
            if (owner.isEmpty())
                continue;
            KvDesignRoute route;
            route.id = QObject::tr("ReservedBy%1").arg(owner);
            route.displayName = route.id;
            for (const fitter::fitlib::KvFitChipRoutingResource *resource : resources) {
                if (dynamic_cast<const fitter::fitlib::KvFitChipSwitch *>(resource))
                    route.lockedSwitches.insert(fitter::resourceIdentifier(*resource));
                else if (dynamic_cast<const fitter::fitlib::KvFitChipWire *>(resource))
                    route.lockedWires.insert(fitter::resourceIdentifier(*resource));
            }
            route.reserved = true;
            route.reservedReason = reservation.second;
            result.routes.push_back(std::move(route));
        }
    }
    return result;
}

std::vector<KvDesignRoute> KvDesignManager::routedRoutes(KvDeviceDesign &deviceDesign)
{
    const fitter::KvDeviceRouteResult &routed = m_fitter->routeResult(deviceDesign);
    const fitter::fitlib::KvResourceHierarchy &hierarchy = deviceDesign.resourceHierarchy();
    std::vector<KvDesignRoute> routes;
    for (const auto &[net, tree] : routed.routes) {
        if (!net->source || net->source->signalType() != fitter::fitlib::KvFitSignalType::ANALOG)
            continue;

        KvDesignRoute route;
        KvLocationSet ports { net->source->portLocation() };
        for (const fitter::fitlib::KvFitChipPort *sink : net->sinks)
            ports.insert(sink->portLocation());
        for (const KvFitChipLocation &port : ports)
            route.terminals.insert(port.text());
        routesCopyLocks(deviceDesign.connectivity().lockedRouteFor(ports), route);

        for (const auto &entry : tree.nodeChildren) {
            const fitter::fitlib::KvFitChipRoutingResource *resource =
                m_fitter->groupResource(deviceDesign, entry.first->resource);
            const QString name = fitter::resourceIdentifier(*resource);
            if (dynamic_cast<const fitter::fitlib::KvFitChipSwitch *>(resource)) {
                if (!route.lockedSwitches.count(name))
                    route.unlockedSwitches.insert(name);
            } else if (dynamic_cast<const fitter::fitlib::KvFitChipWire *>(resource)) {
                if (!route.lockedWires.count(name))
                    route.unlockedWires.insert(name);
            }
        }
        routesNameRoute(hierarchy, route);
        routes.push_back(std::move(route));
    }
    // The route table is a hash map; the editor gets the routes by id.
    std::sort(routes.begin(), routes.end(),
              [](const KvDesignRoute &a, const KvDesignRoute &b) { return a.id < b.id; });
    return routes;
}

KvDesignRouteResult KvDesignManager::muxCommonPortsCheck(KvDeviceDesign &deviceDesign)
{
    const KvDesignConnectivity &connectivity = deviceDesign.connectivity();
    const fitter::fitlib::KvResourceHierarchy &hierarchy = deviceDesign.resourceHierarchy();
    KvDesignRouteResult result;

    // Nets by their ports and muxes by name, so the list repeats exactly.
    const auto allNets = connectivity.allNets();
    std::vector<const KvDesignFileNetData *> nets(allNets.begin(), allNets.end());
    std::sort(nets.begin(), nets.end(),
              [](const KvDesignFileNetData *a, const KvDesignFileNetData *b) {
                  return a->ports < b->ports;
              });
    for (const KvDesignFileNetData *net : nets) {
        KvDesignRoute route;
        for (const KvFitChipLocation &port : net->ports)
            route.terminals.insert(port.text());
        routesCopyLocks(net->lockedRoute.get(), route);
        routesNameRoute(hierarchy, route);
        result.routes.push_back(std::move(route));
    }

    const auto allMuxes = connectivity.allMuxes();
    std::vector<const KvDesignFileMuxData *> muxes(allMuxes.begin(), allMuxes.end());
    std::sort(
        muxes.begin(), muxes.end(),
        [](const KvDesignFileMuxData *a, const KvDesignFileMuxData *b) { return a->key < b->key; });
    QStringList withoutCommonPorts;
    for (const KvDesignFileMuxData *mux : muxes) {
        if (mux->commonPorts.empty()) {
            withoutCommonPorts << mux->key;
            continue;
        }
        for (const KvFitChipLocation &common : mux->commonPorts) {
            for (const auto &[index, arm] : mux->arms) {
                KvDesignRoute route;
                route.terminals.insert(common.text());
                for (const KvFitChipLocation &port : arm->ports)
                    route.terminals.insert(port.text());
                routesCopyLocks(routesArmLockedRoute(*mux, common, index), route);
                routesNameRoute(hierarchy, route);
                result.routes.push_back(std::move(route));
            }
        }
    }
    if (!withoutCommonPorts.isEmpty()) {
        result.error =
            KvError(-1,
                    QObject::tr("There are muxes in the design that do not have common ports: %1.")
                        .arg(withoutCommonPorts.join(QLatin1Char(','))));
    }
    return result;
}

KvError KvDesignManager::updateRoute(const QString &deviceId, const KvDesignRouteUpdate &update)
{
    QMutexLocker locker(&m_mutex);
    KvLocationSet terminals;
    for (const QString &part : update.routeId.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        KvFitChipLocation location;
        try {
            location = KvFitChipLocation::fromString(part);
        } catch (const KvFitChipLocationParseException &e) {
            return KvError::fromException(e);
        }
        if (!location.isEmpty())
            terminals.insert(location);
    }

    KvDeviceDesign &design = deviceDesign(deviceId);
    // The editor's wires only show where the switches lead; the route is
    // the switches alone.
    auto route = std::make_unique<KvDesignFileLockedRouteData>();
    route->switches.insert(update.lockedSwitches.begin(), update.lockedSwitches.end());
    design.connectivity().setLockedRoute(terminals, std::move(route));
    m_fitter->resetRoutes(design.deviceId());

    const std::vector<KvDesignNotice> current = notices();
    return m_fitter->routeAndGenerate(current);
}

// ---- moving resources ------------------------------------------------------

void KvDesignManager::resolveMoveCollisions(const QString &deviceId, KvMoveTargets &targets,
                                            QString &messages)
{
    const fitter::fitlib::KvResourceHierarchy &hierarchy =
        deviceDesign(deviceId).resourceHierarchy();
    for (;;) {
        // Target -> the first entry (in location order) that takes it.
        std::map<QString, QString> takenBy;
        QString cancelled;
        for (const auto &[from, to] : targets) {
            const auto taken = takenBy.find(to);
            if (taken == takenBy.end()) {
                takenBy.emplace(to, from);
                continue;
            }
            // A personality that stays keeps its place; the one moving onto
            // it goes back to where it was. Cancelling the staying one would
            // change nothing and never end.
            cancelled = from == to ? taken->second : from;
            break;
        }
        if (cancelled.isNull())
            return;
        QString &target = targets.at(cancelled);
        messages += QObject::tr("Cannot move resource from '%1' to '%2' due to a collision.\n")
                        .arg(hierarchy.displayNameOf(cancelled), hierarchy.displayNameOf(target));
        target = cancelled;
    }
}

KvParamValueMap
KvDesignManager::snapshotPersonality(const personalities::KvPersonality &personality,
                                     const KvMoveTargets &targets)
{
    KvParamValueMap values;
    values[routesLockReasonKey] = personality.lockReason();
    // The key, not the bare id: re-created by id, a personality would come
    // back as whichever version of its template is offered first there.
    values[routesTemplateIdKey] = personality.personalityTemplate()->key();
    for (const parameters::KvParam *param : personality.orderedParams()) {
        if (!param->isEditable())
            continue;
        QString value = param->value();
        if (param->type() == parameters::KvParamType::SIGNAL
            || param->type() == parameters::KvParamType::MUX) {
            QStringList parts = value.split(QLatin1Char(';'), Qt::KeepEmptyParts);
            for (QString &part : parts) {
                for (const auto &[from, to] : targets) {
                    if (part.startsWith(from, Qt::CaseSensitive)) {
                        part.replace(from, to, Qt::CaseInsensitive);
                        break;
                    }
                }
            }
            value = parts.join(QLatin1Char(';'));
        }
        values[param->id()] = value;
    }
    return values;
}

void KvDesignManager::clearAliases(const QString &deviceId)
{
    QMutexLocker locker(&m_mutex);
    projmgmt::KvDesignFileElementPersonalities *section =
        deviceDesign(deviceId).evaluator().designPersonalities();
    // The section has no bulk clear and no way to keep its flag; emptying
    // each list marks it modified, which a move (whose re-created
    // personalities mark it anyway) may well do.
    const KvAliasTable table = section->aliasTable();
    for (const auto &entry : table)
        section->setAliases(entry.first, QStringList());
}

KvDesignManager::KvDeviceMoveSnapshot
KvDesignManager::snapshotDevice(const QString &deviceId, const KvMoveTargets &targets,
                                const std::map<QString, QString> &lockReasons)
{
    KvDeviceMoveSnapshot snapshot;
    for (const auto &[from, to] : targets) {
        KvResultOrError<personalities::KvPersonality *> found = personalityAt(deviceId, from, true);
        if (!found.hasValue())
            throw std::runtime_error(found.error().message().toStdString());
        if (!found.value())
            throw std::runtime_error(
                QObject::tr("Unable to find personality for location: %1").arg(from).toStdString());
        KvDeviceMoveSnapshot::Placed placed;
        placed.location = to;
        placed.values = snapshotPersonality(*found.value(), targets);
        placed.values[routesLockReasonKey] = lockReasons.at(from);
        placed.aliases = aliases(deviceId, from);
        snapshot.placed.push_back(std::move(placed));
    }
    std::sort(snapshot.placed.begin(), snapshot.placed.end(),
              [](const KvDeviceMoveSnapshot::Placed &a, const KvDeviceMoveSnapshot::Placed &b) {
                  return a.location < b.location;
              });

    QMutexLocker locker(&m_mutex);
    KvDeviceDesign &design = deviceDesign(deviceId);
    snapshot.aliasTable = aliasTable(deviceId);
    snapshot.lockedRoutes = routesLockedRoutesOf(design.connectivity(), targets);
    return snapshot;
}

bool KvDesignManager::placeSnapshot(const KvDeviceMoveSnapshot &snapshot, QString &messages)
{
    const QString &deviceId = snapshot.deviceId;
    bool allCreated = true;
    for (const KvDeviceMoveSnapshot::Placed &placed : snapshot.placed) {
        const KvError created =
            setPersonality(deviceId, placed.location, placed.values.at(routesLockReasonKey),
                           placed.values.at(routesTemplateIdKey), placed.values);
        if (created.isError()) {
            messages += created.message() + QLatin1Char('\n');
            allCreated = false;
        }
        setAliases(deviceId, placed.location, placed.aliases);
    }

    // Removing a personality takes its nets apart and creating it again
    // joins them anew without their locks: the locks go back onto whatever
    // their terminals name now.
    QMutexLocker locker(&m_mutex);
    KvDeviceDesign &design = deviceDesign(deviceId);
    KvDesignConnectivity &connectivity = design.connectivity();
    bool changed = false;
    for (const KvDesignManagerMovedRoute &kept : snapshot.lockedRoutes) {
        const KvDesignFileLockedRouteData *current = connectivity.lockedRouteFor(kept.terminals);
        if (current && routesSameLockedRoute(*current, kept.route))
            continue;
        connectivity.setLockedRoute(kept.terminals,
                                    std::make_unique<KvDesignFileLockedRouteData>(kept.route));
        changed = true;
    }
    if (changed)
        m_fitter->resetRoutes(design.deviceId());
    return allCreated;
}

void KvDesignManager::restoreAfterFailedMove(
    const std::vector<const devicedb::KvDcDevice *> &devices,
    const std::vector<KvDeviceMoveSnapshot> &originals)
{
    setDevices(devices);
    QString ignored;
    for (const KvDeviceMoveSnapshot &original : originals) {
        // What a move placed before it failed goes first.
        for (const QString &location : personalities(original.deviceId))
            setPersonality(original.deviceId, location, QString(), QString(), KvParamValueMap());
        clearAliases(original.deviceId);
        placeSnapshot(original, ignored);
        for (const auto &[location, names] : original.aliasTable) {
            if (aliases(original.deviceId, location) != names)
                setAliases(original.deviceId, location, names);
        }
    }
}

KvError KvDesignManager::moveResources(const std::vector<KvDeviceResourceMoves> &moves)
{
    // Held throughout: the design must not change between the snapshot and
    // the moves, nor before a failed move is undone. The mutex is
    // recursive, so the operations called through the interface still lock.
    QMutexLocker locker(&m_mutex);
    QString messages;
    const devicedb::KvDeviceMap &catalogue = supportedDevices();
    projmgmt::KvDesignFileElementDevices *section = m_designFile->devices();

    std::vector<const devicedb::KvDcDevice *> newDevices;
    for (const KvDeviceResourceMoves &entry : moves)
        newDevices.push_back(entry.device);
    std::map<std::string, const std::unordered_map<QString, KvResourceMove> *> movesByDevice;
    const std::vector<projmgmt::KvDeviceIdentity> identities =
        projmgmt::KvDesignFileElementDevices::deviceIdentities(newDevices);
    for (size_t j = 0; j < identities.size(); ++j)
        movesByDevice[identities[j].deviceId] = &moves[j].moves;

    std::vector<const devicedb::KvDcDevice *> oldDevices;
    for (const QString &id : deviceIds())
        oldDevices.push_back(device(id));

    // A dry run: the current Device entries stay (and so do their device
    // designs, under their current ids) until setDevices below; the map
    // says which new device each of them becomes.
    const std::unordered_map<std::string, std::string> newIdOf =
        section->setDevices(newDevices, catalogue, true);

    // Everything is read before anything changes, so that a failure part-way
    // can put every device back as it was.
    std::vector<KvDeviceMoveSnapshot> originals;
    std::vector<KvDeviceMoveSnapshot> moved;
    std::vector<std::pair<QString, std::vector<QString>>> removals;
    for (const projmgmt::KvDeviceEntry &entry : section->deviceEntries(catalogue)) {
        const QString oldId = QString::fromStdString(entry.deviceId);
        const auto newId = newIdOf.find(entry.deviceId);
        const std::unordered_map<QString, KvResourceMove> *deviceMoves = nullptr;
        if (newId != newIdOf.end()) {
            const auto found = movesByDevice.find(newId->second);
            if (found != movesByDevice.end())
                deviceMoves = found->second;
        }

        KvMoveTargets targets;
        std::map<QString, QString> lockReasons;
        std::map<QString, QString> ownReasons;
        for (const QString &location : personalities(oldId)) {
            KvResultOrError<personalities::KvPersonality *> found =
                personalityAt(oldId, location, true);
            if (!found.hasValue() || !found.value())
                continue;
            const personalities::KvPersonality &personality = *found.value();
            QString target = personality.location();
            QString reason = personality.lockReason();
            if (deviceMoves) {
                for (const QString &alias : aliases(oldId, location)) {
                    const auto move = deviceMoves->find(alias);
                    if (move != deviceMoves->end()) {
                        target = move->second.targetLocation;
                        reason = move->second.lockReason;
                        break;
                    }
                }
            }
            targets[personality.location()] = target;
            lockReasons[personality.location()] = reason;
            ownReasons[personality.location()] = personality.lockReason();
        }
        const KvMoveTargets requested = targets;
        resolveMoveCollisions(oldId, targets, messages);
        // The lock reason came with the move: a cancelled move leaves the
        // personality as it was.
        for (const auto &[from, to] : targets) {
            if (requested.at(from) != to)
                lockReasons[from] = ownReasons[from];
        }

        KvMoveTargets inPlace;
        for (const auto &entryTarget : targets)
            inPlace.emplace(entryTarget.first, entryTarget.first);
        KvDeviceMoveSnapshot original = snapshotDevice(oldId, inPlace, ownReasons);
        original.deviceId = oldId;
        originals.push_back(std::move(original));

        std::vector<QString> locations;
        for (const auto &entryTarget : targets)
            locations.push_back(entryTarget.first);
        removals.emplace_back(oldId, std::move(locations));

        // A device the new list drops takes its personalities with it.
        if (newId != newIdOf.end()) {
            KvDeviceMoveSnapshot snapshot = snapshotDevice(oldId, targets, lockReasons);
            snapshot.deviceId = QString::fromStdString(newId->second);
            moved.push_back(std::move(snapshot));
        }
    }

    try {
        // Every personality is removed and created again at its target,
        // also when it stays: a swap needs both places empty first.
        for (const auto &[deviceId, locations] : removals) {
            for (const QString &location : locations) {
                const KvError removed =
                    setPersonality(deviceId, location, QString(), QString(), KvParamValueMap());
                if (removed.isError())
                    messages += removed.message() + QLatin1Char('\n');
            }
            clearAliases(deviceId);
        }

        setDevices(newDevices);

        bool allCreated = true;
        for (const QString &deviceId : deviceIds()) {
            for (const KvDeviceMoveSnapshot &snapshot : moved) {
                if (snapshot.deviceId == deviceId && !placeSnapshot(snapshot, messages))
                    allCreated = false;
            }
        }
        // A personality that cannot be created at its target would be lost
        // with the move: the design goes back as it was and the message says
        // why the move was refused.
        if (!allCreated) {
            restoreAfterFailedMove(oldDevices, originals);
            return KvError(-1, messages.trimmed());
        }
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        try {
            restoreAfterFailedMove(oldDevices, originals);
        } catch (...) {
            // The first failure is the one to report.
        }
        std::rethrow_exception(failure);
    }

    for (const KvDesignNotice &notice : notices()) {
        if (notice.severity == 0)
            messages += QObject::tr("%1 (%2)").arg(notice.message, notice.ownerPathDisplay)
                + QLatin1Char('\n');
    }
    messages = messages.trimmed();
    if (messages.isEmpty())
        return KvError::success();
    return KvError(-1, messages);
}

} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
