#include "KvBackendAdapter.h"

#include "KvConfiguratorBackendFactory.h"

#include "config_toolkit/KvToolVersionInfo.h"
#include "config_toolkit/config_hw/KvDesignManager.h"
#include "config_toolkit/config_hw/eval/KvToolkitServices.h"
#include "config_toolkit/content/KvExplicitLocationPathUtils.h"
#include "config_toolkit/content/KvPersonalityTemplateManager.h"
#include "config_toolkit/devicedb/KvDesignFileContext.h"
#include "config_toolkit/devicedb/KvDeviceCatalogue.h"
#include "config_toolkit/devicedb/KvDeviceSupportLibraryFinderChain.h"
#include "config_toolkit/devicedb/KvDeviceSupportLibraryVersion.h"
#include "config_toolkit/hw_codegen/KvCodeGen.h"
#include "config_toolkit/migration/KvMigrationManager.h"
#include "config_toolkit/validation/KvDesignDeviceValidator.h"
#include "config_toolkit/validation/KvDesignValidator.h"
#include "config_toolkit/xml_utils/KvXmlSchemaCache.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QRegularExpression>

#include <exception>
#include <utility>

namespace orvo {
namespace config_toolkit {

namespace {

// The path utilities of a located library, validated; the failure of the
// validation otherwise (the path utilities are gone with it).
KvResultOrError<std::unique_ptr<content::IKvLocalPathUtils>>
libraryPathUtils(const devicedb::KvDeviceSupportLibraryLocation &found,
                 const QString &toolsDirectory)
{
    std::unique_ptr<content::IKvLocalPathUtils> paths;
    if (found.sourceKind == devicedb::SDK) {
        // An SDK carries its own tools; it is accepted whenever its device
        // data is there, whatever its versions.
        paths = std::make_unique<content::KvExplicitLocationPathUtils>(QDir(found.path));
        const KvResultOrError<QDir> deviceData = paths->deviceDatabaseDir();
        if (!deviceData.hasValue())
            return deviceData.error();
        return paths;
    }
    const QDir libraryDirectory = QFileInfo(found.path).dir();
    // The tools root is a directory programs may be started from. An empty
    // tools directory (a backend that only lists a library's devices) must
    // not make the current directory such a root: the library's own
    // directory, already the first root, stands in for it.
    const QDir toolsRoot = toolsDirectory.isEmpty() ? libraryDirectory : QDir(toolsDirectory);
    paths = std::make_unique<content::KvExplicitLocationPathUtils>(libraryDirectory, toolsRoot,
                                                                   found.sourceKind);
    const KvError checked = devicedb::checkDeviceSupportLibraryForDesign(*paths);
    if (checked.isError())
        return checked;
    return paths;
}

} // namespace

KvResultOrError<std::unique_ptr<IKvBackendServer>> KvBackendAdapter::createForLibrary(
    const devicedb::KvDeviceSupportLibraryFinderChainBase &finderChain,
    const QString &toolsDirectory, bool noLockFile)
{
    // The caller guards its backend calls against Thrift exceptions only: a
    // component's exception (a finder link's included) becomes this call's
    // failure.
    try {
        const devicedb::KvDeviceSupportLibraryFindResult found = finderChain.find();
        if (!found.hasValue())
            return found.error();
        const devicedb::KvDeviceSupportLibraryLocation &location = found.value();

        KvResultOrError<std::unique_ptr<content::IKvLocalPathUtils>> paths =
            libraryPathUtils(location, toolsDirectory);
        if (!paths.hasValue())
            return paths.error();
        const KvResultOrError<QDir> deviceData = paths.value()->deviceDatabaseDir();
        if (!deviceData.hasValue())
            return deviceData.error();
        const QDir devicesDirectory(deviceData.value().absoluteFilePath(QStringLiteral("devices")));
        std::unique_ptr<IKvBackendServer> adapter = std::make_unique<KvBackendAdapter>(
            std::move(paths.value()), location.path, devicesDirectory, noLockFile);
        return KvResultOrError<std::unique_ptr<IKvBackendServer>>(std::move(adapter));
    } catch (const std::exception &e) {
        return KvError(-1, QString::fromUtf8(e.what()));
    }
}

KvBackendAdapter::KvBackendAdapter(std::unique_ptr<content::IKvLocalPathUtils> localPathUtils,
                                   QString libraryPath, const QDir &devicesDirectory,
                                   bool noLockFile)
    : libraryPath(std::move(libraryPath)), localPathUtils(std::move(localPathUtils))
{
    migrationManager = std::make_unique<migration::KvMigrationManager>();
    personalityTemplateManager = std::make_unique<content::KvPersonalityTemplateManager>(
        migrationManager->availableUpdates(*this->localPathUtils));
    deviceCatalogue = std::make_unique<devicedb::KvDeviceCatalogue>(devicesDirectory);
    toolVersion = std::make_unique<KvToolVersionInfo>(readToolVersionInfo());
    hardwarePersonalitySchemas = std::make_unique<xml_utils::KvXmlSchemaCache>(
        personalitySchemaVersion(*this->localPathUtils));
    context = std::make_unique<KvDesignFileContext>(
        this->localPathUtils.get(), personalityTemplateManager.get(), toolVersion.get(),
        deviceCatalogue.get(), hardwarePersonalitySchemas.get());

    // The second record, lent to the design managers, their device designs
    // and the evaluators. The generator and the validators live above the
    // design manager, which makes them through these makers.
    services = std::make_unique<config_hw::KvToolkitServices>();
    services->pathUtils = this->localPathUtils.get();
    services->templateManager = personalityTemplateManager.get();
    services->toolVersion = *toolVersion;
    services->deviceCatalogue = deviceCatalogue.get();
    services->personalitySchemas = hardwarePersonalitySchemas->hardwarePersonalitySchemas();
    services->makeCodeGen = config_hw::codegen::makeCodeGen;
    services->makeDesignValidator = validation::makeDesignValidator;
    services->makeDeviceValidator = validation::makeDeviceValidator;

    designManagerFactory = std::make_unique<config_hw::KvDesignManagerFactory>(services.get());
    backendFactory = std::make_unique<ipc::KvConfiguratorBackendFactory>(
        context.get(), designManagerFactory.get(), migrationManager.get(), noLockFile);
    migrationManager->setServices(context.get());
    personalityTemplateManager->scanTemplates(*this->localPathUtils, *context);
    handler = backendFactory->getHandler(::apache::thrift::TConnectionInfo());
}

KvBackendAdapter::~KvBackendAdapter()
{
    // The handler borrows every service below; it closes its design (and
    // removes the lock file) before any of them goes.
    if (handler) {
        backendFactory->releaseHandler(handler);
        handler = nullptr;
    }
}

::orvo::config::ipc::ConfiguratorBackendIf *KvBackendAdapter::backend() { return handler; }

QString KvBackendAdapter::deviceSupportLibraryPath() { return libraryPath; }

int32_t KvBackendAdapter::deviceSupportLibrarySource()
{
    return localPathUtils->deviceSupportLibrarySource();
}

KvVersion KvBackendAdapter::personalitySchemaVersion(content::IKvLocalPathUtils &localPathUtils)
{
    const KvResultOrError<KvVersion> version = devicedb::readPersonalitiesVersion(localPathUtils);
    if (!version.hasValue()) {
        qDebug().noquote() << QStringLiteral("Error reading personality schema version. ")
                + version.error().message();
        return KvVersion(1, -1, -1, -1);
    }
    return version.value();
}

QString KvBackendAdapter::findToolsDirectory(const QString &startPath, const QString &stopPath)
{
    static const QRegularExpression pattern(QStringLiteral("^tools_\\d+\\.\\d+$"));
    QString directory = QDir::cleanPath(
        QDir(startPath.isEmpty() ? QCoreApplication::applicationDirPath() : startPath)
            .absolutePath());
    for (;;) {
        if (directory == stopPath)
            return QString();
        if (pattern.match(QFileInfo(directory).fileName()).hasMatch())
            return directory;
        // Walked by text, so that a start that does not exist yet still
        // finds the directory above it.
        const QString parent = QFileInfo(directory).absolutePath();
        if (parent == directory)
            return QString();
        directory = parent;
    }
}

QString KvBackendAdapter::toolsDirectoryNotFoundMessage()
{
    return QCoreApplication::translate(
               "KvBackendAdapter",
               "The current executing tool is expected to be run from a sub-directory of "
               "'tools_#.#'. The tools folder was not found above the currently executing "
               "path:\n%1\n\nThe most likely cause is a corrupt install. Either reinstall the "
               "tools or specify a custom path on the command line.")
        .arg(QCoreApplication::applicationDirPath());
}

} // namespace config_toolkit
} // namespace orvo
