#pragma once

#include <QString>
#include <QStringList>

#include <utility>

namespace orvo {
namespace config_toolkit {

// What the new-design dialog learns from a device-support library: the
// device names it offers and the library that was actually used.
struct KvNewDesignDataUpdate
{
    KvNewDesignDataUpdate() = default;
    KvNewDesignDataUpdate(QStringList mcus, QStringList companions, const QString &path, int source)
        : mcuNames(std::move(mcus)), companionNames(std::move(companions)), libraryPath(path),
          librarySource(source)
    { }

    QStringList mcuNames;
    QStringList companionNames;
    QString libraryPath;
    // Library source kind: 0 command-line override, 1 custom (a design
    // file's hint or chosen by the user), 2 default location, 3 SDK.
    int librarySource = 2;
};

} // namespace config_toolkit
} // namespace orvo
