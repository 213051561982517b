#include "config_toolkit/hw_codegen/KvCodeGen.h"
#include "config_toolkit/KvGeneratorUtils.h"

#include "common/KvTestUtil.h"
#include "config_toolkit/config_hw/KvDesignManagerGenerateWorld.h"

#include "config_toolkit/config_hw/KvDeviceDesign.h"
#include "config_toolkit/xml_utils/KvXmlPatternsLeaks.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The template reader loads Qt's schema processor, whose cycles are never
// freed.
KV_SUPPRESS_XMLPATTERNS_LEAKS

using namespace orvo::config_toolkit;
using config_hw::codegen::KvCodeGen;

namespace {

struct CodeGenBaseNameCase
{
    const char *fileName;
    const char *baseName;
    const char *includeGuard;
};

class CodeGenBaseNameTest : public ::testing::TestWithParam<CodeGenBaseNameCase>
{
};

// The file name is taken as it is: no case change, no cleaning.
TEST_P(CodeGenBaseNameTest, PrefixesTheCategoryFileNameUnchanged)
{
    devicedb::KvResourceCategory category;
    category.fileName = QString::fromUtf8(GetParam().fileName);
    category.displayName = QStringLiteral("ignored");
    EXPECT_EQ(QString::fromUtf8(GetParam().baseName), KvCodeGen::generatedFileBaseName(category));
}

// A file name may hold blanks, "-" and "."; the include guard made from the
// base name is a C identifier all the same.
TEST_P(CodeGenBaseNameTest, IncludeGuardIsACIdentifier)
{
    devicedb::KvResourceCategory category;
    category.fileName = QString::fromUtf8(GetParam().fileName);
    QString header;
    wrapIncludeGuard(header, KvCodeGen::generatedFileBaseName(category));
    const QString guard = QString::fromUtf8(GetParam().includeGuard);
    EXPECT_TRUE(header.startsWith(QStringLiteral("#if !defined(%1)\n#define %1\n").arg(guard)))
        << header.toStdString();
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("\\A[A-Za-z_][A-Za-z0-9_]*\\z")).match(guard).hasMatch());
}

INSTANTIATE_TEST_SUITE_P(
    Names, CodeGenBaseNameTest,
    ::testing::Values(
        CodeGenBaseNameCase { "pins", "kvcfg_pins", "KVCFG_PINS_H" },
        CodeGenBaseNameCase { "Clock Tree-1.x", "kvcfg_Clock Tree-1.x", "KVCFG_CLOCK_TREE_1_X_H" },
        CodeGenBaseNameCase { "cap-sense.v2", "kvcfg_cap-sense.v2", "KVCFG_CAP_SENSE_V2_H" },
        CodeGenBaseNameCase { "", "kvcfg_", "KVCFG_H" }));

// The real generator as the manager makes it, recording what it was made
// with and what each run was handed.
class RecordingCodeGen : public KvCodeGen
{
public:
    RecordingCodeGen(std::vector<config_hw::KvDeviceDesign *> devices,
                     content::IKvLocalPathUtils *pathUtils, const QDir &outputDir)
        : KvCodeGen(std::vector<config_hw::KvDeviceDesign *>(devices), pathUtils, outputDir),
          devices(std::move(devices)), pathUtils(pathUtils), outputDir(outputDir)
    { }

    KvResultOrError<std::vector<QFileInfo>>
    generate(const config_hw::codegen::KvRoutesByDevice &routes,
             const std::vector<KvDesignNotice> &notices) override
    {
        runs.push_back(notices.size());
        return KvCodeGen::generate(routes, notices);
    }

    std::vector<config_hw::KvDeviceDesign *> devices;
    content::IKvLocalPathUtils *pathUtils;
    QDir outputDir;
    // The number of notices of each run, in call order.
    std::vector<std::size_t> runs;
};

TEST(CodeGenMaker, MakesTheCodeGenerator)
{
    QTemporaryDir tmp;
    const auto made = config_hw::codegen::makeCodeGen({}, nullptr, QDir(tmp.path()));
    EXPECT_TRUE(dynamic_cast<KvCodeGen *>(made.get()));
}

// The manager makes its generator through the services' maker: over its
// device designs in design-file order, with the library's path utilities and
// the directory "GeneratedSource" beside the design file, which moves with
// the file when it is saved elsewhere.
TEST(CodeGenFromManager, MadeOverTheDesignsAndWritingBesideTheDesignFile)
{
    kvtest::GenerateTestWorld world;
    std::vector<RecordingCodeGen *> made;
    world.services.makeCodeGen = [&made](std::vector<config_hw::KvDeviceDesign *> designs,
                                         content::IKvLocalPathUtils *pathUtils,
                                         const QDir &outputDir) {
        auto generator =
            std::make_unique<RecordingCodeGen>(std::move(designs), pathUtils, outputDir);
        made.push_back(generator.get());
        return std::unique_ptr<config_hw::codegen::IKvCodeGen>(std::move(generator));
    };
    auto manager = world.open({ { { "blk[0]", "bjquiet" } }, { { "peri[0]", "bjquiet" } } });
    ASSERT_TRUE(manager);
    auto &designManager = dynamic_cast<config_hw::KvDesignManager &>(*manager);

    ASSERT_EQ(1u, made.size());
    ASSERT_TRUE(made.back());
    EXPECT_EQ(designManager.orderedDeviceDesigns(), made.back()->devices);
    ASSERT_EQ(2u, made.back()->devices.size());
    EXPECT_EQ("SYN-1[0]", made.back()->devices[0]->deviceId());
    EXPECT_EQ("SYN-1[1]", made.back()->devices[1]->deviceId());
    EXPECT_EQ(&world.paths, made.back()->pathUtils);
    EXPECT_EQ(world.root.filePath(QStringLiteral("GeneratedSource")),
              made.back()->outputDir.absolutePath());

    ASSERT_EQ(0, manager->generate(true).code);
    ASSERT_EQ(1u, made.back()->runs.size());

    const QString moved = world.root.filePath(QStringLiteral("elsewhere/moved.orvo"));
    ASSERT_TRUE(world.root.mkpath(QStringLiteral("elsewhere")));
    EXPECT_EQ(0, manager->saveAs(QFileInfo(moved)).code);
    ASSERT_EQ(2u, made.size());
    EXPECT_EQ(world.root.filePath(QStringLiteral("elsewhere/GeneratedSource")),
              made.back()->outputDir.absolutePath());
    EXPECT_TRUE(made.back()->runs.empty());
}

} // namespace
