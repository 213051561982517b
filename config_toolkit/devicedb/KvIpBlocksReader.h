#pragma once

#include "config_toolkit/KvResultOrError.h"
#include "config_toolkit/zuv_arch/KvHwIpBlocks.h"

#include <QString>

#include <memory>

namespace orvo {
namespace config_toolkit {
namespace devicedb {

struct KvDcDevice;

// Reads a die's IP-blocks data file (root "IpBlocks"): which IP types the die
// carries with their versions, and every instance's named parameters. Any
// duplicate type, instance or parameter fails the whole read.
KvResultOrError<std::shared_ptr<zuv_arch::KvHwIpBlocks>> readIpBlocks(const QString &path,
                                                                      bool validate);

// The IP blocks of the device's die, read once per catalogue through its
// nabro die view and the device-data cache. A die view that names no
// IP-blocks file gives one empty record shared by all devices; a die view
// that fails to load gives its own error.
KvResultOrError<const zuv_arch::KvHwIpBlocks *> getOrLoadIpBlocks(const KvDcDevice &device);

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
