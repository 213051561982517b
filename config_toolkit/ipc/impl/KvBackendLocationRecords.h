#pragma once

#include "config/ipc/configurator_backend_types.h"

#include "config_toolkit/config_hw/KvDeviceBlockCategories.h"
#include "config_toolkit/devicedb/KvResourceCategory.h"

#include <QString>

#include <vector>

namespace orvo {
namespace config_toolkit {
namespace config_hw {
class IKvLockedResourcesManager;
}
namespace ipc {
namespace impl {

namespace ipc = ::orvo::config::ipc;

// The records of a device's hardware-resource categories and location trees.

// The diagram type is set (with its flag) only for a category that has one.
ipc::KvHwResourceCategory toIpcHwResourceCategory(const devicedb::KvResourceCategory &category);

// The backend's equality of categories: the same display name, and either
// both without a diagram type or both with the same one.
bool sameIpcCategory(const ipc::KvHwResourceCategory &a, const ipc::KvHwResourceCategory &b);

// One record per node, children nested, every node carrying the category;
// a location that is reserved carries the reservation text. A location id
// that does not parse, or a design without reserved resources, gives no
// reason.
std::vector<ipc::KvLocationInfo>
toIpcLocationInfos(const config_hw::IKvLockedResourcesManager *lockedResources,
                   const QString &deviceId, const ipc::KvHwResourceCategory &category,
                   const std::vector<config_hw::KvBlockLocationInfo> &nodes);

} // namespace impl
} // namespace ipc
} // namespace config_toolkit
} // namespace orvo
