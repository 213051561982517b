#pragma once

#include <QString>

#include <map>
#include <set>

namespace orvo {
namespace config_toolkit {
namespace config_hw {
namespace codegen {

// Register name -> the mask texts collected for it, both in code-unit order
// (QString's operator<): upper-case names come before lower-case ones. The
// texts are the device data's own and are never parsed.
using KvRegisterMasks = std::map<QString, std::set<QString>>;

// The masks of one register joined into one C expression that continues on
// further lines, two tabs in, one mask per line.
inline QString joinRegisterMasks(const std::set<QString> &masks)
{
    static const QString separator = QStringLiteral(" |\n\t\t");
    QString joined;
    bool first = true;
    for (const QString &mask : masks) {
        if (!first)
            joined += separator;
        joined += mask;
        first = false;
    }
    return joined;
}

} // namespace codegen
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
