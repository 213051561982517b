/*
 * Answers IPC queries about the open design's state (modified flag, device library hint path,
 * notices, code preview, generated-file paths) and starts code generation and design migration.
 * Every method locks the recursive mutex and checks designManager first. With no design open, the
 * queries give false, an empty string or an untouched out-parameter, and generateCode gives
 * noDesignFileOpenErr. migrateDesign reports problems as items in its report rather than as
 * errors, and it also needs a migrationManager.
 */
#include "KvConfiguratorBackendImpl.h"

#include "KvBackendResults.h"

#include "config_toolkit/config_hw/IKvDesignManager.h"
#include "config_toolkit/migration/IKvMigrationManager.h"

#include <QCoreApplication>
#include <QDir>

namespace orvo {
namespace config_toolkit {
namespace ipc {
namespace impl {

namespace {

// A generated file is named by the client: a name that could leave the
// generated-source directory (a separator or "..") names no file there.
bool isPlainGeneratedFileName(const QString &baseName, const QString &name)
{
    // An empty base name is refused, and so is any "..", even inside a name: "main" with "c" gives
    // "main.c" and passes, while "a/b", "..\x" or "v1..2" fail.
    return !baseName.isEmpty() && !name.contains(QLatin1Char('/'))
        && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1String(".."));
}

} // namespace

bool KvConfiguratorBackendImpl::isModified()
{
    return runOrThrow([&] {
        std::lock_guard<std::recursive_mutex> locker(mutex);
        // False when no design is open, which looks the same as an unmodified design.
        return designManager ? designManager->isModified() : false;
    });
}

void KvConfiguratorBackendImpl::getDeviceSupportLibraryHintPath(std::string &_return)
{
    runOrThrow([&] {
        std::lock_guard<std::recursive_mutex> locker(mutex);
        _return = designManager ? toUtf8(designManager->deviceLibraryHintPath()) : std::string();
    });
}

bool KvConfiguratorBackendImpl::setDeviceSupportLibraryHintPath(const std::string &path)
{
    return runOrThrow([&] {
        std::lock_guard<std::recursive_mutex> locker(mutex);
        // False covers both no design open and the manager's own refusal.
        return designManager ? designManager->setDeviceLibraryHintPath(fromUtf8(path)) : false;
    });
}

void KvConfiguratorBackendImpl::getNotices(std::vector<ipc::KvNotice> &_return)
{
    runOrThrow([&] {
        std::lock_guard<std::recursive_mutex> locker(mutex);
        if (!designManager)
            return;
        // Notices are appended after any entries the caller passed in.
        for (const KvDesignNotice &notice : designManager->notices())
            _return.push_back(toIpcNotice(notice));
    });
}

void KvConfiguratorBackendImpl::getCodePreview(std::string &_return, const std::string &location,
                                               const std::string &deviceId)
{
    runOrThrow([&] {
        std::lock_guard<std::recursive_mutex> locker(mutex);
        // With no design open, _return keeps whatever the caller passed.
        if (designManager)
            _return = toUtf8(designManager->codePreview(fromUtf8(deviceId), fromUtf8(location)));
    });
}

void KvConfiguratorBackendImpl::generateCode(ipc::KvErr &_return, const bool waitForTools)
{
    runWithErr(_return, [&] {
        std::lock_guard<std::recursive_mutex> locker(mutex);
        // waitForTools goes unchanged to generate.
        _return = designManager
            ? toKvErr(designManager->generate(waitForTools), ipc::KvErrType::UNSPECIFIED)
            : noDesignFileOpenErr();
    });
}

void KvConfiguratorBackendImpl::getGeneratedFilePath(std::string &_return,
                                                     const std::string &baseName,
                                                     const std::string &extension)
{
    runOrThrow([&] {
        std::lock_guard<std::recursive_mutex> locker(mutex);
        if (!designManager)
            return;
        // The dot is added even for an empty extension ("main" with "" gives "main."). Because the
        // check runs on the joined name, a separator or ".." in the extension is refused too.
        const QString name = fromUtf8(baseName + "." + extension);
        if (!isPlainGeneratedFileName(fromUtf8(baseName), name)) {
            // Refusal clears _return, unlike the no-design case, which leaves it as passed.
            _return.clear();
            return;
        }
        // The open design's own directory: another design of the same
        // library may generate elsewhere.
        _return = toUtf8(designManager->generatedSourceDir().absoluteFilePath(name));
    });
}

void KvConfiguratorBackendImpl::migrateDesign(ipc::KvPersonalityUpdateReport &_return,
                                              const bool preview)
{
    runOrThrow([&] {
        std::lock_guard<std::recursive_mutex> locker(mutex);
        if (!designManager) {
            // The text is translated under the context "KvConfiguratorBackendImpl" and returned as
            // a single general item.
            _return.items.push_back(makeGeneralUpdateItem(QCoreApplication::translate(
                "KvConfiguratorBackendImpl", "No design file is open")));
            return;
        }
        if (!migrationManager) {
            _return.items.push_back(makeGeneralUpdateItem(QCoreApplication::translate(
                "KvConfiguratorBackendImpl", "Migration is not supported")));
            return;
        }
        // A preview names no design to change: it only reports.
        const QList<migration::KvMigrationReportItem> items = migrationManager->migrateDesign(
            *designManager, preview ? nullptr : designManager.get());
        // One IPC item for each migration report item, in the manager's order, after any items the
        // caller passed in.
        for (const migration::KvMigrationReportItem &item : items)
            _return.items.push_back(toIpcUpdateItem(item));
    });
}

} // namespace impl
} // namespace ipc
} // namespace config_toolkit
} // namespace orvo
