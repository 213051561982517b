/*
 * Tests code generation through the backend with an SDK written by hand in SetUp: a personality
 * library with one template, device data, version files and a record tool that leaves one marker
 * file per run. One test generates through a whole adapter. The other builds the adapter's
 * services itself in FactoryWorld so that two handlers of one factory can share them, and checks
 * that each keeps its own generated-source directory and override. markers() reads back the
 * arguments of each tool run, and designIn() gives each handler a design copy in its own
 * directory.
 */
#include "KvBackendTestSupport.h"

#include "config/ipc/ConfiguratorBackend.h"
#include "config_toolkit/KvToolVersionInfo.h"
#include "config_toolkit/config_hw/KvDesignManager.h"
#include "config_toolkit/config_hw/eval/KvToolkitServices.h"
#include "config_toolkit/content/KvExplicitLocationPathUtils.h"
#include "config_toolkit/content/KvPersonalityTemplateManager.h"
#include "config_toolkit/devicedb/KvDesignFileContext.h"
#include "config_toolkit/devicedb/KvDeviceCatalogue.h"
#include "config_toolkit/hw_codegen/KvCodeGen.h"
#include "config_toolkit/ipc/KvConfiguratorBackendFactory.h"
#include "config_toolkit/validation/KvDesignDeviceValidator.h"
#include "config_toolkit/validation/KvDesignValidator.h"
#include "config_toolkit/xml_utils/KvXmlSchemaCache.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

namespace ipc = ::orvo::config::ipc;
namespace kv = orvo::config_toolkit;

// The SDK of tests/data/backend_adapter/README.md ("Tools and generation")
// and one copy of the marker design per directory asked for.
class BackendTools : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Removed so that a value set in the shell running the tests cannot change what the
        // adapter accepts.
        env.unset("KV_SUPPORTED_KITS");
        ASSERT_TRUE(tmp.isValid());
        root = QDir(tmp.path());
        // One version file text; %1 is filled for each library below.
        const QString version =
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<version>%1</version>\n");
        const QString personalities = root.filePath("sdk/libraries/personalities-1.4");
        ASSERT_TRUE(QDir().mkpath(personalities + "/kvmark"));
        ASSERT_TRUE(kvtest::writeAll(personalities + "/version.xml", version.arg("1.4").toUtf8()));
        ASSERT_TRUE(kvtest::writeAll(root.filePath("sdk/libraries/version.xml"),
                                     version.arg("3.0.1").toUtf8()));
        ASSERT_TRUE(QFile::copy(kvtest::dataPath("backend_adapter/templates/kvmark.kvpersonality"),
                                personalities + "/kvmark/kvmark.kvpersonality"));
        const QString zuv = root.filePath("sdk/libraries/zuv-1.2/zuv");
        ASSERT_TRUE(kvtest::copyDirectory(kvtest::dataPath("chip_builder/devices"), zuv + "/devices"));
        // Device data comes from the chip builder fixtures, so these tests do not depend on the
        // mini SDK.
        ASSERT_TRUE(kvtest::writeAll(zuv + "/version.xml", version.arg("1.3.0").toUtf8()));
        const QString tool = root.filePath("sdk/tools/record/record_args.sh");
        ASSERT_TRUE(QDir().mkpath(QFileInfo(tool).path()));
        // QFile::copy refuses an existing target, so the fixture must start from an empty
        // temporary directory.
        ASSERT_TRUE(QFile::copy(kvtest::dataPath("design_manager/tools/record_args.sh"), tool));
        // Set here: a checkout need not keep the execute bits.
        ASSERT_TRUE(
            QFile(tool).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    // The marker design in the directory (made), its path.
    std::string designIn(const QString &directory)
    {
        const QDir dir(root.filePath(directory));
        // EXPECT rather than ASSERT, since gtest's ASSERT macros work only in functions returning
        // void. The markers directory is made beforehand, because markers() reads the tool's run
        // files from it. Calling designIn twice for one directory fails the copy, since the design
        // already exists.
        EXPECT_TRUE(QDir().mkpath(dir.filePath("markers")));
        const QString path = dir.filePath("design.orvo");
        EXPECT_TRUE(QFile::copy(kvtest::dataPath("backend_adapter/marker_design.orvo"), path));
        // Made writable by its owner, since QFile::copy keeps the source's permissions and the
        // handler may write beside or into the design.
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        return path.toStdString();
    }

    // The arguments of each run the record tool made in the directory's
    // markers, one entry per run.
    std::vector<QStringList> markers(const QString &directory) const
    {
        std::vector<QStringList> runs;
        const QDir dir(root.filePath(directory + "/markers"));
        // QDir sorts the names by default, so runs come back in name order.
        for (const QString &name : dir.entryList({ "run.*" }, QDir::Files)) {
            QStringList arguments;
            // Each argument ends with a NUL: a file holding "a\0b\0" splits into "a", "b" and "",
            // and the empty last piece is dropped below.
            for (const QByteArray &argument : kvtest::readAll(dir.filePath(name)).split('\0'))
                arguments << QString::fromUtf8(argument);
            arguments.removeLast(); // after the last NUL
            runs.push_back(arguments);
        }
        return runs;
    }

    QString sdk() const { return root.filePath("sdk"); }
    QString generated(const QString &directory) const
    {
        // The default output directory: GeneratedSource beside the design in the directory.
        return root.filePath(directory + "/GeneratedSource");
    }

    kvtest::ScopedEnvironment env;
    QTemporaryDir tmp;
    QDir root;
};

TEST_F(BackendTools, GenerateLeavesTheToolsMarkerAndTheGeneratedFiles)
{
    auto server = kvtest::adapterFor(sdk(), 3);
    ASSERT_TRUE(server);
    ipc::ConfiguratorBackendIf &backend = *server->backend();
    ipc::KvErr result;
    backend.openDesignFile(result, designIn("a"));
    ASSERT_TRUE(result.success) << result.message;
    backend.generateCode(result, true);
    EXPECT_TRUE(result.success) << result.message;
    // One run of the record tool, whose only argument is the design's generated-source directory.
    EXPECT_EQ(markers("a"), (std::vector<QStringList> { { generated("a") } }));
    for (const char *file : { "kvcfg_notices.h", "kvcfg.h", "kvcfg.c" })
        EXPECT_TRUE(QFileInfo::exists(generated("a") + "/" + file)) << file;
}

// The services one adapter builds, by hand, so that two handlers of one
// factory can be had: each of their designs generates into its own
// directory, and the tools each one runs see that directory.
struct FactoryWorld
{
    // Members are built in declaration order, and context, designManagers and backends get the
    // addresses of members declared above them, so the field order must stay as it is.
    explicit FactoryWorld(const QString &sdk)
        : paths(QDir(sdk)), toolVersion(kv::readToolVersionInfo()),
          schemas(kv::KvVersion(1, 4, -1, -1)),
          catalogue(QDir(sdk + "/libraries/zuv-1.2/zuv/devices")),
          context(&paths, &templates, &toolVersion, &catalogue, &schemas),
          designManagers(&services), backends(&context, &designManagers, nullptr, false)
    {
        // Needs paths and context, both built above.
        templates.scanTemplates(paths, context);
        // services is filled here, after designManagers already holds its address, so every field
        // is set before any handler is asked for.
        services.pathUtils = &paths;
        services.templateManager = &templates;
        services.toolVersion = toolVersion;
        services.deviceCatalogue = &catalogue;
        services.personalitySchemas = schemas.hardwarePersonalitySchemas();
        services.makeCodeGen = kv::config_hw::codegen::makeCodeGen;
        services.makeDesignValidator = kv::validation::makeDesignValidator;
        services.makeDeviceValidator = kv::validation::makeDeviceValidator;
    }

    kv::content::KvExplicitLocationPathUtils paths;
    kv::content::KvPersonalityTemplateManager templates;
    kv::KvToolVersionInfo toolVersion;
    kv::xml_utils::KvXmlSchemaCache schemas;
    kv::devicedb::KvDeviceCatalogue catalogue;
    kv::KvDesignFileContext context;
    kv::config_hw::KvToolkitServices services;
    kv::config_hw::KvDesignManagerFactory designManagers;
    kv::ipc::KvConfiguratorBackendFactory backends;
};

TEST_F(BackendTools, TwoHandlersOfOneFactoryKeepTheirOwnGeneratedSourceDirectory)
{
    FactoryWorld world(sdk());
    // Two calls give two handlers that share every service of the world.
    ipc::ConfiguratorBackendIf *first = world.backends.getHandler({});
    ipc::ConfiguratorBackendIf *second = world.backends.getHandler({});
    ipc::KvErr result;
    first->openDesignFile(result, designIn("a"));
    ASSERT_TRUE(result.success) << result.message;
    // Opened second: a manager that wrote its directory into a shared
    // record would redirect the first one's files and tools.
    second->openDesignFile(result, designIn("b"));
    ASSERT_TRUE(result.success) << result.message;

    std::string path;
    // Asked before any generation: the path comes from the handler's own design directory, not
    // from files on disk.
    first->getGeneratedFilePath(path, "kvcfg", "c");
    EXPECT_EQ(QString::fromStdString(path), generated("a") + "/kvcfg.c");
    second->getGeneratedFilePath(path, "kvcfg", "c");
    EXPECT_EQ(QString::fromStdString(path), generated("b") + "/kvcfg.c");

    first->generateCode(result, true);
    EXPECT_TRUE(result.success) << result.message;
    EXPECT_EQ(markers("a"), (std::vector<QStringList> { { generated("a") } }));
    // The second handler's tool never ran, and its directory was never made.
    EXPECT_TRUE(markers("b").empty());
    EXPECT_TRUE(QFileInfo::exists(generated("a") + "/kvcfg.c"));
    EXPECT_FALSE(QFileInfo::exists(generated("b")));

    // An override of the second moves only the second.
    const QString elsewhere = root.filePath("elsewhere");
    // An absolute override; the tool of the second run must see it as its argument.
    second->setCodeGenOverride(result, elsewhere.toStdString());
    EXPECT_TRUE(result.success) << result.message;
    second->generateCode(result, true);
    EXPECT_TRUE(result.success) << result.message;
    EXPECT_EQ(markers("b"), (std::vector<QStringList> { { elsewhere } }));
    first->getGeneratedFilePath(path, "kvcfg", "c");
    // The first handler still answers its own directory after the second one's override.
    EXPECT_EQ(QString::fromStdString(path), generated("a") + "/kvcfg.c");

    // Releasing each handler must remove the lock file of its design.
    world.backends.releaseHandler(first);
    world.backends.releaseHandler(second);
    EXPECT_FALSE(QFileInfo::exists(root.filePath("a/design.orvo.lock")));
    EXPECT_FALSE(QFileInfo::exists(root.filePath("b/design.orvo.lock")));
    // Passed null last, after both real handlers are gone, to check that the factory accepts it.
    world.backends.releaseHandler(nullptr);
}

} // namespace
