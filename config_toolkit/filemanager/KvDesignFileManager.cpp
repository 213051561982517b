#include "KvDesignFileManager.h"

#include "KvDesignFileDeviceModifier.h"
#include "KvDesignFileUserPrompts.h"

#include "config_toolkit/devicedb/KvDeviceSupportLibraryFinderChain.h"
#include "config_toolkit/ipc/KvBackendAdapter.h"

namespace orvo {
namespace config_toolkit {


KvDesignFileManager::KvDesignFileManager(const QString &libraryOverride,
                                         const QString &toolsDirectoryOverride,
                                         const std::optional<KvExpectedDevices> &expectedDevices,
                                         KvDesignFileUserPrompts *prompts, QUndoStack *undoStack,
                                         QObject *parent)
    : KvFileManager(prompts, undoStack, parent),
      libraryOverride(libraryOverride),
      toolsDirectoryOverride(toolsDirectoryOverride),
      designPrompts(prompts),
      expectedDevices(expectedDevices)
{
}

KvDesignFileManager::~KvDesignFileManager() = default;

config::ipc::ConfiguratorBackendIf *KvDesignFileManager::backend()
{
    return backendServer ? backendServer->backend() : nullptr;
}

QString KvDesignFileManager::deviceSupportLibraryPath()
{
    return backendServer ? backendServer->deviceSupportLibraryPath() : QString();
}

int KvDesignFileManager::deviceSupportLibrarySource()
{
    return backendServer ? backendServer->deviceSupportLibrarySource() : 2;
}

// Work in progress: the flows follow.
QString KvDesignFileManager::changeDeviceSupportLibrary() { return QString(); }
void KvDesignFileManager::applyDeviceSupportLibrary(const QString &) { }
KvDesignFileDeviceModifier *KvDesignFileManager::deviceModifier(const QString &deviceId)
{
    return deviceModifiers.at(deviceId).get();
}
std::vector<config::ipc::KvDcDevice> KvDesignFileManager::designDevices() { return {}; }
KvResultOrError<QString> KvDesignFileManager::enableDeviceFeature(const QString &)
{
    return KvError(-1, QString());
}
void KvDesignFileManager::applyFixup(std::function<void()>, const config::ipc::KvFixup &) { }
KvDeviceChangeSet KvDesignFileManager::applyFixupNow(const config::ipc::KvFixup &) { return {}; }
void KvDesignFileManager::emitChanges(const KvDeviceChangeSet &) { }
std::vector<KvNotice> KvDesignFileManager::notices() { return {}; }
std::unique_ptr<KvLocationInfoLocation> KvDesignFileManager::locationOfPersonality(const QString &)
{
    return nullptr;
}
QString KvDesignFileManager::configuratorCustomData(const QString &, const QString &,
                                                    const QString &defaultValue)
{
    return defaultValue;
}
void KvDesignFileManager::setConfiguratorCustomData(const QString &, const QString &,
                                                    const QString &)
{
}
config::ipc::KvPersonalityUpdateReport KvDesignFileManager::updatePersonalities(bool) { return {}; }
void KvDesignFileManager::showWarning(const QString &, const QString &, const QString &) { }
bool KvDesignFileManager::loadFile(const QString &) { return false; }
std::unique_ptr<KvOpenNewFileData> KvDesignFileManager::requestNewFileData(const QString &)
{
    return nullptr;
}
QString KvDesignFileManager::createNewFile(std::unique_ptr<KvOpenNewFileData>) { return QString(); }
bool KvDesignFileManager::closeCurrentFile() { return true; }
bool KvDesignFileManager::saveFile(const QString &, bool) { return false; }
bool KvDesignFileManager::saveFileOnly(const QString &) { return false; }
KvResultOrError<std::unique_ptr<IKvBackendServer>> KvDesignFileManager::createBackendAdapter(
    const devicedb::KvDeviceSupportLibraryFinderChainBase &finderChain,
    const QString &toolsDirectory, bool noLockFile)
{
    return KvBackendAdapter::createForLibrary(finderChain, toolsDirectory, noLockFile);
}
KvResultOrError<QString> KvDesignFileManager::toolsDirectory() { return QString(); }

} // namespace config_toolkit
} // namespace orvo
