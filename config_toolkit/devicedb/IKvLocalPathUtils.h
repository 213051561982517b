#pragma once

#include "config_toolkit/KvResultOrError.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <functional>

namespace orvo {
namespace config_toolkit {
namespace content {

// Where the content of one device-support library lies: the libraries and
// tools roots, the newest version of a named library or tool, the device
// database, and every content file of one kind. Header only, so that the
// device database can take it without linking the content library.
class IKvLocalPathUtils
{
public:
    IKvLocalPathUtils() = default;
    IKvLocalPathUtils(const IKvLocalPathUtils &) = delete;
    IKvLocalPathUtils &operator=(const IKvLocalPathUtils &) = delete;

    // How the library was found (devicedb::KvDeviceSupportLibrarySource).
    virtual int deviceSupportLibrarySource() const = 0;
    virtual QDir librariesDir() const = 0;
    virtual QDir toolsDir() const = 0;
    virtual KvResultOrError<QDir> deviceDatabaseDir() = 0;
    virtual KvResultOrError<QDir> findLibrary(const QString &name) = 0;
    virtual KvResultOrError<QDir> findTool(const QString &name) = 0;
    virtual void forEachContentFile(const QString &subdirectory, const QString &suffix,
                                    const std::function<void(const QFileInfo &)> &callback) = 0;
    virtual ~IKvLocalPathUtils() = default;
};

} // namespace content
} // namespace config_toolkit
} // namespace orvo
