#pragma once

#include <QHash>
#include <QString>

#include <optional>
#include <unordered_map>

namespace orvo {
namespace config_toolkit {
namespace devicedb {

// The files of one schematic diagram, each resolved against the directory of
// the view that names them.
struct KvSchematicPaths
{
    QString visPath;
    QString semPath;
    QString ipPath;
};

// The vantry view of a die: its clock and analog diagrams, the module-package
// file of each module, the SVD file and whether the device's processor is
// the user's. Filled once by readVantryDieView and shared read-only.
struct KvZuvVantryDieView
{
    struct QStringHash
    {
        size_t operator()(const QString &s) const { return qHash(s); }
    };

    KvSchematicPaths clocksSchematic;
    KvSchematicPaths analogSchematic;
    // Module name to its module-package file; the first entry of a name wins.
    std::unordered_map<QString, QString, QStringHash> modules;
    QString svdPath; // as written in the file
    // Empty when the view does not say; it then leaves the answer to the
    // architecture view.
    std::optional<bool> hasUserControllableMcu;
};

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
