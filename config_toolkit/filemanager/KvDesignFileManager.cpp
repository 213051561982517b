/*
 * Keeps one backend server for the open design, built from a device support library that a finder
 * chain locates and the user confirms, and drives opening, creating, closing and saving designs
 * through that backend's calls. Each device of the design gets a device modifier, keyed by device
 * id and rebuilt after every open, create or close, whose change signals are forwarded as the
 * manager's own. Fix-ups are routed to the modifier of the device they name, either pushed as
 * undoable edits or applied at once. The undo stack must be emptied before modifiers or the
 * backend go, since its commands point at them.
 */
#include "KvDesignFileManager.h"

#include "KvDesignFileDeviceModifier.h"
#include "KvDesignFileNotices.h"
#include "KvDesignFileUserPrompts.h"
#include "KvNewDesignData.h"

#include "config_toolkit/devicedb/KvDeviceSupportLibraryFinderChain.h"
#include "config_toolkit/devicedb/KvDeviceSupportLibrarySource.h"
#include "config_toolkit/ipc/KvBackendAdapter.h"
#include "config_toolkit/ipc/impl/KvBackendResults.h"
#include "config_toolkit/projmgmt/KvDesignFile.h"

#include <QCollator>
#include <QFileInfo>
#include <QLockFile>
#include <QUndoStack>

#include <thrift/Thrift.h>

#include <algorithm>

namespace orvo {
namespace config_toolkit {

namespace {

using TException = apache::thrift::TException;

// The error every flow starts from: a failure with no message yet.
config::ipc::KvErr failedErr()
{
    // The type stays UNSPECIFIED unless the backend sets one; loadFile reads an UNSPECIFIED
    // failure as one that may come from the library and offers to change it.
    config::ipc::KvErr err;
    err.success = false;
    err.type = config::ipc::KvErrType::UNSPECIFIED;
    return err;
}

// The error type is left as it is, so an exception after the backend already typed the error keeps
// that type.
void failWith(config::ipc::KvErr &err, const char *what)
{
    err.success = false;
    err.message = what;
}

std::vector<std::string> toStdStrings(const QStringList &texts)
{
    std::vector<std::string> result;
    result.reserve(texts.size());
    for (const QString &text : texts)
        result.push_back(text.toStdString());
    return result;
}

} // namespace

KvDesignFileManager::KvDesignFileManager(const QString &libraryOverride,
                                         const QString &toolsDirectoryOverride,
                                         const std::optional<KvExpectedDevices> &expectedDevices,
                                         KvDesignFileUserPrompts *prompts, QUndoStack *undoStack,
                                         QObject *parent)
    : KvFileManager(prompts, undoStack, parent), libraryOverride(libraryOverride),
      toolsDirectoryOverride(toolsDirectoryOverride), designPrompts(prompts),
      expectedDevices(expectedDevices)
{ }

// Order matters: the stack is cleared first, then the modifiers go, and the backend server is
// released last because modifiers reach it through backend().
KvDesignFileManager::~KvDesignFileManager()
{
    // Commands on the stack point at the modifiers and at this manager: they
    // go before either, unrun.
    undoStack()->clear();
    expectedDevices.reset();
    knownGenerationNotices.clear();
    deviceModifiers.clear();
    backendServer.reset();
}

// --- The backend and its library -----------------------------------------------

config::ipc::ConfiguratorBackendIf *KvDesignFileManager::backend()
{
    // Null when no design is open, when creating a server failed, or when the user declined its
    // library.
    return backendServer ? backendServer->backend() : nullptr;
}

QString KvDesignFileManager::deviceSupportLibraryPath()
{
    return backendServer ? backendServer->deviceSupportLibraryPath() : QString();
}

int KvDesignFileManager::deviceSupportLibrarySource()
{
    return backendServer ? backendServer->deviceSupportLibrarySource() : devicedb::DEFAULT;
}

KvResultOrError<std::unique_ptr<IKvBackendServer>> KvDesignFileManager::createBackendAdapter(
    const devicedb::KvDeviceSupportLibraryFinderChainBase &finderChain,
    const QString &toolsDirectory, bool noLockFile)
{
    return KvBackendAdapter::createForLibrary(finderChain, toolsDirectory, noLockFile);
}

KvResultOrError<QString> KvDesignFileManager::toolsDirectory()
{
    // An override is used as given, unchecked; otherwise the search result is used, and an empty
    // result becomes error code -1 with the adapter's not-found message.
    if (!toolsDirectoryOverride.isEmpty())
        return toolsDirectoryOverride;
    const QString found = KvBackendAdapter::findToolsDirectory(QString(), QString());
    if (found.isEmpty())
        return KvError(-1, KvBackendAdapter::toolsDirectoryNotFoundMessage());
    return found;
}

KvDesignFileManager::BackendOutcome
KvDesignFileManager::replaceBackend(const devicedb::KvDeviceSupportLibraryFinderChainBase &chain,
                                    const QString &tools, config::ipc::KvErr &result)
{
    // result mirrors the adapter's error, so a created server reports success here until the
    // confirmation below. When creation fails, backendServer is not touched.
    KvResultOrError<std::unique_ptr<IKvBackendServer>> created =
        createBackendAdapter(chain, tools, false);
    result.success = created.error().code == 0;
    result.message = created.error().message().toStdString();
    if (!created.hasValue())
        return BackendFailed;
    // The new server replaces the previous one before the user is asked, so a declined library
    // leaves no backend at all, not the old one.
    backendServer = std::move(created.value());
    if (libraryConfirmed(*backendServer))
        return BackendMade;
    // Nothing of a library the user does not trust may run.
    const QString library = backendServer->deviceSupportLibraryPath();
    backendServer.reset();
    result.success = false;
    result.message =
        tr("The device support library was not confirmed:\n%1").arg(library).toStdString();
    return BackendDeclined;
}

bool KvDesignFileManager::libraryConfirmed(IKvBackendServer &server)
{
    return designPrompts->confirmDeviceSupportLibrary(server.deviceSupportLibraryPath(),
                                                      server.deviceSupportLibrarySource());
}

void KvDesignFileManager::showBackendError(const QString &text)
{
    designPrompts->showError(text, QString(), QString());
}

QString KvDesignFileManager::changeDeviceSupportLibrary()
{
    // With unsaved changes the user must both agree and have the save succeed; otherwise the empty
    // string returned means nothing was chosen.
    if (isFileModified()) {
        if (designPrompts->askSaveChanges(false) != QMessageBox::Yes || !save())
            return QString();
    }
    return designPrompts->deviceSupportLibraryLocation(deviceSupportLibraryPath());
}

void KvDesignFileManager::applyDeviceSupportLibrary(const QString &path)
{
    // Taken before anything is saved, so the same design is reopened after the hint changes.
    const QString designPath = fileName();
    if (isFileModified() && designPrompts->askSaveChanges(false) != QMessageBox::Yes)
        return;
    if (!backend()) {
        showBackendError(config_toolkit::ipc::impl::noDesignFileOpenErr().message.c_str());
        return;
    }
    try {
        // The old hint is kept so that it can be put back when saving fails, leaving the design as
        // it was on disk.
        std::string previousHint;
        backend()->getDeviceSupportLibraryHintPath(previousHint);
        // A refused hint ends here with nothing saved and no message.
        if (!backend()->setDeviceSupportLibraryHintPath(path.toStdString()))
            return;
        if (save())
            openFile(designPath);
        else
            backend()->setDeviceSupportLibraryHintPath(previousHint);
    } catch (const TException &e) {
        showBackendError(QString::fromUtf8(e.what()));
    }
}

// --- Open, new, close, save ------------------------------------------------------

bool KvDesignFileManager::loadFile(const QString &path)
{
    // Checked before any backend exists, so a missing file never triggers the library dialog
    // below.
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        designPrompts->showError(tr("Error loading file. File not found."), path, QString());
        return false;
    }
    KvResultOrError<QString> tools = toolsDirectory();
    if (!tools.hasValue()) {
        showBackendError(tools.error().message());
        return false;
    }

    // For BackendFailed this stays as replaceBackend left it, carrying the adapter's message with
    // type UNSPECIFIED.
    config::ipc::KvErr result = failedErr();
    const devicedb::KvDeviceSupportLibraryOpenExistingFinderChain chain(
        libraryOverride, toolsDirectoryOverride, path);
    // A declined library returns at once with its own message: offering another library would ask
    // the user again what they just refused.
    switch (replaceBackend(chain, tools.value(), result)) {
    case BackendDeclined:
        designPrompts->showError(
            tr("Error loading file.\n%1\n\n%2").arg(path, QString::fromStdString(result.message)),
            QString(), QString());
        return false;
    case BackendMade:
        try {
            backend()->openDesignFile(result, path.toStdString());
            // The expected devices are sent only after a successful open, and their call
            // overwrites result, so a refusal there fails the whole load.
            if (result.success && expectedDevices)
                backend()->setExpectedDevices(result, toStdStrings(expectedDevices->toList()));
            // Runs after the open whatever its result, so the modifiers follow the devices the
            // backend reports now.
            rebuildDeviceModifiers();
        } catch (const TException &e) {
            failWith(result, e.what());
        }
        break;
    case BackendFailed:
        break;
    }
    if (result.success)
        return true;

    const QString message =
        tr("Error loading file.\n%1\n\n%2").arg(path, QString::fromStdString(result.message));
    // A typed backend error is shown as it stands; an untyped one points at the library, either
    // naming the command line override or offering to pick another library.
    if (result.type != config::ipc::KvErrType::UNSPECIFIED) {
        designPrompts->showError(message, QString(), QString());
    } else if (!libraryOverride.isEmpty()) {
        designPrompts->showError(
            message,
            tr("Note: there is a device support library command line override set that may be "
               "the cause of the failure. Check that the value is correct.\n(%1)")
                .arg(libraryOverride),
            QString());
    } else {
        designPrompts->showError(
            message,
            tr("After clicking OK, a dialog will open allowing you to change the device support "
               "library, which might be the cause of the current failure."),
            QString());
        // The dialog starts at the library the open chain would find for this design, found again
        // with a fresh chain.
        const QString chosen = designPrompts->deviceSupportLibraryLocation(
            deviceSupportLibraryPathOf(devicedb::KvDeviceSupportLibraryOpenExistingFinderChain(
                libraryOverride, toolsDirectoryOverride, path)));
        // An empty choice means the dialog was cancelled. Otherwise the hint is written into the
        // design and the file reopened; this call still returns false because its own load failed.
        if (!chosen.isEmpty()) {
            const KvError stored = storeLibraryHint(path, chosen);
            if (stored.code != 0)
                showBackendError(stored.message());
            else
                openFile(path);
        }
    }
    return false;
}

QString KvDesignFileManager::deviceSupportLibraryPathOf(
    const devicedb::KvDeviceSupportLibraryFinderChainBase &chain)
{
    const devicedb::KvDeviceSupportLibraryFindResult found = chain.find();
    return found.hasValue() ? found.value().path : QString();
}

KvError KvDesignFileManager::storeLibraryHint(const QString &designPath, const QString &libraryPath)
{
    // The design is closed here, but another editor may hold it: the hint
    // is written only under the design's lock, as every other write is.
    KvResultOrError<std::unique_ptr<QLockFile>> lock =
        config_toolkit::ipc::impl::createLockFile(designPath + QStringLiteral(".lock"));
    if (!lock.hasValue())
        return lock.error();
    return projmgmt::KvDesignFile::setDeviceLibraryHintPath(QFileInfo(designPath), libraryPath);
}

std::unique_ptr<KvOpenNewFileData> KvDesignFileManager::requestNewFileData(const QString &path)
{
    // With expected devices the dialog is pre-filled with their MCU and companions; without them
    // both stay empty optionals.
    std::optional<QString> mcu;
    std::optional<QStringList> companions;
    if (expectedDevices) {
        mcu = expectedDevices->mcu;
        companions = expectedDevices->companions;
    }
    return designPrompts->newDesignData(
        path, mcu, companions, [this](const QString &designPath, const QString &libraryPath) {
            return libraryDataForNewDesign(designPath, libraryPath);
        });
}

KvNewDesignDataUpdate KvDesignFileManager::libraryDataForNewDesign(const QString &designPath,
                                                                   const QString &libraryPath)
{
    // The adapter here is temporary: no tools directory, no lock file, and it is destroyed at
    // return, so it never replaces backendServer.
    const devicedb::KvDeviceSupportLibraryCreateNewFinderChain chain(libraryPath, libraryOverride,
                                                                     designPath);
    KvResultOrError<std::unique_ptr<IKvBackendServer>> created =
        createBackendAdapter(chain, QString(), true);
    KvNewDesignDataUpdate answer({}, {}, QString(), devicedb::DEFAULT);
    // On failure the lists stay empty; an error is shown, and the found path and source returned,
    // only when the chain still locates a library, so the dialog shows which one is invalid.
    if (!created.hasValue()) {
        const devicedb::KvDeviceSupportLibraryFindResult found = chain.find();
        if (found.hasValue()) {
            designPrompts->showError(
                tr("Invalid device support library.\n%1 [%2].")
                    .arg(found.value().path,
                         devicedb::deviceSupportLibrarySourceName(found.value().sourceKind)),
                created.error().message(), QString());
            answer.libraryPath = found.value().path;
            answer.librarySource = found.value().sourceKind;
        }
        return answer;
    }
    // Filter values 0 and 1 fill the MCU and companion lists respectively.
    answer.mcuNames = mpnList(created, 0);
    answer.companionNames = mpnList(created, 1);
    answer.libraryPath = created.value()->deviceSupportLibraryPath();
    answer.librarySource = created.value()->deviceSupportLibrarySource();
    return answer;
}

QStringList
KvDesignFileManager::mpnList(KvResultOrError<std::unique_ptr<IKvBackendServer>> &created,
                             int filter)
{
    if (!created.hasValue()) {
        showBackendError(created.error().message());
        return {};
    }
    QStringList names;
    // Any exception discards the whole list, even names already received.
    try {
        std::vector<std::string> found;
        created.value()->backend()->getDeviceNames(
            found, static_cast<config::ipc::KvDeviceType::type>(filter));
        for (const std::string &name : found)
            names.append(QString::fromStdString(name));
    } catch (const TException &e) {
        showBackendError(QString::fromUtf8(e.what()));
        return {};
    }
    // Numeric mode compares digit runs as numbers, so "X9" sorts before "X10", where plain text
    // order would put "X10" first.
    QCollator collator;
    collator.setNumericMode(true);
    std::sort(names.begin(), names.end(), [&collator](const QString &a, const QString &b) {
        return collator.compare(a, b) < 0;
    });
    return names;
}

QString KvDesignFileManager::createNewFile(std::unique_ptr<KvOpenNewFileData> data)
{
    // Data of any other kind returns an empty path with no message.
    auto *design = dynamic_cast<KvNewDesignData *>(data.get());
    if (!design)
        return QString();
    KvResultOrError<QString> tools = toolsDirectory();
    if (!tools.hasValue()) {
        showBackendError(tools.error().message());
        return QString();
    }

    config::ipc::KvErr result = failedErr();
    const devicedb::KvDeviceSupportLibraryOpenNewFinderChain chain(design->libraryPath,
                                                                   design->librarySource);
    // Only a made backend goes on; a declined or failed one leaves result as replaceBackend set
    // it, shown below.
    if (replaceBackend(chain, tools.value(), result) == BackendMade) {
        try {
            std::vector<std::string> devices;
            for (const QString &device : design->devices)
                devices.push_back(device.toStdString());
            backend()->createDesignFile(result, devices, design->filePath.toStdString());
            // Rebuilt whether or not creation succeeded, so modifiers match what the backend now
            // holds.
            rebuildDeviceModifiers();
            // The hint is written only for a library taken from a custom design-file hint, and
            // only when the backend accepts it; the design is then saved straight away so that the
            // file on disk carries it.
            if (result.success
                && backendServer->deviceSupportLibrarySource() == devicedb::CUSTOM_DESIGN_FILE_HINT
                && backend()->setDeviceSupportLibraryHintPath(
                    backendServer->deviceSupportLibraryPath().toStdString())) {
                config::ipc::KvErr saved = failedErr();
                backend()->saveDesignFile(saved, design->filePath.toStdString());
                // The hint is in the design only: it counts as modified once
                // the file is open.
                if (!saved.success)
                    markModifiedWhenOpened();
            }
        } catch (const TException &e) {
            failWith(result, e.what());
        }
    }
    // On success the path is returned for the caller to open; the file itself is already on disk.
    if (!result.success) {
        designPrompts->showError(tr("Error creating new file.\n%1").arg(design->filePath),
                                 QString::fromStdString(result.message), QString());
        return QString();
    }
    return design->filePath;
}

bool KvDesignFileManager::closeCurrentFile()
{
    config::ipc::KvErr result = failedErr();
    // With no backend there is nothing to close, which counts as success.
    if (!backend()) {
        // Nothing is open in any backend: closing succeeds.
        result.success = true;
    } else {
        try {
            backend()->closeDesignFile(result);
        } catch (const TException &e) {
            failWith(result, e.what());
        }
    }
    // On failure nothing is cleared: the design, modifiers and backend all stay as they were.
    if (!result.success) {
        designPrompts->showError(tr("Error closing current file."),
                                 QString::fromStdString(result.message), QString());
        return false;
    }
    // Cleared only after a successful close. The modifiers are rebuilt while the backend still
    // exists, and rebuilding resets the undo stack before the old modifiers go.
    expectedDevices.reset();
    knownGenerationNotices.clear();
    rebuildDeviceModifiers();
    backendServer.reset();
    return true;
}

bool KvDesignFileManager::saveFile(const QString &path, bool generateCode)
{
    // Both start failed; generated is read only when generateCode was asked and the save
    // succeeded.
    config::ipc::KvErr saved = failedErr();
    config::ipc::KvErr generated = failedErr();
    if (!backend()) {
        saved.message = config_toolkit::ipc::impl::noDesignFileOpenErr().message;
    } else {
        try {
            backend()->saveDesignFile(saved, path.toStdString());
            if (saved.success && generateCode) {
                backend()->generateCode(generated, false);
                // The old notices are dropped first so the list holds only those from this
                // generation.
                knownGenerationNotices.clear();
                backend()->getNotices(knownGenerationNotices);
            }
        } catch (const TException &e) {
            failWith(saved, e.what());
        }
    }
    if (!saved.success) {
        showBackendError(QString::fromStdString(saved.message));
        return false;
    }
    // A generation failure does not fail the save: true is still returned and the failure is
    // reported through a signal with the notices as HTML.
    if (generateCode && !generated.success) {
        emit codeGenerationFailed(
            tr("<p>File successfully saved but there were errors generating the configuration "
               "code.</p>"),
            codeGenerationErrorsHtml(knownGenerationNotices), QString());
    }
    return true;
}

bool KvDesignFileManager::saveFileOnly(const QString &path) { return saveFile(path, false); }

// --- Devices ----------------------------------------------------------------------

void KvDesignFileManager::rebuildDeviceModifiers()
{
    // The stack is reset only when modifiers exist, so the first build after an open keeps the
    // stack untouched.
    if (!deviceModifiers.empty()) {
        // Commands on the stack may point at the modifiers about to go.
        resetUndoStack();
        deviceModifiers.clear();
    }
    // designDevices returns a fresh vector, so each device can be moved into its modifier; two
    // devices with one id leave only the later modifier.
    for (config::ipc::KvDcDevice &device : designDevices()) {
        const QString id = QString::fromStdString(device.id);
        auto modifier = std::make_unique<KvDesignFileDeviceModifier>(this, std::move(device));
        // Both modifier signals are forwarded unchanged, so listeners connect to the manager and
        // survive rebuilds.
        connect(modifier.get(), &KvDesignFileDeviceModifier::paramValueChanged, this,
                &KvDesignFileManager::paramValueChanged);
        connect(modifier.get(), &KvDesignFileDeviceModifier::locationChanged, this,
                &KvDesignFileManager::locationChanged);
        deviceModifiers[id] = std::move(modifier);
    }
}

KvDesignFileDeviceModifier *KvDesignFileManager::deviceModifier(const QString &deviceId)
{
    const auto found = deviceModifiers.find(deviceId);
    // An unknown id throws here, where knownDeviceModifier shows an error and returns null
    // instead.
    if (found == deviceModifiers.end())
        throw std::out_of_range("invalid unordered_map<K, T> key");
    return found->second.get();
}

KvDesignFileDeviceModifier *KvDesignFileManager::knownDeviceModifier(const QString &deviceId)
{
    const auto found = deviceModifiers.find(deviceId);
    if (found != deviceModifiers.end())
        return found->second.get();
    designPrompts->showError(tr("The design has no device '%1'.").arg(deviceId), QString(),
                             QString());
    return nullptr;
}

std::vector<config::ipc::KvDcDevice> KvDesignFileManager::designDevices()
{
    std::vector<config::ipc::KvDcDevice> devices;
    // With no backend the list is empty; after an exception the error is shown and the vector is
    // returned as it stands.
    if (!backend())
        return devices;
    try {
        backend()->getDesignDevices(devices);
    } catch (const TException &e) {
        showBackendError(QString::fromUtf8(e.what()));
    }
    return devices;
}

KvResultOrError<QString> KvDesignFileManager::enableDeviceFeature(const QString &feature)
{
    // A device counts when at least one resource passes the lock check; that check may itself show
    // a refusal message for a device whose only resources are locked.
    std::vector<config::ipc::KvDcDevice> candidates;
    for (const config::ipc::KvDcDevice &device : designDevices()) {
        KvDesignFileDeviceModifier *modifier =
            knownDeviceModifier(QString::fromStdString(device.id));
        if (!modifier)
            continue;
        std::vector<config::ipc::KvLocationInfo> resources;
        modifier->resourcesForFeature(feature, resources, true);
        if (!resources.empty())
            candidates.push_back(device);
    }
    // No candidate gives error -1, one is chosen without asking, and two or more go to the user.
    if (candidates.empty())
        return KvError(-1, tr("No devices found that support this feature."));
    if (candidates.size() == 1)
        return QString::fromStdString(candidates.front().id);
    return designPrompts->selectDevice(candidates);
}

// --- Fix-ups and changes -------------------------------------------------------------

void KvDesignFileManager::applyFixup(std::function<void()> callback,
                                     const config::ipc::KvFixup &fixup)
{
    const auto data = [&fixup](config::ipc::KvFixupDataKey::type key) {
        return QString::fromStdString(fixupDataValue(fixup.fixupData, key));
    };
    // Unsupported actions return before the device lookup, so they never show the no-device error.
    switch (fixup.action) {
    case config::ipc::KvFixupAction::ENABLE_BLOCK:
    case config::ipc::KvFixupAction::DISABLE_BLOCK:
    case config::ipc::KvFixupAction::PARAMETER_VALUE:
        break;
    default:
        return;
    }
    KvDesignFileDeviceModifier *modifier =
        knownDeviceModifier(data(config::ipc::KvFixupDataKey::DEVICE_ID));
    if (!modifier)
        return;
    const QString location = data(config::ipc::KvFixupDataKey::LOCATION);
    const QString locationName = data(config::ipc::KvFixupDataKey::LOCATION_DISPLAY_NAME);
    switch (fixup.action) {
    case config::ipc::KvFixupAction::ENABLE_BLOCK:
        modifier->enablePersonality(std::move(callback), location, locationName,
                                    data(config::ipc::KvFixupDataKey::TEMPLATE_ID));
        break;
    case config::ipc::KvFixupAction::DISABLE_BLOCK:
        modifier->disablePersonality(std::move(callback), location, locationName);
        break;
    // Only PARAMETER_VALUE reaches here, since the first switch returned for every other action.
    default:
        modifier->changeWithUndo(std::move(callback), location, locationName,
                                 data(config::ipc::KvFixupDataKey::PARAM_ID),
                                 data(config::ipc::KvFixupDataKey::PARAM_DISPLAY_NAME),
                                 data(config::ipc::KvFixupDataKey::PARAM_VALUE));
        break;
    }
}

KvDeviceChangeSet KvDesignFileManager::applyFixupNow(const config::ipc::KvFixup &fixup)
{
    const std::string deviceId =
        fixupDataValue(fixup.fixupData, config::ipc::KvFixupDataKey::DEVICE_ID);
    KvDesignFileDeviceModifier *modifier = knownDeviceModifier(QString::fromStdString(deviceId));
    // An unknown device shows an error and yields an empty change set still carrying the id, so
    // callers always know which device it was for.
    if (!modifier) {
        KvDeviceChangeSet nothing;
        nothing.deviceId = deviceId;
        return nothing;
    }
    return modifier->applyFixup(fixup);
}

void KvDesignFileManager::emitChanges(const KvDeviceChangeSet &changes)
{
    // Changes for an unknown device show an error and emit nothing.
    if (KvDesignFileDeviceModifier *modifier =
            knownDeviceModifier(QString::fromStdString(changes.deviceId)))
        modifier->emitChanges(changes);
}

void KvDesignFileManager::showWarning(const QString &text, const QString &informativeText,
                                      const QString &detailedText)
{
    designPrompts->showWarning(text, informativeText, detailedText);
}

} // namespace config_toolkit
} // namespace orvo
