#include "KvBackendTestSupport.h"

#include "common/KvTestUtil.h"

#include "config_toolkit/KvToolVersionInfo.h"
#include "config_toolkit/content/KvExplicitLocationPathUtils.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <stdexcept>

using kvtest::KvBackendWorld;
using orvo::config_toolkit::ipc::impl::KvConfiguratorBackendImpl;
namespace ipc = orvo::config::ipc;

namespace {

const char lifecycleSuccess[] = "Success!";
const char lifecycleNoDesign[] = "No design file is open";

void expectErr(const ipc::KvErr &err, bool success, ipc::KvErrType::type type,
               const std::string &message)
{
    EXPECT_EQ(err.success, success) << err.message;
    EXPECT_EQ(err.type, type) << err.message;
    EXPECT_EQ(err.message, message);
}

class BackendLifecycle : public ::testing::Test
{
protected:
    BackendLifecycle() : handler(backend.makeHandler()) { }

    // Whether the handler holds a design: only then does a save answer
    // anything but "No design file is open".
    bool holdsDesign()
    {
        ipc::KvErr err;
        handler->saveDesignFile(err, KvBackendWorld::utf8(backend.designPath()));
        return err.message != lifecycleNoDesign;
    }

    ipc::KvErr open(const QString &path)
    {
        ipc::KvErr err;
        handler->openDesignFile(err, KvBackendWorld::utf8(path));
        return err;
    }

    KvBackendWorld backend;
    std::unique_ptr<KvConfiguratorBackendImpl> handler;
};

// Open takes the lock file beside the design and answers success with the
// type INVALID_DESIGN_FILE; close removes it, and closing again succeeds.
TEST_F(BackendLifecycle, openTakesTheLockFileAndCloseReleasesIt)
{
    const QString lock = KvBackendWorld::lockOf(backend.designPath());
    expectErr(open(backend.designPath()), true, ipc::KvErrType::INVALID_DESIGN_FILE,
              lifecycleSuccess);
    EXPECT_TRUE(QFileInfo::exists(lock));

    ipc::KvErr err;
    handler->closeDesignFile(err);
    expectErr(err, true, ipc::KvErrType::UNSPECIFIED, lifecycleSuccess);
    EXPECT_FALSE(QFileInfo::exists(lock));
    EXPECT_FALSE(holdsDesign());

    ipc::KvErr again;
    again.success = false;
    handler->closeDesignFile(again);
    expectErr(again, true, ipc::KvErrType::UNSPECIFIED, lifecycleSuccess);

    // shutdown closes as well.
    ASSERT_TRUE(open(backend.designPath()).success);
    handler->shutdown();
    EXPECT_FALSE(QFileInfo::exists(lock));
    EXPECT_FALSE(holdsDesign());
}

TEST_F(BackendLifecycle, openWhileOpenChangesNothing)
{
    ASSERT_TRUE(open(backend.designPath()).success);
    const QString other = backend.root.filePath(QStringLiteral("other.orvo"));
    ASSERT_TRUE(QFile::copy(backend.designPath(), other));

    // Any failed open is followed by the library check, this one too.
    expectErr(open(other), false, ipc::KvErrType::ANOTHER_FILE_OPEN,
              backend.withLibraryCheck(QStringLiteral(
                  "The current file must be closed before a new file can be opened")));
    EXPECT_TRUE(QFileInfo::exists(KvBackendWorld::lockOf(backend.designPath())));
    EXPECT_FALSE(QFileInfo::exists(KvBackendWorld::lockOf(other)));
    // Still the first design: a save under its path is a plain save.
    ipc::KvErr saved;
    handler->saveDesignFile(saved, KvBackendWorld::utf8(backend.designPath()));
    expectErr(saved, true, ipc::KvErrType::UNSPECIFIED, lifecycleSuccess);
}

// A second handler (in this process) finds the lock taken: FILE_LOCKED,
// the lock-file text naming the lock file, then the library check's
// message. The first keeps its lock; once it is released the design opens.
TEST_F(BackendLifecycle, lockHeldByAnotherHandler)
{
    ASSERT_TRUE(open(backend.designPath()).success);
    auto second = backend.makeHandler();
    const QString lock = KvBackendWorld::lockOf(backend.designPath());

    ipc::KvErr err;
    second->openDesignFile(err, KvBackendWorld::utf8(backend.designPath()));
    expectErr(err, false, ipc::KvErrType::FILE_LOCKED,
              backend.withLibraryCheck(kvtest::lockedByAnotherText(lock)));
    EXPECT_TRUE(QFileInfo::exists(lock));
    EXPECT_TRUE(holdsDesign());

    // A released handler leaves no lock behind.
    handler.reset();
    EXPECT_FALSE(QFileInfo::exists(lock));
    second->openDesignFile(err, KvBackendWorld::utf8(backend.designPath()));
    expectErr(err, true, ipc::KvErrType::INVALID_DESIGN_FILE, lifecycleSuccess);
    EXPECT_TRUE(QFileInfo::exists(lock));
}

// Another process holds the lock: FILE_LOCKED. Once that process is killed
// (no chance to remove its lock file), its lock is stale and the design
// opens.
TEST_F(BackendLifecycle, lockHeldByAnotherProcess)
{
    const QString lock = KvBackendWorld::lockOf(backend.designPath());
    QProcess holder;
    holder.start(QStringLiteral(KV_LOCK_HOLDER), { lock });
    ASSERT_TRUE(holder.waitForStarted());
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    ASSERT_EQ(holder.readLine().trimmed(), QByteArray("locked"));

    expectErr(open(backend.designPath()), false, ipc::KvErrType::FILE_LOCKED,
              backend.withLibraryCheck(kvtest::lockedByAnotherText(lock)));
    EXPECT_FALSE(holdsDesign());

    holder.kill();
    ASSERT_TRUE(holder.waitForFinished(10000));
    EXPECT_TRUE(QFileInfo::exists(lock));
    expectErr(open(backend.designPath()), true, ipc::KvErrType::INVALID_DESIGN_FILE,
              lifecycleSuccess);
    handler.reset();
    EXPECT_FALSE(QFileInfo::exists(lock));
}

struct OpenFailure
{
    const char *name;
    // Writes the file to open (nothing: it is missing); returns the design
    // file's own message.
    QString (*prepare)(const QString &path);
};

void PrintTo(const OpenFailure &c, std::ostream *os) { *os << c.name; }

class BackendOpenFailure : public BackendLifecycle,
                           public ::testing::WithParamInterface<OpenFailure>
{
};

// Each failure of the document: INVALID_DESIGN_FILE with its message and the
// library check's; the lock file taken for the attempt is gone again and
// nothing is open.
TEST_P(BackendOpenFailure, reportsTheDocumentAndLeavesNoLock)
{
    const QString path = backend.root.filePath(QStringLiteral("broken.orvo"));
    const QString message = GetParam().prepare(path);
    expectErr(open(path), false, ipc::KvErrType::INVALID_DESIGN_FILE,
              backend.withLibraryCheck(message));
    EXPECT_FALSE(QFileInfo::exists(KvBackendWorld::lockOf(path)));
    EXPECT_FALSE(holdsDesign());
    // The handler is closed: another design opens.
    EXPECT_TRUE(open(backend.designPath()).success);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BackendOpenFailure,
    ::testing::Values(OpenFailure { "missing",
                                    [](const QString &path) {
                                        return QStringLiteral("Could not open file: %1").arg(path);
                                    } },
                      OpenFailure {
                          "newer",
                          [](const QString &path) {
                              EXPECT_TRUE(kvtest::writeAll(
                                  path, "<?xml version=\"1.0\"?>\n<Design version=\"13\"/>\n"));
                              return QStringLiteral(
                                  "The design file was created with a newer version of the tool. "
                                  "Design file version: '13'. Maximum supported version: '12'.");
                          } },
                      OpenFailure { "notADesign",
                                    [](const QString &path) {
                                        EXPECT_TRUE(kvtest::writeAll(
                                            path, "<?xml version=\"1.0\"?>\n<Other/>\n"));
                                        return QStringLiteral("Expected 'Design' element");
                                    } }),
    [](const ::testing::TestParamInfo<OpenFailure> &info) { return info.param.name; });

// The design manager cannot be made (a device the catalogue lacks): the
// exception's text, UNSPECIFIED, closed, no lock.
TEST_F(BackendLifecycle, unsupportedDeviceIsReportedNotThrown)
{
    QByteArray text = kvtest::readAll(backend.designPath());
    ASSERT_TRUE(text.contains("\"SYN2-OPEN\""));
    text.replace("\"SYN2-OPEN\"", "\"NOPE-9\"");
    const QString path = backend.designDir.filePath(QStringLiteral("unsupported.orvo"));
    ASSERT_TRUE(kvtest::writeAll(path, text));

    expectErr(open(path), false, ipc::KvErrType::UNSPECIFIED,
              backend.withLibraryCheck(QStringLiteral("Device 'NOPE-9' is not supported")));
    EXPECT_FALSE(QFileInfo::exists(KvBackendWorld::lockOf(path)));
    EXPECT_FALSE(holdsDesign());
}

// A factory that cannot make the design manager of a new design.
class RefusingFactory : public orvo::config_toolkit::config_hw::IKvDesignManagerFactory
{
public:
    std::unique_ptr<orvo::config_toolkit::config_hw::IKvDesignManager>
    create(std::unique_ptr<orvo::config_toolkit::projmgmt::KvDesignFile>) override
    {
        throw std::runtime_error("no manager for this design");
    }
};

// Making the new design's manager throws: the exception's text, UNSPECIFIED,
// then the library check's; nothing written, no lock, nothing open.
TEST_F(BackendLifecycle, createWhoseManagerCannotBeMade)
{
    RefusingFactory refusing;
    KvConfiguratorBackendImpl refused(&backend.world.context, &refusing, nullptr, false);
    const QString created = backend.root.filePath(QStringLiteral("new.orvo"));
    ipc::KvErr err;
    refused.createDesignFile(err, { "SYN5-CAT" }, KvBackendWorld::utf8(created));
    expectErr(err, false, ipc::KvErrType::UNSPECIFIED,
              backend.withLibraryCheck(QStringLiteral("no manager for this design")));
    EXPECT_FALSE(QFileInfo::exists(created));
    EXPECT_FALSE(QFileInfo::exists(KvBackendWorld::lockOf(created)));
    ipc::KvErr saved;
    refused.saveDesignFile(saved, KvBackendWorld::utf8(created));
    EXPECT_EQ(saved.message, lifecycleNoDesign);
}

// A library that passes its check adds nothing to the failure's message.
TEST_F(BackendLifecycle, libraryThatPassesItsCheckAddsNothing)
{
    orvo::config_toolkit::content::KvExplicitLocationPathUtils sdk(
        QDir(kvtest::dataPath(QStringLiteral("devicesupport/sdk"))));
    ASSERT_FALSE(orvo::config_toolkit::devicedb::checkDeviceSupportLibrary(sdk).isError());
    backend.world.context.localPathUtils = &sdk;
    const QString path = backend.root.filePath(QStringLiteral("missing.orvo"));
    expectErr(open(path), false, ipc::KvErrType::INVALID_DESIGN_FILE,
              KvBackendWorld::utf8(QStringLiteral("Could not open file: %1").arg(path)));
    backend.world.context.localPathUtils = &backend.world.paths;
}

// Without lock files the design is open read-only: every save is refused
// naming the opened path, and closing succeeds.
TEST_F(BackendLifecycle, noLockFileOpensReadOnly)
{
    handler = backend.makeHandler(true);
    expectErr(open(backend.designPath()), true, ipc::KvErrType::INVALID_DESIGN_FILE,
              lifecycleSuccess);
    EXPECT_FALSE(QFileInfo::exists(KvBackendWorld::lockOf(backend.designPath())));

    const std::string refused =
        KvBackendWorld::utf8(QStringLiteral("File %1 was opened read-only and cannot be saved")
                                 .arg(backend.designPath()));
    const QString other = backend.root.filePath(QStringLiteral("copy.orvo"));
    for (const QString &target : { backend.designPath(), other }) {
        ipc::KvErr err;
        handler->saveDesignFile(err, KvBackendWorld::utf8(target));
        expectErr(err, false, ipc::KvErrType::UNSPECIFIED, refused);
    }
    EXPECT_FALSE(QFileInfo::exists(other));
    EXPECT_FALSE(QFileInfo::exists(KvBackendWorld::lockOf(other)));

    ipc::KvErr closed;
    handler->closeDesignFile(closed);
    expectErr(closed, true, ipc::KvErrType::UNSPECIFIED, lifecycleSuccess);
}

// Create writes the new design at once and holds its lock; an id the
// catalogue lacks fails naming it, after the design open before was closed.
TEST_F(BackendLifecycle, createWritesAndLocksOrNamesTheUnknownDevice)
{
    ASSERT_TRUE(open(backend.designPath()).success);
    const QString created = backend.root.filePath(QStringLiteral("new.orvo"));
    ipc::KvErr err;
    handler->createDesignFile(err, { "SYN5-CAT", "NOPE-7" }, KvBackendWorld::utf8(created));
    expectErr(err, false, ipc::KvErrType::UNSPECIFIED,
              backend.withLibraryCheck(QStringLiteral("Invalid device: NOPE-7")));
    EXPECT_FALSE(QFileInfo::exists(KvBackendWorld::lockOf(backend.designPath())));
    EXPECT_FALSE(QFileInfo::exists(created));
    EXPECT_FALSE(holdsDesign());

    handler->createDesignFile(err, { "SYN5-CAT", "SYN2-OPEN" }, KvBackendWorld::utf8(created));
    expectErr(err, true, ipc::KvErrType::UNSPECIFIED, lifecycleSuccess);
    EXPECT_TRUE(QFileInfo::exists(created));
    EXPECT_TRUE(QFileInfo::exists(KvBackendWorld::lockOf(created)));
    EXPECT_FALSE(handler->isModified());
    const QByteArray written = kvtest::readAll(created);
    EXPECT_TRUE(written.contains("SYN5-CAT") && written.contains("SYN2-OPEN")) << written.data();

    // The new design is the open one: it is what a second handler reads.
    handler.reset();
    EXPECT_FALSE(QFileInfo::exists(KvBackendWorld::lockOf(created)));
    auto reader = backend.makeHandler();
    reader->openDesignFile(err, KvBackendWorld::utf8(created));
    expectErr(err, true, ipc::KvErrType::INVALID_DESIGN_FILE, lifecycleSuccess);
}

// Create onto a path whose lock another handler holds: FILE_LOCKED, nothing
// open, nothing written.
TEST_F(BackendLifecycle, createOntoALockedPath)
{
    const QString created = backend.root.filePath(QStringLiteral("taken.orvo"));
    QLockFile other(KvBackendWorld::lockOf(created));
    other.setStaleLockTime(0);
    ASSERT_TRUE(other.tryLock(0));

    ipc::KvErr err;
    handler->createDesignFile(err, { "SYN5-CAT" }, KvBackendWorld::utf8(created));
    expectErr(
        err, false, ipc::KvErrType::FILE_LOCKED,
        backend.withLibraryCheck(kvtest::lockedByAnotherText(KvBackendWorld::lockOf(created))));
    EXPECT_FALSE(QFileInfo::exists(created));
    EXPECT_FALSE(holdsDesign());
}

// Save under the same path writes only a modified design; under another
// spelling of the same path it is the same plain save, never FILE_LOCKED.
TEST_F(BackendLifecycle, saveUnderTheSamePathWritesNothingUnmodified)
{
    ASSERT_TRUE(open(backend.designPath()).success);
    const QByteArray before = kvtest::readAll(backend.designPath());
    const QDateTime time = QFileInfo(backend.designPath()).lastModified();

    const QString otherSpelling =
        backend.root.filePath(QStringLiteral("design/./templates/../design.orvo"));
    for (const QString &path : { backend.designPath(), otherSpelling }) {
        ipc::KvErr err;
        handler->saveDesignFile(err, KvBackendWorld::utf8(path));
        expectErr(err, true, ipc::KvErrType::UNSPECIFIED, lifecycleSuccess);
    }
    EXPECT_EQ(kvtest::readAll(backend.designPath()), before);
    EXPECT_EQ(QFileInfo(backend.designPath()).lastModified(), time);
    EXPECT_TRUE(QFileInfo::exists(KvBackendWorld::lockOf(backend.designPath())));
}

// Save as: the design is written under the new path, whose lock replaces
// the old one; the old file stays as it was.
TEST_F(BackendLifecycle, saveAsMovesTheLock)
{
    ASSERT_TRUE(open(backend.designPath()).success);
    const QByteArray before = kvtest::readAll(backend.designPath());
    const QString copy = backend.designDir.filePath(QStringLiteral("copy.orvo"));
    ipc::KvErr err;
    handler->saveDesignFile(err, KvBackendWorld::utf8(copy));
    expectErr(err, true, ipc::KvErrType::UNSPECIFIED, lifecycleSuccess);
    EXPECT_TRUE(QFileInfo::exists(copy));
    EXPECT_TRUE(QFileInfo::exists(KvBackendWorld::lockOf(copy)));
    EXPECT_FALSE(QFileInfo::exists(KvBackendWorld::lockOf(backend.designPath())));
    EXPECT_EQ(kvtest::readAll(backend.designPath()), before);

    // The old design is free for another handler now.
    auto other = backend.makeHandler();
    other->openDesignFile(err, KvBackendWorld::utf8(backend.designPath()));
    EXPECT_TRUE(err.success) << err.message;
}

// Save as onto a path whose lock is held elsewhere: FILE_LOCKED; the design,
// its path and its lock stay, and nothing is written there.
TEST_F(BackendLifecycle, saveAsOntoALockedPathKeepsTheOldFile)
{
    ASSERT_TRUE(open(backend.designPath()).success);
    const QString target = backend.designDir.filePath(QStringLiteral("taken.orvo"));
    auto other = backend.makeHandler();
    ipc::KvErr err;
    other->createDesignFile(err, { "SYN5-CAT" }, KvBackendWorld::utf8(target));
    ASSERT_TRUE(err.success) << err.message;
    const QByteArray theirs = kvtest::readAll(target);

    handler->saveDesignFile(err, KvBackendWorld::utf8(target));
    expectErr(err, false, ipc::KvErrType::FILE_LOCKED,
              KvBackendWorld::utf8(kvtest::lockedByAnotherText(KvBackendWorld::lockOf(target))));
    EXPECT_EQ(kvtest::readAll(target), theirs);
    EXPECT_TRUE(QFileInfo::exists(KvBackendWorld::lockOf(backend.designPath())));
    ipc::KvErr saved;
    handler->saveDesignFile(saved, KvBackendWorld::utf8(backend.designPath()));
    expectErr(saved, true, ipc::KvErrType::UNSPECIFIED, lifecycleSuccess);

    // A directory that does not exist takes no lock file at all.
    const QString nowhere = backend.root.filePath(QStringLiteral("missing/dir/x.orvo"));
    handler->saveDesignFile(err, KvBackendWorld::utf8(nowhere));
    expectErr(
        err, false, ipc::KvErrType::FILE_LOCKED,
        KvBackendWorld::utf8(
            QStringLiteral("Failed to create lock file: %1").arg(KvBackendWorld::lockOf(nowhere))));
    EXPECT_TRUE(QFileInfo::exists(KvBackendWorld::lockOf(backend.designPath())));
}

// Save as onto a path that takes a lock but cannot be written (a directory
// stands there): the write's failure, and nothing changes: the design stays
// on its old file under its old lock, the new lock is released, and the
// next save under the old path is a plain save again.
TEST_F(BackendLifecycle, saveAsThatCannotWriteChangesNothing)
{
    ASSERT_TRUE(open(backend.designPath()).success);
    const QString target = backend.designDir.filePath(QStringLiteral("occupied.orvo"));
    ASSERT_TRUE(QDir().mkpath(target));
    const QByteArray before = kvtest::readAll(backend.designPath());

    ipc::KvErr err;
    handler->saveDesignFile(err, KvBackendWorld::utf8(target));
    expectErr(err, false, ipc::KvErrType::UNSPECIFIED,
              KvBackendWorld::utf8(QStringLiteral("Error saving file (%1): The file cannot be "
                                                  "written to. It may be read-only or locked by "
                                                  "another process.")
                                       .arg(target)));
    EXPECT_FALSE(QFileInfo::exists(KvBackendWorld::lockOf(target)));
    EXPECT_TRUE(QFileInfo::exists(KvBackendWorld::lockOf(backend.designPath())));
    EXPECT_FALSE(handler->isModified());

    handler->saveDesignFile(err, KvBackendWorld::utf8(backend.designPath()));
    expectErr(err, true, ipc::KvErrType::UNSPECIFIED, lifecycleSuccess);
    EXPECT_EQ(kvtest::readAll(backend.designPath()), before);
    // Another handler still finds the old design locked.
    auto other = backend.makeHandler();
    other->openDesignFile(err, KvBackendWorld::utf8(backend.designPath()));
    EXPECT_EQ(err.type, ipc::KvErrType::FILE_LOCKED);
}

// A relative path is taken against the current directory of the moment:
// changing the directory afterwards moves neither the design nor its lock.
TEST_F(BackendLifecycle, relativePathIsTakenOnce)
{
    const QString previous = QDir::currentPath();
    struct Restore
    {
        QString path;
        ~Restore() { QDir::setCurrent(path); }
    } restore { previous };
    ASSERT_TRUE(QDir::setCurrent(backend.designDir.path()));
    expectErr(open(QStringLiteral("design.orvo")), true, ipc::KvErrType::INVALID_DESIGN_FILE,
              lifecycleSuccess);
    const QString lock = KvBackendWorld::lockOf(backend.designPath());
    EXPECT_TRUE(QFileInfo::exists(lock));

    ASSERT_TRUE(QDir::setCurrent(backend.root.path()));
    ipc::KvErr err;
    handler->saveDesignFile(err, KvBackendWorld::utf8(backend.designPath()));
    expectErr(err, true, ipc::KvErrType::UNSPECIFIED, lifecycleSuccess);
    handler->closeDesignFile(err);
    EXPECT_FALSE(QFileInfo::exists(lock));
}

TEST_F(BackendLifecycle, destroyingTheHandlerRemovesTheLock)
{
    ASSERT_TRUE(open(backend.designPath()).success);
    handler.reset();
    EXPECT_FALSE(QFileInfo::exists(KvBackendWorld::lockOf(backend.designPath())));
}

TEST_F(BackendLifecycle, answersWithoutADesign)
{
    ipc::KvErr err;
    handler->saveDesignFile(err, KvBackendWorld::utf8(backend.designPath()));
    expectErr(err, false, ipc::KvErrType::UNSPECIFIED, lifecycleNoDesign);
    handler->setCodeGenOverride(err, "/tmp");
    expectErr(err, false, ipc::KvErrType::UNSPECIFIED,
              "Cannot set code gen override; no design file is open");
    handler->setCodeGenOverride(err, "");
    expectErr(err, false, ipc::KvErrType::UNSPECIFIED,
              "Cannot set code gen override; no design file is open");
    handler->ping();
}

// The embedded tool version 1.0.0 has no build part: -1.
TEST_F(BackendLifecycle, getVersionNeedsNoDesign)
{
    backend.world.toolVersion = orvo::config_toolkit::readToolVersionInfo();
    ipc::KvVersion version;
    handler->getVersion(version);
    EXPECT_EQ(version.majorVersion, 1);
    EXPECT_EQ(version.minorVersion, 0);
    EXPECT_EQ(version.patchVersion, 0);
    EXPECT_EQ(version.buildVersion, -1);
    EXPECT_FALSE(version.__isset.majorVersion);
}

} // namespace
