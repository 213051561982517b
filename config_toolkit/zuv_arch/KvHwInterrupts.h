#pragma once

#include "KvHwLocationName.h"

#include <map>

namespace orvo {
namespace config_toolkit {
namespace zuv_arch {

// One interrupt line: the signal that raises it and whether it stays active
// in deep sleep.
struct KvHwInterrupt
{
    KvHwLocationName location;
    bool deepSleep = false;
};

// The interrupt lines of a die by number, ascending, each number once.
// Filled once by devicedb::readInterrupts and shared read-only.
struct KvHwInterrupts
{
    std::map<int, KvHwInterrupt> interrupts;
};

} // namespace zuv_arch
} // namespace config_toolkit
} // namespace orvo
