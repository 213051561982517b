#pragma once

#include "IKvBackendServer.h"

#include "config_toolkit/KvResultOrError.h"
#include "config_toolkit/KvVersion.h"

#include <QDir>
#include <QString>

#include <memory>

namespace orvo {
namespace config_toolkit {

class KvToolVersionInfo;
struct KvDesignFileContext;
namespace config_hw {
class KvDesignManagerFactory;
struct KvToolkitServices;
} // namespace config_hw
namespace content {
class IKvLocalPathUtils;
class KvPersonalityTemplateManager;
} // namespace content
namespace devicedb {
class KvDeviceCatalogue;
class KvDeviceSupportLibraryFinderChainBase;
} // namespace devicedb
namespace migration {
class KvMigrationManager;
}
namespace xml_utils {
class KvXmlSchemaCache;
}
namespace ipc {
class KvConfiguratorBackendFactory;
}

// One located device-support library made into a ready backend: the
// library's content services, the two records that lend them out (the
// design-file context, the toolkit services), the design-manager and
// handler factories, and the one handler. It owns all of it; the handler,
// which borrows the rest, goes first.
class KvBackendAdapter : public IKvBackendServer
{
public:
    // Locates the library through the chain and checks it: an SDK only for
    // its device data, any other library for the versions a design needs,
    // with the tools directory as its second root. Each failure comes back
    // with its own code and message, and nothing is left behind.
    static KvResultOrError<std::unique_ptr<IKvBackendServer>>
    createForLibrary(const devicedb::KvDeviceSupportLibraryFinderChainBase &finderChain,
                     const QString &toolsDirectory, bool noLockFile);

    // An exception of a component passes through, destroying what was built.
    KvBackendAdapter(std::unique_ptr<content::IKvLocalPathUtils> localPathUtils,
                     QString libraryPath, const QDir &devicesDirectory, bool noLockFile);
    ~KvBackendAdapter() override;

    ::orvo::config::ipc::ConfiguratorBackendIf *backend() override;
    QString deviceSupportLibraryPath() override;
    int32_t deviceSupportLibrarySource() override;

    // The library's personality schema version; an unreadable one is logged
    // at debug level and taken as 1.
    static KvVersion personalitySchemaVersion(content::IKvLocalPathUtils &localPathUtils);

    // The nearest directory at or above the start (the application's
    // directory when empty) whose own name is "tools_<major>.<minor>", as an
    // absolute path; empty when the walk reaches the stop path or the root
    // first.
    static QString findToolsDirectory(const QString &startPath, const QString &stopPath);
    static QString toolsDirectoryNotFoundMessage();

private:
    QString libraryPath;
    std::unique_ptr<content::IKvLocalPathUtils> localPathUtils;
    std::unique_ptr<migration::KvMigrationManager> migrationManager;
    std::unique_ptr<content::KvPersonalityTemplateManager> personalityTemplateManager;
    std::unique_ptr<devicedb::KvDeviceCatalogue> deviceCatalogue;
    std::unique_ptr<KvToolVersionInfo> toolVersion;
    std::unique_ptr<xml_utils::KvXmlSchemaCache> hardwarePersonalitySchemas;
    std::unique_ptr<KvDesignFileContext> context;
    std::unique_ptr<config_hw::KvToolkitServices> services;
    std::unique_ptr<config_hw::KvDesignManagerFactory> designManagerFactory;
    std::unique_ptr<ipc::KvConfiguratorBackendFactory> backendFactory;
    ::orvo::config::ipc::ConfiguratorBackendIf *handler = nullptr;
};

} // namespace config_toolkit
} // namespace orvo
