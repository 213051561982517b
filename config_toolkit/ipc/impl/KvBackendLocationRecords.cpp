/*
 * Turns a device's resource categories and block-location trees into interface records. Each
 * location carries the reason, if any, that the design's locked-resources manager gives for
 * reserving it. Location ids arrive as text and are parsed into chip locations only to ask that
 * question. Categories compare by display name and optional diagram type.
 */
#include "KvBackendLocationRecords.h"

#include "KvBackendResults.h"

#include "config_toolkit/connections/IKvLockedResourcesManager.h"
#include "config_toolkit/fitter/fitlib/KvFitChipLocation.h"

namespace orvo {
namespace config_toolkit {
namespace ipc {
namespace impl {

namespace {

QString reservationReasonOf(const config_hw::IKvLockedResourcesManager *lockedResources,
                            const QString &deviceId, const QString &location)
{
    // A design without a locked-resources manager reserves nothing, so every location gets an
    // empty reason.
    if (!lockedResources)
        return QString();
    try {
        return lockedResources->blockReservationReason(
            deviceId, fitter::fitlib::KvFitChipLocation::fromString(location));
    } catch (const fitter::fitlib::KvFitChipLocationParseException &) {
        // Not a block location: nothing can reserve it.
        return QString();
    }
}

} // namespace

ipc::KvHwResourceCategory toIpcHwResourceCategory(const devicedb::KvResourceCategory &category)
{
    ipc::KvHwResourceCategory record;
    record.displayName = toUtf8(category.displayName);
    // The engine's diagram type is cast through int, so its numbers have to line up with the
    // interface's enum. __set_ also raises the isset flag that sameIpcCategory reads.
    if (category.diagramType)
        record.__set_diagramType(
            static_cast<ipc::KvDiagramType::type>(static_cast<int>(*category.diagramType)));
    return record;
}

bool sameIpcCategory(const ipc::KvHwResourceCategory &a, const ipc::KvHwResourceCategory &b)
{
    if (a.displayName != b.displayName || a.__isset.diagramType != b.__isset.diagramType)
        return false;
    // Example: two categories with the same name, one with a diagram type and one without, differ.
    // Two without a type are equal whatever their stored diagramType fields hold.
    return !a.__isset.diagramType || a.diagramType == b.diagramType;
}

std::vector<ipc::KvLocationInfo>
toIpcLocationInfos(const config_hw::IKvLockedResourcesManager *lockedResources,
                   const QString &deviceId, const ipc::KvHwResourceCategory &category,
                   const std::vector<config_hw::KvBlockLocationInfo> &nodes)
{
    std::vector<ipc::KvLocationInfo> records;
    records.reserve(nodes.size());
    for (const config_hw::KvBlockLocationInfo &node : nodes) {
        ipc::KvLocationInfo record;
        record.id = toUtf8(node.id);
        record.displayName = toUtf8(node.displayName);
        record.displayPath = toUtf8(node.displayPath);
        // The category record is copied into every node, children included.
        record.category = category;
        record.lockReason = toUtf8(reservationReasonOf(lockedResources, deviceId, node.id));
        // Recursion follows the node tree, so the result is as deep as the tree. Each node is
        // parsed and asked for its reason separately.
        record.children = toIpcLocationInfos(lockedResources, deviceId, category, node.children);
        records.push_back(std::move(record));
    }
    return records;
}

} // namespace impl
} // namespace ipc
} // namespace config_toolkit
} // namespace orvo
