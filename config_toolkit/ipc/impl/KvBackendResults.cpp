#include "KvBackendResults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace orvo {
namespace config_toolkit {
namespace ipc {
namespace impl {

ipc::KvErr toKvErr(const KvError &error, ipc::KvErrType::type type)
{
    ipc::KvErr result;
    result.success = error.code == 0;
    result.message = toUtf8(error.message());
    result.type = type;
    return result;
}

const ipc::KvErr &noDesignFileOpenErr()
{
    static const ipc::KvErr error = toKvErr(
        KvError(-1,
                QCoreApplication::translate("KvConfiguratorBackendImpl", "No design file is open")),
        ipc::KvErrType::UNSPECIFIED);
    return error;
}

ipc::KvErr exceptionToKvErr(const std::exception &e)
{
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
    for (const std::string &text : texts)
        result.push_back(fromUtf8(text));
    return result;
}

QString cleanAbsolutePath(const QString &path)
{
    if (path.isEmpty())
        return path;
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

QString lockFilePath(const std::string &designPath) { return fromUtf8(designPath + ".lock"); }

KvResultOrError<std::unique_ptr<QLockFile>> createLockFile(const QString &lockFilePath)
{
    auto lock = std::make_unique<QLockFile>(lockFilePath);
    // Never stale by age: a lock is taken over only when the process that
    // wrote it is gone; one held by a living process is waited for briefly.
    lock->setStaleLockTime(0);
    if (lock->tryLock(500))
        return lock;
    lock.reset();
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
