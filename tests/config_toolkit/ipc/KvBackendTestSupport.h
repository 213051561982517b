#pragma once

// Libraries the adapter tests build at run time in a temporary directory, so
// that a test may break one (a version file removed, device data missing)
// without touching the shared fixtures:
// - the mini SDK: tests/data/devicesupport/sdk's personalities-1.4 (templates
//   and migration descriptions) with the migration fixture's two devices
//   (tests/data/migration/devices: DEV-KIT, DEV-TWO) as its device data, an
//   empty "tools" directory beside "libraries";
// - the plain library: a copy of tests/data/devicesupport/plain.

#include "common/KvTestUtil.h"

#include "config_toolkit/devicedb/KvDeviceSupportLibraryFinderChain.h"
#include "config_toolkit/ipc/KvBackendAdapter.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

namespace kvtest {

// Copies the directory's files and subdirectories into target (created when
// missing); false when a copy fails.
inline bool copyTree(const QString &source, const QString &target)
{
    const QDir from(source);
    if (!from.exists() || !QDir().mkpath(target))
        return false;
    QDirIterator it(source, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString copy = QDir(target).filePath(from.relativeFilePath(path));
        if (it.fileInfo().isDir()) {
            if (!QDir().mkpath(copy))
                return false;
        } else if (!QDir().mkpath(QFileInfo(copy).absolutePath()) || !QFile::copy(path, copy)
                   || !QFile(copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner)) {
            return false;
        }
    }
    return true;
}

// The mini SDK under root (see above); false when a copy fails.
inline bool makeMiniSdk(const QString &root)
{
    const QDir base(root);
    const QString sdk = dataPath(QStringLiteral("devicesupport/sdk/libraries"));
    const QString zuv = base.filePath(QStringLiteral("libraries/zuv-1.2/zuv"));
    return copyTree(sdk + QStringLiteral("/personalities-1.4"),
                    base.filePath(QStringLiteral("libraries/personalities-1.4")))
        && QFile::copy(sdk + QStringLiteral("/version.xml"),
                       base.filePath(QStringLiteral("libraries/version.xml")))
        && copyTree(dataPath(QStringLiteral("migration/devices")),
                    zuv + QStringLiteral("/devices"))
        && QFile::copy(sdk + QStringLiteral("/zuv-1.2/zuv/version.xml"),
                       zuv + QStringLiteral("/version.xml"))
        && QDir().mkpath(base.filePath(QStringLiteral("tools")));
}

// A chain whose one link answers the path under the source kind.
inline std::unique_ptr<orvo::config_toolkit::devicedb::KvDeviceSupportLibraryFinderChainBase>
chainFor(const QString &path, int sourceKind)
{
    return std::make_unique<orvo::config_toolkit::devicedb::KvDeviceSupportLibraryOpenNewFinderChain>(
        path, sourceKind);
}

// The adapter of the library, or a test failure with the reason.
inline std::unique_ptr<orvo::config_toolkit::IKvBackendServer>
adapterFor(const QString &path, int sourceKind, const QString &toolsDirectory = QString(),
           bool noLockFile = false)
{
    auto made = orvo::config_toolkit::KvBackendAdapter::createForLibrary(
        *chainFor(path, sourceKind), toolsDirectory, noLockFile);
    EXPECT_TRUE(made.hasValue()) << made.error().message().toStdString();
    if (!made.hasValue())
        return nullptr;
    return std::move(made.value());
}

} // namespace kvtest
