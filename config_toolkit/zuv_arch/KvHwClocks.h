#pragma once

#include "KvHwLocationName.h"

#include <map>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace zuv_arch {

// One type of peripheral clock divider: the widths of its integer and
// fractional parts and how many dividers of the type the die has.
struct KvHwClockDividerType
{
    int intSize = 0;
    int fractSize = 0;
    int count = 0;
};

// The peripheral clock section: divider types in file order and the signal
// behind each numbered peripheral clock output, ascending by number.
struct KvHwClockPeri
{
    std::vector<KvHwClockDividerType> dividers;
    std::map<int, KvHwLocationName> outputs;
};

// The clock tree of a die. Each root clock of the system-resources block
// (keyed as block "vekt", instance 0, its signal and wire) maps to the
// signals it feeds, in file order. Filled once by devicedb::readClocks and
// shared read-only.
struct KvHwClocks
{
    std::map<KvHwLocationName, std::vector<KvHwLocationName>> roots;
    KvHwClockPeri peri;
};

} // namespace zuv_arch
} // namespace config_toolkit
} // namespace orvo
