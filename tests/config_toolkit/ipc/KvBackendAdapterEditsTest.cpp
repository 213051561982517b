// The backend's edit sequence end to end through an adapter's backend():
// an SDK library built at run time from the synthetic devices and the
// templates of tests/data/design_manager/BI, the design of
// tests/data/design_manager/BK/edits beside it.

#include "KvBackendTestSupport.h"

#include "impl/KvBackendEditSequence.h"

#include "config_toolkit/ipc/IKvBackendServer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ipc = orvo::config::ipc;

namespace {

// libraries/ with the mini SDK's version files, the BI templates as the
// personalities and the synthetic device library as the device data;
// tools/ empty.
bool makeSyntheticSdk(const QString &root)
{
    const QDir base(root);
    const QDir data(QStringLiteral(KV_TEST_DATA_DIR));
    const QString sdk = data.filePath("devicesupport/sdk/libraries");
    const QString zuv = base.filePath("libraries/zuv-1.2/zuv");
    const QString personalities = base.filePath("libraries/personalities-1.4");
    return QDir().mkpath(personalities) && QDir().mkpath(base.filePath("tools"))
        && QFile::copy(sdk + "/version.xml", base.filePath("libraries/version.xml"))
        && QFile::copy(sdk + "/personalities-1.4/version.xml", personalities + "/version.xml")
        && kvtest::copyDirectory(data.filePath("design_manager/BI/templates"), personalities + "/bi")
        && kvtest::copyDirectory(data.filePath("chip_builder/devices"), zuv + "/devices")
        && QFile::copy(sdk + "/zuv-1.2/zuv/version.xml", zuv + "/version.xml");
}

TEST(BackendAdapterEdits, EditSequenceThroughBackendSavesTheGolden)
{
    kvtest::ScopedEnvironment env;
    env.unset("KV_SUPPORTED_KITS");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.filePath("sdk");
    ASSERT_TRUE(makeSyntheticSdk(root));
    const QString design = dir.filePath("design.orvo");
    ASSERT_TRUE(QFile::copy(kvtest::dataPath("design_manager/BK/edits/design.orvo"), design));
    ASSERT_TRUE(QFile(design).setPermissions(QFile::ReadOwner | QFile::WriteOwner));

    std::unique_ptr<orvo::config_toolkit::IKvBackendServer> server = kvtest::adapterFor(root, 3);
    ASSERT_NE(server, nullptr);
    ipc::ConfiguratorBackendIf &backend = *server->backend();
    ipc::KvErr opened;
    backend.openDesignFile(opened, design.toStdString());
    ASSERT_TRUE(opened.success) << opened.message;

    ASSERT_NO_FATAL_FAILURE(kvtest::runBackendEditSequence(backend));
    ipc::KvErr saved;
    backend.saveDesignFile(saved, design.toStdString());
    ASSERT_TRUE(saved.success) << saved.message;
    EXPECT_PRED_FORMAT2(
        kvtest::sameText, kvtest::readAll(design),
        kvtest::readAll(kvtest::dataPath("design_manager/BK/golden/edits_adapter.orvo")));
}

} // namespace
