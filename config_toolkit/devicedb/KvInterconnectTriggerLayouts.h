#pragma once

#include "config_toolkit/KvResultOrError.h"
#include "config_toolkit/zuv_arch/KvHwTriggers.h"
#include "config_toolkit/zuv_arch/KvHwZafArray.h"

namespace orvo {
namespace config_toolkit {
namespace devicedb {

struct KvDcDevice;

// The digital-interconnect and trigger layouts of the device's die, each
// file named by the die's nabro view (WOXs, Triggers) and read at most once,
// unvalidated, through the cache. A view that names no such file gives an
// empty layout shared by all devices; a view that fails to load gives its
// own error, unchanged.
KvResultOrError<const zuv_arch::KvHwZafArray *> getOrLoadZafArray(const KvDcDevice &device);
KvResultOrError<const zuv_arch::KvHwTriggers *> getOrLoadTriggers(const KvDcDevice &device);

// The device record's interconnect layout as the chip builder's connectors
// take it: the load above.
KvResultOrError<const zuv_arch::KvHwZafArray *> zafArrayOf(const KvDcDevice &device);

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
