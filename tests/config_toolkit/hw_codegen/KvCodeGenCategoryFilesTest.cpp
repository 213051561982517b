// One group's pair: library requirements merged over its personalities and
// the reset that a personality evaluator's markedDirty spreads to every
// device.

#include "KvCodeGenTestWorld.h"

#include "config_toolkit/config_hw/KvDeviceDesign.h"
#include "config_toolkit/hw_codegen/KvCodeGen.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace orvo::config_toolkit;
using config_hw::codegen::KvCodeGen;

namespace {

// One SYN6-CGA device with the two templates on blk[0] and blk[0].sub[0],
// both in the group "blocks".
QByteArray categoryFilesDesign(const char *first, const char *second)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<Design version=\"12\" xmlns=\"http://orvo.example/xsd/kvdesignfile_v3\">\n"
                      "    <ToolInfo version=\"2.1.0\"/>\n    <Devices>\n"
                      "        <Device mpn=\"SYN6-CGA\">\n            <BlockConfig>\n"
                      "                <Block location=\"blk[0]\">\n"
                      "                    <Alias value=\"ONE\"/>\n"
                      "                    <Personality template=\"")
        + first
        + "\" version=\"1.0\"/>\n                </Block>\n"
          "                <Block location=\"blk[0].sub[0]\">\n"
          "                    <Alias value=\"TWO\"/>\n"
          "                    <Personality template=\""
        + second
        + "\" version=\"1.0\"/>\n                </Block>\n"
          "            </BlockConfig>\n            <Netlist/>\n"
          "        </Device>\n    </Devices>\n    <Libraries/>\n</Design>\n";
}

struct RequirementCase
{
    const char *first;
    const char *second;
};

class CodeGenRequirements : public ::testing::TestWithParam<RequirementCase>
{
};

// my-lib 1.2 (cgfull) and 1.3 (cgsub) merge to 1.3 whichever comes first;
// core, which only cgfull requires, is kept beside it.
TEST_P(CodeGenRequirements, TheHighestMinimumOfEachLibraryWins)
{
    kvtest::KvCodeGenTestWorld world;
    ASSERT_TRUE(kvtest::writeAll(world.root.filePath(QStringLiteral("two.orvo")),
                                 categoryFilesDesign(GetParam().first, GetParam().second)));
    auto manager = world.open(QStringLiteral("two.orvo"));
    ASSERT_TRUE(manager);
    KvCodeGen codeGen(manager->orderedDeviceDesigns(), &world.paths, world.output());

    ASSERT_EQ(0, codeGen.generate({}, {}).error().code);

    const QByteArray header =
        kvtest::readAll(world.output().filePath(QStringLiteral("kvcfg_blocks.h")));
    EXPECT_TRUE(header.contains("\n\n#define CORE_REQUIRED_MAJOR 2\n"
                                "#define CORE_REQUIRED_MINOR 3\n"
                                "#define CORE_REQUIRED_BUILD 7\n"
                                "#define MY_LIB_REQUIRED_MAJOR 1\n"
                                "#define MY_LIB_REQUIRED_MINOR 3\n"
                                "#include \"kvcfg_notices.h\"\n"))
        << header.constData();
}

INSTANTIATE_TEST_SUITE_P(Orders, CodeGenRequirements,
                         ::testing::Values(RequirementCase { "cgfull", "cgsub" },
                                           RequirementCase { "cgsub", "cgfull" }));

// The first device's evaluator going dirty drops the cached previews of
// the second device's personality code generator too. The manager makes no
// code generator here and its own spreading of markedDirty is cut, so only
// the generator under test connects the devices.
TEST(CodeGenReset, AnyDevicesMarkedDirtyResetsEveryDevicesCodeGenerator)
{
    kvtest::KvCodeGenTestWorld world;
    world.services.makeCodeGen = nullptr;
    auto manager = world.open();
    ASSERT_TRUE(manager);
    const std::vector<config_hw::KvDeviceDesign *> designs = manager->orderedDeviceDesigns();
    ASSERT_EQ(2u, designs.size());
    for (config_hw::KvDeviceDesign *design : designs)
        QObject::disconnect(&design->evaluator(), nullptr, manager.get(), nullptr);
    config_hw::KvDeviceDesign &second = *designs[1];
    const personalities::KvPersonality *timer =
        second.evaluator().personalityAt(QStringLiteral("peri[0]"));
    ASSERT_TRUE(timer);
    auto preview = [&](const char *baseName) {
        const KvResultOrError<QString> text =
            second.codeGenerator().previewCode({}, timer, QString::fromLatin1(baseName));
        return text.hasValue() ? text.value() : text.error().message();
    };

    KvCodeGen codeGen(std::vector<config_hw::KvDeviceDesign *>(designs), &world.paths,
                      world.output());
    ASSERT_TRUE(preview("kvcfg_first").contains(QStringLiteral("init_kvcfg_first")));
    // Cached: the base name of a later request is not looked at.
    ASSERT_TRUE(preview("kvcfg_second").contains(QStringLiteral("init_kvcfg_first")));

    designs[0]->evaluator().markDirty();

    EXPECT_TRUE(preview("kvcfg_second").contains(QStringLiteral("init_kvcfg_second")));
}

} // namespace
