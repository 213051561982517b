#include "KvBackendTestSupport.h"

#include "config/ipc/ConfiguratorBackend.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

namespace ipc = ::orvo::config::ipc;
using orvo::config_toolkit::IKvBackendServer;

// The migration fixture's design in a directory of its own beside a mini
// SDK, opened by adapters of this process and by the helper program.
class BackendLock : public ::testing::Test
{
protected:
    void SetUp() override
    {
        env.unset("KV_SUPPORTED_KITS");
        ASSERT_TRUE(tmp.isValid());
        sdk = tmp.filePath(QStringLiteral("sdk"));
        ASSERT_TRUE(kvtest::makeMiniSdk(sdk));
        design = tmp.filePath(QStringLiteral("design.orvo"));
        ASSERT_TRUE(
            QFile::copy(kvtest::dataPath(QStringLiteral("migration/v12_design.orvo")), design));
        QFile(design).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        lockFile = design + QStringLiteral(".lock");
    }

    std::unique_ptr<IKvBackendServer> adapter() { return kvtest::adapterFor(sdk, 3); }

    static ipc::KvErr open(IKvBackendServer &server, const QString &path)
    {
        ipc::KvErr result;
        server.backend()->openDesignFile(result, path.toStdString());
        return result;
    }

    std::string lockedMessage() const
    {
        return ("A lock file exists on disk for this file indicating that the file is locked "
                "by another application. The file can only be loaded into one application at "
                "a time.\nLock file: "
                + lockFile)
            .toStdString();
    }

    void expectLocked(const ipc::KvErr &result) const
    {
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.type, ipc::KvErrType::FILE_LOCKED);
        EXPECT_EQ(result.message, lockedMessage());
    }

    kvtest::ScopedEnvironment env;
    QTemporaryDir tmp;
    QString sdk;
    QString design;
    QString lockFile;
};

TEST_F(BackendLock, SecondAdapterIsRefusedUntilTheFirstIsDestroyed)
{
    auto first = adapter();
    auto second = adapter();
    ASSERT_TRUE(first && second);
    const ipc::KvErr opened = open(*first, design);
    ASSERT_TRUE(opened.success) << opened.message;
    EXPECT_TRUE(QFileInfo::exists(lockFile));

    expectLocked(open(*second, design));
    EXPECT_TRUE(QFileInfo::exists(lockFile)) << "the refused open took the holder's lock away";

    // Dropped with the design open: the handler goes before the services
    // it borrows (the sanitizers watch), and the lock file goes with it.
    first.reset();
    EXPECT_FALSE(QFileInfo::exists(lockFile));
    const ipc::KvErr reopened = open(*second, design);
    EXPECT_TRUE(reopened.success) << reopened.message;
    EXPECT_EQ(reopened.type, ipc::KvErrType::INVALID_DESIGN_FILE);
    second.reset();
    EXPECT_FALSE(QFileInfo::exists(lockFile));
}

// An adapter made for listing a library's devices hands noLockFile to its
// handler: designs open read-only and take no lock file.
TEST_F(BackendLock, NoLockFileAdapterOpensReadOnly)
{
    auto server = kvtest::adapterFor(sdk, 3, QString(), true);
    ASSERT_TRUE(server);
    const ipc::KvErr opened = open(*server, design);
    ASSERT_TRUE(opened.success) << opened.message;
    EXPECT_FALSE(QFileInfo::exists(lockFile));
    ipc::KvErr saved;
    server->backend()->saveDesignFile(saved, design.toStdString());
    EXPECT_FALSE(saved.success);
    EXPECT_EQ(saved.message,
              ("File " + design + " was opened read-only and cannot be saved").toStdString());
}

// The helper program holds the design through a backend of its own, waiting
// or generating; another process is refused while it lives. Killed (no
// chance to remove its lock file), it leaves the file behind, and since its
// process is gone the next open takes the lock over.
class BackendLockAcrossProcesses : public BackendLock,
                                   public ::testing::WithParamInterface<const char *>
{
protected:
    void TearDown() override
    {
        if (helper.state() != QProcess::NotRunning) {
            helper.kill();
            helper.waitForFinished();
        }
    }

    // The helper's first line that starts with the prefix (empty when it
    // ends or says nothing for a minute).
    QByteArray helperLine(const QByteArray &prefix)
    {
        for (;;) {
            while (helper.canReadLine()) {
                const QByteArray line = helper.readLine().trimmed();
                if (line.startsWith(prefix))
                    return line;
            }
            if (!helper.waitForReadyRead(60000))
                return QByteArray();
        }
    }

    QProcess helper;
};

TEST_P(BackendLockAcrossProcesses, LockHeldByTheHelperThenFreedByItsDeath)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("KV_SUPPORTED_KITS"));
    helper.setProcessEnvironment(environment);
    helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    helper.start(QStringLiteral(KV_BACKEND_HELPER),
                 { sdk, design, QString::fromLatin1(GetParam()) });
    ASSERT_TRUE(helper.waitForStarted());
    const QByteArray opened = helperLine("opened");
    ASSERT_TRUE(opened.startsWith("opened 1 ")) << opened.toStdString();
    if (QByteArray(GetParam()) == "generate") {
        // Killed while generating again.
        ASSERT_TRUE(helperLine("generated").startsWith("generated "));
    }
    ASSERT_TRUE(QFileInfo::exists(lockFile));

    auto server = adapter();
    ASSERT_TRUE(server);
    expectLocked(open(*server, design));
    EXPECT_TRUE(QFileInfo::exists(lockFile));

    helper.kill();
    ASSERT_TRUE(helper.waitForFinished());
    EXPECT_TRUE(QFileInfo::exists(lockFile)) << "a killed process cannot remove its lock file";

    const ipc::KvErr reopened = open(*server, design);
    EXPECT_TRUE(reopened.success) << reopened.message;
    EXPECT_TRUE(QFileInfo::exists(lockFile));
    ipc::KvErr closed;
    server->backend()->closeDesignFile(closed);
    EXPECT_TRUE(closed.success);
    EXPECT_FALSE(QFileInfo::exists(lockFile));
}

INSTANTIATE_TEST_SUITE_P(Modes, BackendLockAcrossProcesses, ::testing::Values("wait", "generate"));

} // namespace
