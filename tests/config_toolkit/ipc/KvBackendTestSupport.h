#pragma once

// Libraries the adapter tests build at run time in a temporary directory, so
// that a test may break one (a version file removed, device data missing)
// without touching the shared fixtures: the mini SDK (KvMiniSdk.h), copies
// of tests/data/devicesupport/plain.

#include "KvMiniSdk.h"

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

// The mini SDK under root; false when a copy fails.
inline bool makeMiniSdk(const QString &root)
{
    return makeMiniSdk(root, QStringLiteral(KV_TEST_DATA_DIR));
}

// A chain whose one link answers the path under the source kind.
inline std::unique_ptr<orvo::config_toolkit::devicedb::KvDeviceSupportLibraryFinderChainBase>
chainFor(const QString &path, int sourceKind)
{
    return std::make_unique<
        orvo::config_toolkit::devicedb::KvDeviceSupportLibraryOpenNewFinderChain>(path, sourceKind);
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
