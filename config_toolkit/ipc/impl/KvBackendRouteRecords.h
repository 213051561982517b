#pragma once

#include "config/ipc/configurator_backend_types.h"

#include "config_toolkit/config_hw/KvDesignManagerTypes.h"

namespace orvo {
namespace config_toolkit {
namespace ipc {
namespace impl {

namespace ipc = ::orvo::config::ipc;

// The records of a device's routes and the update the routing editor sends.

// Resources and terminals in ascending order; no alias and no dynamic
// switches (the engine has neither).
ipc::KvRoute toIpcRoute(const config_hw::KvDesignRoute &route);

// The route id and its locked resources. The alias and the dynamic switches
// are not the engine's to change, and an unset `locked` locks nothing.
config_hw::KvDesignRouteUpdate toEngineRouteUpdate(const ipc::KvRouteUpdate &update);

} // namespace impl
} // namespace ipc
} // namespace config_toolkit
} // namespace orvo
