#pragma once

#include "config_toolkit/KvResultOrError.h"
#include "config_toolkit/zuv_arch/KvHwClocks.h"
#include "config_toolkit/zuv_arch/KvHwInterrupts.h"

namespace orvo {
namespace config_toolkit {
namespace devicedb {

struct KvDcDevice;

// The clock and interrupt layouts of the device's die, each file named by
// the die's nabro view and read at most once through the cache. A view that
// names no such file gives an empty layout shared by all devices; a view that
// fails to load gives its own error.
KvResultOrError<const zuv_arch::KvHwClocks *> getOrLoadClocks(const KvDcDevice &device);
KvResultOrError<const zuv_arch::KvHwInterrupts *> getOrLoadInterrupts(const KvDcDevice &device);

// The device record's clock and interrupt layouts as the chip builder's
// connectors take them: the two loads above, unvalidated, with the shared
// empty layout for a die view that names no such file.
KvResultOrError<const zuv_arch::KvHwClocks *> clocksOf(const KvDcDevice &device);
KvResultOrError<const zuv_arch::KvHwInterrupts *> interruptsOf(const KvDcDevice &device);

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
