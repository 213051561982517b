#pragma once

// The SDK library of the device-modifier tests, fuzz targets and benchmarks,
// built at run time: libraries/ with the mini SDK's version files, the
// templates of tests/data/design_manager/BI as its personalities and the
// synthetic device library tests/data/chip_builder/devices as its device
// data; tools/ empty. No test framework here, so that fuzz targets and
// benchmarks can use it too.

#include "../../common/KvCopyDirectory.h"

#include "config_toolkit/devicedb/KvDeviceSupportLibraryFinderChain.h"
#include "config_toolkit/devicedb/KvDeviceSupportLibrarySource.h"
#include "config_toolkit/filemanager/KvDesignFileManager.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QUndoStack>

namespace kvtest {

// The SDK under root, from the test data directory; false when a copy fails.
inline bool makeModifierSdk(const QString &root, const QString &dataDirectory)
{
    const QDir base(root);
    const QDir data(dataDirectory);
    const QString sdk = data.filePath(QStringLiteral("devicesupport/sdk/libraries"));
    const QString zuv = base.filePath(QStringLiteral("libraries/zuv-1.2/zuv"));
    const QString personalities = base.filePath(QStringLiteral("libraries/personalities-1.4"));
    return QDir().mkpath(personalities) && QDir().mkpath(base.filePath(QStringLiteral("tools")))
        && QFile::copy(sdk + QStringLiteral("/version.xml"),
                       base.filePath(QStringLiteral("libraries/version.xml")))
        && QFile::copy(sdk + QStringLiteral("/personalities-1.4/version.xml"),
                       personalities + QStringLiteral("/version.xml"))
        && copyDirectory(data.filePath(QStringLiteral("design_manager/BI/templates")),
                         personalities + QStringLiteral("/bi"))
        && copyDirectory(data.filePath(QStringLiteral("chip_builder/devices")),
                         zuv + QStringLiteral("/devices"))
        && QFile::copy(sdk + QStringLiteral("/zuv-1.2/zuv/version.xml"),
                       zuv + QStringLiteral("/version.xml"));
}

// A design-file manager whose backend is always the real adapter of the SDK
// at its root, whatever the finder chain of a flow found (the SDK is not
// installed anywhere a chain looks); its tools directory is the SDK's.
class KvSdkDesignFileManager : public orvo::config_toolkit::KvDesignFileManager
{
public:
    KvSdkDesignFileManager(const QString &sdkRoot,
                           orvo::config_toolkit::KvDesignFileUserPrompts *prompts)
        : KvDesignFileManager(QString(), sdkRoot + QStringLiteral("/tools"), std::nullopt, prompts,
                              new QUndoStack),
          sdkRoot(sdkRoot)
    { }

protected:
    orvo::config_toolkit::KvResultOrError<std::unique_ptr<orvo::config_toolkit::IKvBackendServer>>
    createBackendAdapter(
        const orvo::config_toolkit::devicedb::KvDeviceSupportLibraryFinderChainBase &,
        const QString &toolsDirectory, bool noLockFile) override
    {
        const orvo::config_toolkit::devicedb::KvDeviceSupportLibraryOpenNewFinderChain sdk(
            sdkRoot, orvo::config_toolkit::devicedb::SDK);
        return KvDesignFileManager::createBackendAdapter(sdk, toolsDirectory, noLockFile);
    }
    orvo::config_toolkit::KvResultOrError<QString> toolsDirectory() override
    {
        return sdkRoot + QStringLiteral("/tools");
    }

    QString sdkRoot;
};

} // namespace kvtest
