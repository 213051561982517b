#pragma once

#include <QString>

#include <map>
#include <set>
#include <vector>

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

// One statement per register in name order, `pattern` filled with the
// register's name (%1) and its joined masks (%2) in one step, so that a
// placeholder inside a name or mask is never filled again.
inline std::vector<QString> registerMaskStatements(const KvRegisterMasks &masks,
                                                   const QString &pattern)
{
    std::vector<QString> lines;
    lines.reserve(masks.size());
    for (const auto &entry : masks)
        lines.push_back(pattern.arg(entry.first, joinRegisterMasks(entry.second)));
    return lines;
}

// The driver header that names the registers, asked for only when there is
// a statement to write.
inline std::vector<QString> registerMaskIncludes(const KvRegisterMasks &masks)
{
    if (masks.empty())
        return {};
    return { QStringLiteral("kv_device_headers") };
}

} // namespace codegen
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
