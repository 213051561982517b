#pragma once

#include "config_toolkit/filemanager/KvDeviceChangeSet.h"
#include "config_toolkit/filemanager/KvExpectedDevices.h"
#include "config_toolkit/filemanager/KvFileManager.h"
#include "config_toolkit/filemanager/KvLocationInfoLocation.h"
#include "config_toolkit/ipc/IKvBackendServer.h"
#include "config_toolkit/ui/KvNewDesignDataUpdate.h"

#include "config_toolkit/KvNotice.h"
#include "config_toolkit/KvResultOrError.h"

#include "config/ipc/configurator_backend_types.h"

#include <QIcon>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace orvo {
namespace config_toolkit {

class KvDesignFileDeviceModifier;
class KvDesignFileUserPrompts;
namespace devicedb {
class KvDeviceSupportLibraryFinderChainBase;
}

// The file manager of design files. Every design is opened or created
// through a backend made for its device-support library (found by the
// override, the design's hint, a library beside the design or the SDK), and
// saved, generated and closed through it. While a design is open the manager
// keeps one device modifier per device, relays their change signals, keeps
// the notices reported right after the last code generation and turns the
// backend's notices into typed editor notices with locations and fix-ups.
// Every failure is shown through the prompts; nothing here throws to the
// editor.
class KvDesignFileManager : public KvFileManager
{
    Q_OBJECT

public:
    // Takes ownership of the prompts and the undo stack (see KvFileManager).
    KvDesignFileManager(const QString &libraryOverride, const QString &toolsDirectoryOverride,
                        const std::optional<KvExpectedDevices> &expectedDevices,
                        KvDesignFileUserPrompts *prompts, QUndoStack *undoStack,
                        QObject *parent = nullptr);
    ~KvDesignFileManager() override;

    // --- The backend and its library --------------------------------------
    ::orvo::config::ipc::ConfiguratorBackendIf *backend();
    QString deviceSupportLibraryPath();
    // 0 command-line override, 1 design-file hint, 2 default, 3 SDK; 2
    // without a backend.
    int deviceSupportLibrarySource();

    // Saves a modified design first (when the user agrees), then asks for a
    // library; empty when the user declines or cancels.
    QString changeDeviceSupportLibrary();
    // Stores the path as the design's library hint and, when that changed
    // anything, saves and opens the design again through it.
    void applyDeviceSupportLibrary(const QString &path);

    // --- Devices -----------------------------------------------------------
    // Throws std::out_of_range for an id that is not a device of the design.
    KvDesignFileDeviceModifier *deviceModifier(const QString &deviceId);
    std::vector<::orvo::config::ipc::KvDcDevice> designDevices();
    // The device whose resources offer the feature; the user chooses when
    // several do. Nothing is enabled here.
    KvResultOrError<QString> enableDeviceFeature(const QString &feature);

    // --- Fix-ups and changes ------------------------------------------------
    // Applies the fix-up as an undoable edit through its device's modifier;
    // the callback runs whenever that edit is done, undone or redone.
    void applyFixup(std::function<void()> callback, const ::orvo::config::ipc::KvFixup &fixup);
    // The same without undo; used by the undo commands.
    KvDeviceChangeSet applyFixupNow(const ::orvo::config::ipc::KvFixup &fixup);
    void emitChanges(const KvDeviceChangeSet &changes);

    // --- Notices ------------------------------------------------------------
    std::vector<KvNotice> notices();
    static const KvNoticeType &noticeTypeForSeverity(int severity);
    static const KvNoticeType &warningNoticeType();
    static const KvNoticeType &taskNoticeType();
    static const KvNoticeType &infoNoticeType();
    static const KvNoticeType &sideEffectNoticeType();
    static const QIcon &warningIcon();
    static const QIcon &taskIcon();
    static const QIcon &infoIcon();
    static const QIcon &preferredIcon();
    static QIcon choiceGuidanceIcon(const ::orvo::config::ipc::KvParamChoice &choice);

    // --- Other queries -------------------------------------------------------
    std::unique_ptr<KvLocationInfoLocation> locationOfPersonality(const QString &identifierName);
    QString configuratorCustomData(const QString &configurator, const QString &name,
                                   const QString &defaultValue);
    void setConfiguratorCustomData(const QString &configurator, const QString &name,
                                   const QString &data);
    ::orvo::config::ipc::KvPersonalityUpdateReport updatePersonalities(bool previewOnly);

    void showWarning(const QString &text, const QString &informativeText,
                     const QString &detailedText);

    // The notices the backend reported right after the last code generation.
    const std::vector<::orvo::config::ipc::KvNotice> &generationNotices() const
    {
        return knownGenerationNotices;
    }

signals:
    void completeRefreshRequired();
    void locationChanged();
    void paramValueChanged();
    void codeGenerationFailed(const QString &failureMsg, const QString &failureInfo,
                              const QString &failureDetails);

protected:
    bool loadFile(const QString &path) override;
    std::unique_ptr<KvOpenNewFileData> requestNewFileData(const QString &path) override;
    QString createNewFile(std::unique_ptr<KvOpenNewFileData> data) override;
    bool closeCurrentFile() override;
    bool saveFile(const QString &path, bool generateCode) override;
    bool saveFileOnly(const QString &path) override;

    virtual KvResultOrError<std::unique_ptr<IKvBackendServer>>
    createBackendAdapter(const devicedb::KvDeviceSupportLibraryFinderChainBase &finderChain,
                         const QString &toolsDirectory, bool noLockFile);
    virtual KvResultOrError<QString> toolsDirectory();

private:
    KvNewDesignDataUpdate libraryDataForNewDesign(const QString &designPath,
                                                  const QString &libraryPath);
    QStringList mpnList(KvResultOrError<std::unique_ptr<IKvBackendServer>> &created, int filter);
    void rebuildDeviceModifiers();
    enum BackendOutcome { BackendMade, BackendFailed, BackendDeclined };
    // Makes the backend of the library the chain finds the current one; the
    // result carries the failure, or the refusal of a library the user does
    // not trust (then no backend is kept).
    BackendOutcome replaceBackend(const devicedb::KvDeviceSupportLibraryFinderChainBase &chain,
                                  const QString &tools, ::orvo::config::ipc::KvErr &result);
    // Asks the user before a library that came with a design (its hint or a
    // library beside it) is used for the first time; false when declined.
    bool libraryConfirmed(IKvBackendServer &server);
    // The modifier of the device, or null after telling the user that the
    // design has no such device.
    KvDesignFileDeviceModifier *knownDeviceModifier(const QString &deviceId);
    void showBackendError(const QString &text);
    static QString
    deviceSupportLibraryPathOf(const devicedb::KvDeviceSupportLibraryFinderChainBase &chain);
    // Writes the library hint into the closed design file, under its lock.
    static KvError storeLibraryHint(const QString &designPath, const QString &libraryPath);

    QString libraryOverride;
    QString toolsDirectoryOverride;
    std::unique_ptr<IKvBackendServer> backendServer;
    KvDesignFileUserPrompts *designPrompts;
    // The manager owns its modifiers: a rebuild destroys those it drops
    // (commands on the stack that point at them are cleared first).
    std::unordered_map<QString, std::unique_ptr<KvDesignFileDeviceModifier>> deviceModifiers;
    std::vector<::orvo::config::ipc::KvNotice> knownGenerationNotices;
    std::optional<KvExpectedDevices> expectedDevices;
};

} // namespace config_toolkit
} // namespace orvo
