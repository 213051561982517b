#pragma once

#include "KvHwLocationName.h"

#include <QString>

#include <map>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace zuv_arch {

// One segment of an analog-mux bus: the pads it reaches, by pad number, and
// the block signals it can be switched to, by connection name.
struct KvHwAmuxSegment
{
    QString name;
    // The Latin-1 code of the one-character "bus" text; 0 for a character
    // beyond Latin-1.
    char bus = 0;
    QString define;
    std::map<int, QString> pads;
    std::map<QString, KvHwLocationName> connections;
};

// A switch joining the segments on its left and right through one bridge per
// bus, under its register with one mask per side. The masks are kept as text.
struct KvHwAmuxSwitch
{
    int number = 0;
    // "register" in the file; the word is reserved in C++.
    QString registerName;
    QString leftA;
    QString leftAMask;
    QString leftB;
    QString leftBMask;
    QString rightA;
    QString rightAMask;
    QString rightB;
    QString rightBMask;
};

// The analog-mux bus of a die, both lists in file order.
struct KvHwAmuxBus
{
    std::vector<KvHwAmuxSegment> segments;
    std::vector<KvHwAmuxSwitch> switches;
};

} // namespace zuv_arch
} // namespace config_toolkit
} // namespace orvo
