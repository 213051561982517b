#pragma once

// The world of the device-modifier tests (tests/data/device_modifier/README.md):
// an SDK library built at run time in a temporary directory (the templates of
// tests/data/design_manager/BI as its personalities, the synthetic device
// library tests/data/chip_builder/devices as its device data), a copy of
// tests/data/device_modifier/design.orvo beside it, and a design-file
// manager that opens it through the real adapter wrapped in a counting proxy.
// The design is saved through the backend (not the manager), so that saving
// leaves the undo stack as the edits left it.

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

// libraries/ with the mini SDK's version files, the BI templates as the
// personalities and the synthetic device library as the device data; tools/
// empty. False when a copy fails.
inline bool makeModifierSdk(const QString &root)
{
    const QDir base(root);
    const QDir data(QStringLiteral(KV_TEST_DATA_DIR));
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

// A design-file manager whose backend is the real adapter for the SDK library
// (whatever the finder chain of the flow found) behind a proxy. A test may
// put a backend of its own between the two through makeServer before the
// design is opened.
class KvModifierTestManager : public orvo::config_toolkit::KvDesignFileManager
{
public:
    using ServerMaker = std::function<std::unique_ptr<KvProxyServer>(
        std::unique_ptr<orvo::config_toolkit::IKvBackendServer>)>;

    KvModifierTestManager(const QString &libraryRoot, KvScriptedPrompts *prompts)
        : KvDesignFileManager(QString(), libraryRoot + QStringLiteral("/tools"), std::nullopt,
                              prompts, new QUndoStack),
          libraryRoot(libraryRoot), toolsRoot(libraryRoot + QStringLiteral("/tools"))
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
        const orvo::config_toolkit::devicedb::KvDeviceSupportLibraryFinderChainBase &,
        const QString &toolsDirectory, bool noLockFile) override
    {
        const orvo::config_toolkit::devicedb::KvDeviceSupportLibraryOpenNewFinderChain sdk(
            libraryRoot, orvo::config_toolkit::devicedb::SDK);
        auto made = KvDesignFileManager::createBackendAdapter(sdk, toolsDirectory, noLockFile);
        if (!made.hasValue())
            return made;
        std::unique_ptr<KvProxyServer> wrapped = makeServer(std::move(made.value()));
        server = wrapped.get();
        return std::unique_ptr<orvo::config_toolkit::IKvBackendServer>(std::move(wrapped));
    }
    orvo::config_toolkit::KvResultOrError<QString> toolsDirectory() override { return toolsRoot; }

private:
    QString libraryRoot;
    QString toolsRoot;
};

// A server whose handler is a backend of the test's own (Inner, built over
// the real handler: a KvProxyBackend subclass that changes some answers),
// for the counting proxy to wrap: the tests count what the modifier asks,
// the inner backend decides what it is told.
template<typename Inner>
class KvInnerServer : public orvo::config_toolkit::IKvBackendServer
{
public:
    explicit KvInnerServer(std::unique_ptr<orvo::config_toolkit::IKvBackendServer> real)
        : real(std::move(real)), inner(this->real->backend())
    { }

    orvo::config::ipc::ConfiguratorBackendIf *backend() override { return &inner; }
    QString deviceSupportLibraryPath() override { return real->deviceSupportLibraryPath(); }
    int32_t deviceSupportLibrarySource() override { return real->deviceSupportLibrarySource(); }

    std::unique_ptr<orvo::config_toolkit::IKvBackendServer> real;
    Inner inner;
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
