#pragma once

#include <QString>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {

// One register setting: how it is driven (a KvFitRegisterControl value), the
// register's name and the bit mask text, both as evaluated from the device
// data. Code generation writes the FIRMWARE ones.
struct KvFitChipRegister
{
    int control = 0;
    QString name;
    QString mask;
};

inline bool operator==(const KvFitChipRegister &a, const KvFitChipRegister &b)
{
    return a.control == b.control && a.name == b.name && a.mask == b.mask;
}

} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
