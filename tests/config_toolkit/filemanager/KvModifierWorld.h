#pragma once

// The world of the device-modifier tests (tests/data/device_modifier/README.md):
// an SDK library built at run time in a temporary directory (the templates of
// tests/data/design_manager/BI as its personalities, the synthetic device
// library tests/data/chip_builder/devices as its device data), a copy of
// tests/data/device_modifier/design.orvo beside it, and a design-file
// manager that opens it through the real adapter wrapped in a counting proxy.
// The design is saved through the backend (not the manager), so that saving
// leaves the undo stack as the edits left it.

#include "KvModifierSdk.h"
#include "KvProxyBackend.h"
#include "KvScriptedPrompts.h"

#include "../../common/KvCopyDirectory.h"
#include "common/KvTestUtil.h"

#include "config_toolkit/devicedb/KvDeviceSupportLibraryFinderChain.h"
#include "config_toolkit/devicedb/KvDeviceSupportLibrarySource.h"
#include "config_toolkit/filemanager/KvDesignFileDeviceModifier.h"
#include "config_toolkit/filemanager/KvDesignFileManager.h"
#include "config_toolkit/ipc/KvBackendAdapter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kvtest {

// The SDK of the modifier tests under root (KvModifierSdk.h).
inline bool makeModifierSdk(const QString &root)
{
    return makeModifierSdk(root, QStringLiteral(KV_TEST_DATA_DIR));
}

// A design-file manager over the SDK whose backend sits behind a proxy. A
// test may put a backend of its own between the two through makeServer
// before the design is opened.
class KvModifierTestManager : public KvSdkDesignFileManager
{
public:
    using ServerMaker = std::function<std::unique_ptr<KvProxyServer>(
        std::unique_ptr<orvo::config_toolkit::IKvBackendServer>)>;

    KvModifierTestManager(const QString &libraryRoot, KvScriptedPrompts *prompts)
        : KvSdkDesignFileManager(libraryRoot, prompts)
    { }

    ServerMaker makeServer = [](std::unique_ptr<orvo::config_toolkit::IKvBackendServer> real) {
        return std::make_unique<KvProxyServer>(std::move(real));
    };
    // The proxy of the backend made last; null before a design was opened.
    KvProxyServer *server = nullptr;

    KvProxyBackend &proxy() { return server->proxy(); }

protected:
    orvo::config_toolkit::KvResultOrError<std::unique_ptr<orvo::config_toolkit::IKvBackendServer>>
    createBackendAdapter(
        const orvo::config_toolkit::devicedb::KvDeviceSupportLibraryFinderChainBase &chain,
        const QString &toolsDirectory, bool noLockFile) override
    {
        auto made = KvSdkDesignFileManager::createBackendAdapter(chain, toolsDirectory, noLockFile);
        if (!made.hasValue())
            return made;
        std::unique_ptr<KvProxyServer> wrapped = makeServer(std::move(made.value()));
        server = wrapped.get();
        return std::unique_ptr<orvo::config_toolkit::IKvBackendServer>(std::move(wrapped));
    }
};

// A server maker for KvModifierWorld that puts Inner between the counting
// proxy and the real handler; *made points at it once the design is opened.
template<typename Inner>
KvModifierTestManager::ServerMaker innerServerMaker(Inner **made)
{
    return [made](std::unique_ptr<orvo::config_toolkit::IKvBackendServer> real) {
        auto server = std::make_unique<KvInnerServer<Inner>>(std::move(real));
        *made = &server->inner;
        return std::make_unique<KvProxyServer>(std::move(server));
    };
}

// The SDK, the design copy and the manager with the design open; the device
// of the design is SYN5-CAT[0].
class KvModifierWorld
{
public:
    static constexpr const char *deviceId = "SYN5-CAT[0]";

    // Fails the test when the world cannot be built or the design not opened.
    // A maker replaces the plain proxy.
    explicit KvModifierWorld(KvModifierTestManager::ServerMaker maker = nullptr)
    {
        env.unset("KV_SUPPORTED_KITS");
        EXPECT_TRUE(dir.isValid());
        const QString root = dir.filePath(QStringLiteral("sdk"));
        EXPECT_TRUE(makeModifierSdk(root));
        designPath = dir.filePath(QStringLiteral("design/design.orvo"));
        EXPECT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("design"))));
        EXPECT_TRUE(
            QFile::copy(dataPath(QStringLiteral("device_modifier/design.orvo")), designPath));
        EXPECT_TRUE(QFile(designPath).setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        prompts = new KvScriptedPrompts(&trace);
        manager = std::make_unique<KvModifierTestManager>(root, prompts);
        if (maker)
            manager->makeServer = std::move(maker);
        opened = manager->openFile(designPath) && manager->server != nullptr;
        EXPECT_TRUE(opened) << trace.join(QLatin1Char('\n')).toStdString();
        // The backend writes a design only when it changed: written away and
        // back once, the file holds the writer's form from the start, so
        // that a design saved before an edit compares with one saved after.
        if (opened) {
            orvo::config::ipc::KvErr moved;
            manager->backend()->saveDesignFile(
                moved, dir.filePath(QStringLiteral("design/scratch.orvo")).toStdString());
            EXPECT_TRUE(moved.success) << moved.message;
            manager->backend()->saveDesignFile(moved, designPath.toStdString());
            EXPECT_TRUE(moved.success) << moved.message;
        }
        trace.clear();
        if (opened)
            manager->proxy().resetCounts();
    }

    orvo::config_toolkit::KvDesignFileDeviceModifier *modifier()
    {
        return manager->deviceModifier(QString::fromLatin1(deviceId));
    }
    KvProxyBackend &proxy() { return manager->proxy(); }
    QUndoStack &stack() { return *manager->undoStack(); }

    // The design as the backend writes it now (saved under its own path).
    QByteArray saved()
    {
        orvo::config::ipc::KvErr result;
        manager->backend()->saveDesignFile(result, designPath.toStdString());
        EXPECT_TRUE(result.success) << result.message;
        return readAll(designPath);
    }

    ScopedEnvironment env;
    QTemporaryDir dir;
    QString designPath;
    QStringList trace;
    KvScriptedPrompts *prompts = nullptr; // owned by the manager
    std::unique_ptr<KvModifierTestManager> manager;
    bool opened = false;
};

} // namespace kvtest
