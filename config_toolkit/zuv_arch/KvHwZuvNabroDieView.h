#pragma once

#include <QString>

#include <utility>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace zuv_arch {

// The nabro view of a die: where its device-data files lie and which
// processor cores it has. Each path is empty when the view names no file of
// its kind, otherwise the named file with ".kvdata" appended, resolved
// against the view file's directory. Filled once by
// devicedb::readNabroDieView and shared read-only.
struct KvHwZuvNabroDieView
{
    QString clocksPath;
    QString woxPath;
    QString interruptsPath;
    QString ipBlocksPath;
    QString pinsPath;
    QString triggersPath;
    QString amuxBusPath;
    // Core type and count, in file order.
    std::vector<std::pair<QString, int>> cores;
};

} // namespace zuv_arch
} // namespace config_toolkit
} // namespace orvo
