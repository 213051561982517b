#include "KvConfiguratorBackendImpl.h"

#include "KvBackendResults.h"

#include "config_toolkit/KvToolVersionInfo.h"
#include "config_toolkit/config_hw/IKvDesignManager.h"
#include "config_toolkit/devicedb/KvDesignFileContext.h"
#include "config_toolkit/devicedb/KvDeviceCatalogue.h"
#include "config_toolkit/devicedb/KvDeviceSupportLibraryVersion.h"
#include "config_toolkit/projmgmt/KvDesignFile.h"
#include "config_toolkit/projmgmt/KvDesignFileElementDevices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <boost/optional.hpp>

#include <utility>

namespace orvo {
namespace config_toolkit {
namespace ipc {
namespace impl {

namespace {

QString lifecycleTr(const char *text)
{
    return QCoreApplication::translate("KvConfiguratorBackendImpl", text);
}

} // namespace

KvConfiguratorBackendImpl::KvConfiguratorBackendImpl(
    KvDesignFileContext *context, config_hw::IKvDesignManagerFactory *designManagerFactory,
    migration::IKvMigrationManager *migrationManager, bool noLockFile)
    : context(context), designManagerFactory(designManagerFactory),
      migrationManager(migrationManager), noLockFile(noLockFile ? 1 : 0)
{ }

// The members go in reverse order: the design manager, then the lock file
// (which removes it from disk), then the path.
KvConfiguratorBackendImpl::~KvConfiguratorBackendImpl() = default;

void KvConfiguratorBackendImpl::shutdown()
{
    runOrThrow([&] {
        ipc::KvErr ignored;
        closeDesignFile(ignored);
    });
}

void KvConfiguratorBackendImpl::ping() { }

void KvConfiguratorBackendImpl::getVersion(ipc::KvVersion &_return)
{
    runOrThrow([&] {
        std::lock_guard<std::recursive_mutex> locker(mutex);
        _return = toIpcVersion(context->toolVersion->version);
    });
}

void KvConfiguratorBackendImpl::openDesignFile(ipc::KvErr &_return, const std::string &path)
{
    runWithErr(_return, [&] {
        // The locked part; the library check follows without the mutex.
        [&] {
            std::lock_guard<std::recursive_mutex> locker(mutex);
            if (!designPath.empty()) {
                _return = toKvErr(KvError(-1,
                                          lifecycleTr("The current file must be closed before a "
                                                      "new file can be opened")),
                                  ipc::KvErrType::ANOTHER_FILE_OPEN);
                return;
            }

            const std::string absolutePath = toUtf8(cleanAbsolutePath(fromUtf8(path)));
            if (!noLockFile) {
                KvResultOrError<std::unique_ptr<QLockFile>> lock =
                    createLockFile(lockFilePath(absolutePath));
                if (!lock.hasValue()) {
                    _return = toKvErr(lock.error(), ipc::KvErrType::FILE_LOCKED);
                    return;
                }
                lockFile = std::move(lock.value());
            }
            designPath = absolutePath;

            // A failed open always ends closed, whatever way it fails.
            ipc::KvErr scratch;
            try {
                KvResultOrError<std::unique_ptr<projmgmt::KvDesignFile>> document =
                    projmgmt::KvDesignFile::open(QFileInfo(fromUtf8(designPath)), *context);
                // A success keeps the type too: callers read it only on failure.
                _return = toKvErr(document.error(), ipc::KvErrType::INVALID_DESIGN_FILE);
                if (!document.hasValue()) {
                    closeDesignFile(scratch);
                    return;
                }
                designManager = designManagerFactory->create(std::move(document.value()));
            } catch (const std::exception &e) {
                _return = exceptionToKvErr(e);
                closeDesignFile(scratch);
            } catch (...) {
                closeDesignFile(scratch);
                throw;
            }
        }();
        if (!_return.success)
            appendLibraryCheck(_return);
    });
}

void KvConfiguratorBackendImpl::createDesignFile(ipc::KvErr &_return,
                                                 const std::vector<std::string> &deviceIds,
                                                 const std::string &path)
{
    runWithErr(_return, [&] {
        // The locked part; the library check follows without the mutex.
        [&] {
            std::lock_guard<std::recursive_mutex> locker(mutex);
            ipc::KvErr scratch;
            if (!designPath.empty())
                closeDesignFile(scratch);

            // Bounded before anything is looked up or built.
            if (deviceIds.size() > size_t(projmgmt::KvDesignFileElementDevices::maxDevices)) {
                _return = tooManyDevicesErr(deviceIds.size());
                return;
            }
            const std::vector<QString> ids = toQStringVector(deviceIds);
            for (const QString &id : ids) {
                if (!context->deviceCatalogue
                    || !context->deviceCatalogue->supportedDevices().contains(id)) {
                    _return = toKvErr(KvError(-1, lifecycleTr("Invalid device: %1").arg(id)),
                                      ipc::KvErrType::UNSPECIFIED);
                    return;
                }
            }

            try {
                auto document = std::make_unique<projmgmt::KvDesignFile>(
                    QFileInfo(cleanAbsolutePath(fromUtf8(path))), ids, *context);
                designManager = designManagerFactory->create(std::move(document));
            } catch (const std::exception &e) {
                _return = exceptionToKvErr(e);
                closeDesignFile(scratch);
                return;
            }

            // No path is held yet: the save takes the lock file and writes
            // the new design under the path.
            saveDesignFile(_return, path);
            if (!_return.success)
                closeDesignFile(scratch);
        }();
        if (!_return.success)
            appendLibraryCheck(_return);
    });
}

void KvConfiguratorBackendImpl::saveDesignFile(ipc::KvErr &_return, const std::string &path)
{
    runWithErr(_return, [&] {
        std::lock_guard<std::recursive_mutex> locker(mutex);
        if (!designManager) {
            _return = noDesignFileOpenErr();
            return;
        }
        if (!designPath.empty() && !lockFile) {
            _return = toKvErr(KvError(-1,
                                      lifecycleTr("File %1 was opened read-only and cannot be "
                                                  "saved")
                                          .arg(fromUtf8(designPath))),
                              ipc::KvErrType::UNSPECIFIED);
            return;
        }

        const std::string target = toUtf8(cleanAbsolutePath(fromUtf8(path)));
        if (target == designPath) {
            _return = toKvErr(designManager->save(), ipc::KvErrType::UNSPECIFIED);
            return;
        }

        KvResultOrError<std::unique_ptr<QLockFile>> lock = createLockFile(lockFilePath(target));
        if (!lock.hasValue()) {
            _return = toKvErr(lock.error(), ipc::KvErrType::FILE_LOCKED);
            return;
        }
        // The new path and lock hold while the design is written there. A
        // failed write gives them up again: the design stays on its old file
        // under its old lock. Once written, the old lock goes with the old
        // path (also when reloading beside the new file throws afterwards:
        // the design already lives there).
        std::unique_ptr<QLockFile> previousLock = std::exchange(lockFile, std::move(lock.value()));
        std::string previousPath = std::exchange(designPath, target);
        const KvError written = designManager->saveAs(QFileInfo(fromUtf8(target)));
        if (written.isError()) {
            lockFile = std::move(previousLock);
            designPath = std::move(previousPath);
        }
        _return = toKvErr(written, ipc::KvErrType::UNSPECIFIED);
    });
}

void KvConfiguratorBackendImpl::closeDesignFile(ipc::KvErr &_return)
{
    runWithErr(_return, [&] {
        std::lock_guard<std::recursive_mutex> locker(mutex);
        designManager.reset();
        lockFile.reset();
        designPath.clear();
        _return = toKvErr(KvError::success(), ipc::KvErrType::UNSPECIFIED);
    });
}

void KvConfiguratorBackendImpl::setCodeGenOverride(ipc::KvErr &_return,
                                                   const std::string &directory)
{
    // Runs without the mutex, as the clients expect of it.
    runWithErr(_return, [&] {
        KvError error = KvError::success();
        if (designManager) {
            boost::optional<QDir> override;
            if (!directory.empty())
                override = QDir(cleanAbsolutePath(fromUtf8(directory)));
            designManager->setGeneratedSourceDir(override);
        } else {
            error =
                KvError(-1, lifecycleTr("Cannot set code gen override; no design file is open"));
        }
        _return = toKvErr(error, ipc::KvErrType::UNSPECIFIED);
    });
}

void KvConfiguratorBackendImpl::appendLibraryCheck(ipc::KvErr &result)
{
    // A failed open or create is often the library's fault: say so beside
    // the failure itself. Runs without the mutex.
    if (!context || !context->localPathUtils)
        return;
    const KvError check = devicedb::checkDeviceSupportLibrary(*context->localPathUtils);
    if (check.isError()) {
        result.message =
            toUtf8(QStringLiteral("%1\n\n%2").arg(fromUtf8(result.message), check.message()));
    }
}

} // namespace impl
} // namespace ipc
} // namespace config_toolkit
} // namespace orvo
