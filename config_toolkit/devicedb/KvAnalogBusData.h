#pragma once

#include "config_toolkit/KvResultOrError.h"
#include "config_toolkit/zuv_arch/KvHwAmuxBus.h"

namespace orvo {
namespace config_toolkit {
namespace devicedb {

struct KvDcDevice;

// The analog-mux bus of the device's die, its file named by the die's nabro
// view and read at most once through the cache (unvalidated). A view that
// names no such file gives an empty bus shared by all devices; a view that
// fails to load gives its own error.
KvResultOrError<const zuv_arch::KvHwAmuxBus *> getOrLoadAmuxBus(const KvDcDevice &device);

// The analog-mux bus as the chip builder's connectors take it: the load
// above.
KvResultOrError<const zuv_arch::KvHwAmuxBus *> amuxBusOf(const KvDcDevice &device);

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
