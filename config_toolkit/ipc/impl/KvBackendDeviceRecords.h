#pragma once

#include "config/ipc/configurator_backend_types.h"

#include <QString>

#include <boost/optional.hpp>

namespace orvo {
namespace config_toolkit {
namespace devicedb {
struct KvDcDevice;
}
namespace ipc {
namespace impl {

namespace ipc = ::orvo::config::ipc;

// The records of the devices a design uses and the device questions the
// editor asks of the catalogue.

// The display name is the design manager's (empty for a design of one
// device); cores stay empty.
ipc::KvDcDevice toIpcDcDevice(const QString &deviceId, const QString &displayName,
                              const QString &mpn);

// The schematic kind of a diagram type; none for a value outside the four.
boost::optional<int> toEngineDiagramType(int diagramType);

// Whether the device is of the kind: MCU when its processor is the user's,
// COMPANION when not, nothing else. The die view's statement wins over the
// architecture view's; a device neither view of which loads is no kind.
bool matchesDeviceType(const devicedb::KvDcDevice &device, int deviceType);

} // namespace impl
} // namespace ipc
} // namespace config_toolkit
} // namespace orvo
