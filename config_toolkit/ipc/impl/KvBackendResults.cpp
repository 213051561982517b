/*
 * Holds the conversions and helpers every backend operation shares. Engine errors, versions,
 * notices, fix-ups and migration items become interface records, and text moves between QString
 * and UTF-8. Client paths are made absolute, and a design's lock file is taken. Notices convert
 * their fix-ups through toIpcFixup, which maps each action and data key through the two key
 * mappers. Fixed texts are translated in the KvConfiguratorBackendImpl context.
 */
#include "KvBackendResults.h"

#include "config_toolkit/projmgmt/KvDesignFileElementDevices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <map>

namespace orvo {
namespace config_toolkit {
namespace ipc {
namespace impl {

ipc::KvErr toKvErr(const KvError &error, ipc::KvErrType::type type)
{
    ipc::KvErr result;
    // Any non-zero code, negative or positive, is a failure. Example: code -1 gives success false
    // with the message kept.
    result.success = error.code == 0;
    result.message = toUtf8(error.message());
    result.type = type;
    return result;
}

const ipc::KvErr &noDesignFileOpenErr()
{
    // A function-local static is built on the first call and reused after that. The text is
    // therefore translated in the language loaded at that moment, and callers copy the shared
    // record into their results.
    static const ipc::KvErr error = toKvErr(
        KvError(-1,
                QCoreApplication::translate("KvConfiguratorBackendImpl", "No design file is open")),
        ipc::KvErrType::UNSPECIFIED);
    return error;
}

ipc::KvErr tooManyDevicesErr(size_t count)
{
    return toKvErr(KvError(-1, projmgmt::KvDesignFileElementDevices::tooManyDevicesMessage(count)),
                   ipc::KvErrType::UNSPECIFIED);
}

ipc::KvErr exceptionToKvErr(const std::exception &e)
{
    // The exception's text is decoded as UTF-8 and reported with code -1.
    return toKvErr(KvError(-1, QString::fromUtf8(e.what())), ipc::KvErrType::UNSPECIFIED);
}

ipc::KvVersion toIpcVersion(const KvVersion &version)
{
    ipc::KvVersion result;
    result.majorVersion = version.major;
    result.minorVersion = version.minor;
    result.patchVersion = version.patch;
    result.buildVersion = version.build;
    return result;
}

std::vector<QString> toQStringVector(const std::vector<std::string> &texts)
{
    std::vector<QString> result;
    result.reserve(texts.size());
    // The output has the same order and count as the input.
    for (const std::string &text : texts)
        result.push_back(fromUtf8(text));
    return result;
}

ipc::KvFixupAction::type toIpcFixupAction(int action)
{
    switch (action) {
    case validation::KvFixupAction::ENABLE_BLOCK:
        return ipc::KvFixupAction::ENABLE_BLOCK;
    case validation::KvFixupAction::DISABLE_BLOCK:
        return ipc::KvFixupAction::DISABLE_BLOCK;
    case validation::KvFixupAction::REMOVE_HW_REFERENCE:
        return ipc::KvFixupAction::REMOVE_HW_REFERENCE;
    default:
        // Any action without a case here, including unknown numbers, becomes a parameter-value
        // fix-up.
        return ipc::KvFixupAction::PARAMETER_VALUE;
    }
}

ipc::KvFixupDataKey::type toIpcFixupDataKey(int key)
{
    switch (key) {
    case validation::KvFixupDataKey::DEVICE_ID:
        return ipc::KvFixupDataKey::DEVICE_ID;
    case validation::KvFixupDataKey::LOCATION:
        return ipc::KvFixupDataKey::LOCATION;
    case validation::KvFixupDataKey::LOCATION_DISPLAY_NAME:
        return ipc::KvFixupDataKey::LOCATION_DISPLAY_NAME;
    case validation::KvFixupDataKey::PARAM_ID:
        return ipc::KvFixupDataKey::PARAM_ID;
    case validation::KvFixupDataKey::PARAM_VALUE:
        return ipc::KvFixupDataKey::PARAM_VALUE;
    case validation::KvFixupDataKey::PARAM_DISPLAY_NAME:
        return ipc::KvFixupDataKey::PARAM_DISPLAY_NAME;
    case validation::KvFixupDataKey::TEMPLATE_ID:
        return ipc::KvFixupDataKey::TEMPLATE_ID;
    case validation::KvFixupDataKey::KIT_ID:
        return ipc::KvFixupDataKey::KIT_ID;
    case validation::KvFixupDataKey::PERFORM_MERGE:
        return ipc::KvFixupDataKey::PERFORM_MERGE;
    case validation::KvFixupDataKey::HW_REFERENCE_TYPE:
        return ipc::KvFixupDataKey::HW_REFERENCE_TYPE;
    default:
        return ipc::KvFixupDataKey::LOCATION;
    }
}

ipc::KvFixup toIpcFixup(const validation::KvFixupSpec &fixup)
{
    ipc::KvFixup result;
    result.action = toIpcFixupAction(fixup.action);
    // The engine's hash order is no order at all: ascending keys make the
    // outcome of two keys meeting in one record key the same every time.
    const std::map<int, QString> ordered(fixup.data.begin(), fixup.data.end());
    for (const auto &entry : ordered)
        result.fixupData.emplace(toIpcFixupDataKey(entry.first), toUtf8(entry.second));
    result.description = toUtf8(fixup.description);
    return result;
}

ipc::KvNotice toIpcNotice(const KvDesignNotice &notice)
{
    ipc::KvNotice result;
    for (const QString &part : notice.ownerPath)
        result.ownerPath.push_back(toUtf8(part));
    // Severity 0 is ERROR and 1 WARNING; every other value, negative ones included, is INFO.
    switch (notice.severity) {
    case 0:
        result.severity = ipc::KvNoticeSeverity::ERROR;
        break;
    case 1:
        result.severity = ipc::KvNoticeSeverity::WARNING;
        break;
    default:
        result.severity = ipc::KvNoticeSeverity::INFO;
        break;
    }
    result.message = toUtf8(notice.message);
    for (const validation::KvFixupSpec &fixup : notice.fixups)
        result.fixups.push_back(toIpcFixup(fixup));
    result.isRootCause = notice.isRootCause;
    result.ownerPathDisplay = toUtf8(notice.ownerPathDisplay);
    return result;
}

ipc::KvPersonalityUpdateItem toIpcUpdateItem(const migration::KvMigrationReportItem &item)
{
    ipc::KvPersonalityUpdateItem result;
    result.displayName = toUtf8(item.displayName);
    result.message = toUtf8(item.message);
    switch (item.status) {
    // Statuses the interface knows pass through by number, so the report's values must follow the
    // interface's numbering for these five. Anything else becomes FAILED.
    case ipc::KvPersonalityUpdateStatus::PREVIEW:
    case ipc::KvPersonalityUpdateStatus::NOT_SUPPORTED:
    case ipc::KvPersonalityUpdateStatus::NO_CHANGE_REQUIRED:
    case ipc::KvPersonalityUpdateStatus::PARTIAL:
    case ipc::KvPersonalityUpdateStatus::COMPLETE:
        result.status = static_cast<ipc::KvPersonalityUpdateStatus::type>(item.status);
        break;
    default:
        result.status = ipc::KvPersonalityUpdateStatus::FAILED;
        break;
    }
    return result;
}

ipc::KvPersonalityUpdateItem makeGeneralUpdateItem(const QString &message)
{
    ipc::KvPersonalityUpdateItem result;
    result.displayName =
        toUtf8(QCoreApplication::translate("KvConfiguratorBackendImpl", "General"));
    result.message = toUtf8(message);
    result.status = ipc::KvPersonalityUpdateStatus::FAILED;
    return result;
}

QString cleanAbsolutePath(const QString &path)
{
    // An empty path is returned as is, not resolved against the current directory.
    if (path.isEmpty())
        return path;
    // Example: with current directory /work, "a/../b.cfg" becomes "/work/b.cfg", and an absolute
    // path is only cleaned.
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

// Example: "/work/b.cfg" gives "/work/b.cfg.lock".
QString lockFilePath(const std::string &designPath) { return fromUtf8(designPath + ".lock"); }

KvResultOrError<std::unique_ptr<QLockFile>> createLockFile(const QString &lockFilePath)
{
    auto lock = std::make_unique<QLockFile>(lockFilePath);
    // Never stale by age: a lock is taken over only when the process that
    // wrote it is gone; one held by a living process is waited for briefly.
    lock->setStaleLockTime(0);
    // tryLock waits up to 500 ms. On success the held lock is returned and stays held until the
    // returned pointer's QLockFile is destroyed.
    if (lock->tryLock(500))
        return lock;
    // The failed lock object is dropped before the file on disk is checked.
    lock.reset();
    // A file still present after the failed attempt points to another holder. No file means the
    // lock itself could not be written.
    if (QFile::exists(lockFilePath)) {
        return KvError(-1,
                       QCoreApplication::translate(
                           "KvConfiguratorBackendImpl",
                           "A lock file exists on disk for this file indicating that the file "
                           "is locked by another application. The file can only be loaded "
                           "into one application at a time.\nLock file: %1")
                           .arg(lockFilePath));
    }
    return KvError(
        -1,
        QCoreApplication::translate("KvConfiguratorBackendImpl", "Failed to create lock file: %1")
            .arg(lockFilePath));
}

} // namespace impl
} // namespace ipc
} // namespace config_toolkit
} // namespace orvo
