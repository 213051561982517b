/*
 * Runs the handler of an adapter over the mini SDK through whole sessions on files in a temporary
 * directory: one design is created, changed, saved, closed and reopened, and an old design is
 * migrated in preview and for real, then saved. The fixture builds the SDK first, then the adapter
 * kept in server, and takes the handler from that adapter, so backend is used only while server
 * lives. Saved files are compared with goldens, and the lock file beside a design is checked to
 * come with creation and go with closing.
 */
#include "KvBackendTestSupport.h"

#include "config/ipc/ConfiguratorBackend.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace ipc = ::orvo::config::ipc;

// Everything through the one handler of an adapter over the mini SDK, on
// files in a temporary directory; each saved file is compared with a golden
// written by hand (tests/data/backend_adapter/README.md).
class BackendEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Removed so that a value set in the shell running the tests cannot change what these
        // tests see.
        env.unset("KV_SUPPORTED_KITS");
        ASSERT_TRUE(tmp.isValid());
        ASSERT_TRUE(kvtest::makeMiniSdk(tmp.filePath(QStringLiteral("sdk"))));
        server = kvtest::adapterFor(tmp.filePath(QStringLiteral("sdk")), 3);
        // A fatal failure in SetUp makes gtest skip the test body, so backend is never used while
        // it is still null.
        ASSERT_TRUE(server);
        backend = server->backend();
    }

    // Streams the handler's message, so a failed call shows its reason in the test output.
    void expectSuccess(const ipc::KvErr &result) { EXPECT_TRUE(result.success) << result.message; }

    kvtest::ScopedEnvironment env;
    QTemporaryDir tmp;
    std::unique_ptr<orvo::config_toolkit::IKvBackendServer> server;
    ipc::ConfiguratorBackendIf *backend = nullptr;
};

TEST_F(BackendEndToEnd, CreateSetSaveCloseReopen)
{
    const std::string path = tmp.filePath(QStringLiteral("new.orvo")).toStdString();
    const QString lockFile = QString::fromStdString(path) + QStringLiteral(".lock");
    ipc::KvErr result;
    backend->createDesignFile(result, { "DEV-KIT", "DEV-TWO" }, path);
    expectSuccess(result);
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(path))) << "written at once";
    EXPECT_TRUE(QFileInfo::exists(lockFile));
    // Creation writes the file, so the fresh design starts unmodified.
    EXPECT_FALSE(backend->isModified());

    backend->setConfiguratorSetting(result, "tuning", "gain", "4", "int");
    expectSuccess(result);
    // A value holding '<' here, and a two-line custom data value below, must come back unchanged
    // after the save and the reopen.
    backend->setConfiguratorSetting(result, "tuning", "mode", "a<b", "string");
    expectSuccess(result);
    backend->setConfiguratorCustomData(result, "tuning", "notes", "first line\nsecond line");
    expectSuccess(result);
    EXPECT_TRUE(backend->isModified());
    backend->saveDesignFile(result, path);
    expectSuccess(result);
    EXPECT_FALSE(backend->isModified());
    // Closing must remove the lock file that creation made.
    backend->closeDesignFile(result);
    expectSuccess(result);
    EXPECT_FALSE(QFileInfo::exists(lockFile));
    EXPECT_PRED_FORMAT2(
        kvtest::sameText, kvtest::readAll(QString::fromStdString(path)),
        kvtest::readAll(kvtest::dataPath(QStringLiteral("backend_adapter/created.golden.orvo"))));

    backend->openDesignFile(result, path);
    expectSuccess(result);
    std::map<std::string, ipc::KvTypedValue> settings;
    backend->getConfiguratorSettings(settings, "tuning");
    // Exactly two, so the reopened file adds no setting of its own.
    ASSERT_EQ(settings.size(), 2u);
    EXPECT_EQ(settings["gain"].value, "4");
    EXPECT_EQ(settings["gain"].type, "int");
    EXPECT_EQ(settings["mode"].value, "a<b");
    EXPECT_EQ(settings["mode"].type, "string");
    std::map<std::string, std::string> data;
    backend->getConfiguratorCustomData(data, "tuning");
    EXPECT_EQ(data,
              (std::map<std::string, std::string> { { "notes", "first line\nsecond line" } }));
    // A design read from disk starts unmodified.
    EXPECT_FALSE(backend->isModified());
    backend->closeDesignFile(result);
    expectSuccess(result);
}

TEST_F(BackendEndToEnd, MigrateThenSave)
{
    const QString file = tmp.filePath(QStringLiteral("design.orvo"));
    ASSERT_TRUE(QFile::copy(kvtest::dataPath(QStringLiteral("migration/v12_design.orvo")), file));
    // Makes the copy writable by its owner, since QFile::copy keeps the source's permissions and
    // the save below must write the file.
    QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray original = kvtest::readAll(file);
    ipc::KvErr result;
    backend->openDesignFile(result, file.toStdString());
    expectSuccess(result);

    // Sorted status numbers, so the order of the report's items does not matter; for example
    // meter, counter and tuner at 0 and gone at 2 give the same vector in any order.
    const auto statuses = [](const ipc::KvPersonalityUpdateReport &report) {
        std::vector<int> all;
        for (const ipc::KvPersonalityUpdateItem &item : report.items)
            all.push_back(int(item.status));
        std::sort(all.begin(), all.end());
        return all;
    };
    ipc::KvPersonalityUpdateReport preview;
    backend->migrateDesign(preview, true);
    // meter, counter and tuner would be updated; sar needs nothing; gone has
    // no description.
    EXPECT_EQ(statuses(preview), (std::vector<int> { 0, 0, 0, 1, 2 }));
    EXPECT_FALSE(backend->isModified());
    backend->saveDesignFile(result, file.toStdString());
    expectSuccess(result);
    // Saving an unchanged design must give back the original bytes, which proves the preview left
    // the design as it was.
    EXPECT_EQ(kvtest::readAll(file), original) << "a preview changed the design";

    ipc::KvPersonalityUpdateReport done;
    backend->migrateDesign(done, false);
    // meter partial (a value defaulted), counter complete, tuner partial (a
    // custom tool to run again), sar and gone as in the preview.
    EXPECT_EQ(statuses(done), (std::vector<int> { 1, 2, 4, 4, 5 }));
    EXPECT_TRUE(backend->isModified());
    backend->saveDesignFile(result, file.toStdString());
    expectSuccess(result);
    backend->closeDesignFile(result);
    EXPECT_PRED_FORMAT2(kvtest::sameText, kvtest::readAll(file),
                        kvtest::readAll(kvtest::dataPath(
                            QStringLiteral("migration/v12_design.migrated.golden.orvo"))));
}

} // namespace
