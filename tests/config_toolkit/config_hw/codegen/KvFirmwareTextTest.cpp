// The firmware text helpers as the code generator uses them for now: the
// preview (the note, or the first include condition that fails, in kind
// order) and the tool commands (conditions, substitution in each entry's
// own context, the first failure keeping what came before), and the
// ordering the generate sequence sorts tool commands by.
#include "KvCodeGenFixtures.h"

#include "config_toolkit/config_hw/codegen/KvFirmwareText.h"
#include "config_toolkit/config_hw/codegen/KvToolCommand.h"

#include "common/KvTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace orvo::config_toolkit;
using config_hw::KvToolCommand;
using config_hw::codegen::collectToolCommands;
using config_hw::codegen::personalityPreviewText;
using kvcodegentest::codeGenTool;
using kvcodegentest::KvCodeGenTestContext;
using personalities::KvPersonalityFirmware;
using personalities::KvPersonalityFirmwareEntry;

const QString firmwareTextNote = QStringLiteral(
    "/* NOTE: This is a preview only. It combines elements of the .c and .h files. */\n\n");

enum FirmwareTextKind { Include, Define, Variable, Function, Instruction, Tool };

// One item of the kind per (kind, include condition), other fields empty.
KvPersonalityFirmware
firmwareTextItems(const std::vector<std::pair<FirmwareTextKind, QString>> &items)
{
    KvPersonalityFirmware firmware;
    for (const auto &item : items) {
        const QString &condition = item.second;
        switch (item.first) {
        case Include:
            firmware.includes.push_back({ {}, condition });
            break;
        case Define:
            firmware.defines.push_back({ {}, condition });
            break;
        case Variable:
            firmware.variables.push_back({ {}, condition });
            break;
        case Function:
            firmware.functions.push_back({ {}, condition });
            break;
        case Instruction:
            firmware.instructions.push_back({ {}, condition });
            break;
        case Tool:
            firmware.tools.push_back({ {}, condition });
            break;
        }
    }
    return firmware;
}

struct FirmwareTextPreviewCase
{
    const char *name;
    std::vector<std::pair<FirmwareTextKind, QString>> items;
    // Empty: the preview is the note.
    QString error;
};

void PrintTo(const FirmwareTextPreviewCase &c, std::ostream *os) { *os << c.name; }

class FirmwareTextPreviewTest : public ::testing::TestWithParam<FirmwareTextPreviewCase>
{
};

TEST_P(FirmwareTextPreviewTest, NoteOrFirstFailingCondition)
{
    KvCodeGenTestContext context;
    context.values = { { "on", "true" }, { "off", "0" } };
    context.errors = { { "bad", "first failure" }, { "worse", "second failure" } };
    const KvResultOrError<QString> preview = personalityPreviewText(
        firmwareTextItems(GetParam().items), { "alias" }, context, "kvcfg_timer");
    if (GetParam().error.isEmpty()) {
        ASSERT_TRUE(preview.hasValue()) << preview.error().message().toStdString();
        EXPECT_EQ(firmwareTextNote, preview.value());
    } else {
        ASSERT_FALSE(preview.hasValue());
        EXPECT_NE(0, preview.error().code);
        EXPECT_EQ(GetParam().error, preview.error().message());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, FirmwareTextPreviewTest,
    ::testing::Values(
        FirmwareTextPreviewCase { "noItems", {}, "" },
        FirmwareTextPreviewCase { "everyKindIncludedOrNot",
                                  { { Include, "true" },
                                    { Define, "false" },
                                    { Variable, "`${on}`" },
                                    { Function, "`${off}`" },
                                    { Instruction, "true" },
                                    { Tool, "true" } },
                                  "" },
        FirmwareTextPreviewCase { "include", { { Include, "`${bad}`" } }, "first failure" },
        FirmwareTextPreviewCase {
            "define", { { Define, "true" }, { Define, "`${bad}`" } }, "first failure" },
        FirmwareTextPreviewCase { "variable", { { Variable, "`${bad}`" } }, "first failure" },
        FirmwareTextPreviewCase { "function", { { Function, "`${bad}`" } }, "first failure" },
        FirmwareTextPreviewCase { "instruction", { { Instruction, "`${bad}`" } }, "first failure" },
        // Kind order decides, not the order the items were added in.
        FirmwareTextPreviewCase { "earlierKindFirst",
                                  { { Instruction, "`${worse}`" }, { Define, "`${bad}`" } },
                                  "first failure" },
        FirmwareTextPreviewCase { "excludedItemStillEvaluated",
                                  { { Define, "false" }, { Define, "`${worse}`" } },
                                  "second failure" },
        FirmwareTextPreviewCase {
            "undefinedName", { { Function, "`${nowhere}`" } }, "Undefined identifier \"nowhere\"" },
        // Tools are started by the generate sequence, never shown in a preview.
        FirmwareTextPreviewCase { "toolConditionNotRead", { { Tool, "`${bad}`" } }, "" }),
    [](const ::testing::TestParamInfo<FirmwareTextPreviewCase> &info) {
        return std::string(info.param.name);
    });

// Two entries with their own contexts: the same mark gives each its own text.
struct FirmwareTextToolFixture
{
    FirmwareTextToolFixture()
    {
        first.values = { { "name", "a0" }, { "dir", "/opt/kit" }, { "on", "true" } };
        second.values = { { "name", "b1" }, { "dir", "/usr/tools" } };
        second.errors = { { "bad", "broken" } };
    }

    KvPersonalityFirmwareEntry entry(KvCodeGenTestContext &context, KvPersonalityFirmware firmware)
    {
        KvPersonalityFirmwareEntry result;
        result.firmware = std::move(firmware);
        result.context = &context;
        return result;
    }

    KvCodeGenTestContext first;
    KvCodeGenTestContext second;
};

TEST(FirmwareTextToolCommands, ConditionsAndSubstitutionPerEntryAppendedInOrder)
{
    FirmwareTextToolFixture f;
    KvPersonalityFirmware a;
    a.tools = { codeGenTool("`${dir}`/gen", { "-n", "`${name}`_x" }),
                codeGenTool("skipped", { "`${bad}`" }, "false"),
                codeGenTool("`${dir}`/cond", {}, "`${on}`") };
    // Items of other kinds yield no command.
    a.defines = { kvcodegentest::codeGenDefine("X", "1") };
    KvPersonalityFirmware b;
    b.tools = { codeGenTool("`${dir}`/gen", { "`${name}`", "gr\u00f6\u00dfe" }) };
    const std::vector<KvPersonalityFirmwareEntry> entries = {
        f.entry(f.first, a), f.entry(f.second, KvPersonalityFirmware()), f.entry(f.second, b)
    };
    std::vector<KvToolCommand> commands = { { "earlier", { "kept" } } };

    const KvError result = collectToolCommands(entries, commands);

    EXPECT_EQ(KvError::success(), result);
    const std::vector<KvToolCommand> expected = {
        { "earlier", { "kept" } },
        { "/opt/kit/gen", { "-n", "a0_x" } },
        { "/opt/kit/cond", {} },
        // Arguments travel as UTF-8.
        { "/usr/tools/gen",
          { "b1",
            "gr\xc3\xb6\xc3\x9f"
            "e" } },
    };
    EXPECT_EQ(expected, commands);
}

struct FirmwareTextToolFailureCase
{
    const char *name;
    personalities::KvConditionalFirmware<personalities::KvPersonalityFwTool> failing;
};

void PrintTo(const FirmwareTextToolFailureCase &c, std::ostream *os) { *os << c.name; }

class FirmwareTextToolFailureTest : public ::testing::TestWithParam<FirmwareTextToolFailureCase>
{
};

TEST_P(FirmwareTextToolFailureTest, FirstFailureEndsTheRunAndKeepsEarlierCommands)
{
    FirmwareTextToolFixture f;
    KvPersonalityFirmware a;
    a.tools = { codeGenTool("one", { "`${name}`" }), codeGenTool("two", {}) };
    KvPersonalityFirmware b;
    b.tools = { codeGenTool("three", {}), GetParam().failing, codeGenTool("never", {}) };
    KvPersonalityFirmware c;
    c.tools = { codeGenTool("after", {}) };
    const std::vector<KvPersonalityFirmwareEntry> entries = { f.entry(f.first, a),
                                                              f.entry(f.second, b),
                                                              f.entry(f.first, c) };
    std::vector<KvToolCommand> commands;

    const KvError result = collectToolCommands(entries, commands);

    EXPECT_NE(0, result.code);
    EXPECT_EQ(QStringLiteral("broken"), result.message());
    // Nothing of the failing item, nothing after it.
    const std::vector<KvToolCommand> expected = { { "one", { "a0" } },
                                                  { "two", {} },
                                                  { "three", {} } };
    EXPECT_EQ(expected, commands);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, FirmwareTextToolFailureTest,
    ::testing::Values(FirmwareTextToolFailureCase { "condition", codeGenTool("x", {}, "`${bad}`") },
                      FirmwareTextToolFailureCase { "program", codeGenTool("`${bad}`", { "a" }) },
                      FirmwareTextToolFailureCase {
                          "laterArgument", codeGenTool("x", { "`${name}`", "`${bad}`" }) }),
    [](const ::testing::TestParamInfo<FirmwareTextToolFailureCase> &info) {
        return std::string(info.param.name);
    });

TEST(FirmwareTextToolCommandOrder, SortsByProgramThenArgumentsAsBytesAndDropsRepeats)
{
    std::vector<KvToolCommand> commands = {
        { "b", { "x" } },
        { "a", { "y" } },
        { "a", { "x", "1" } },
        { "a", { "x" } },
        // 0xc3 sorts after every ASCII byte.
        { "\xc3\xa9", {} },
        { "z", {} },
        { "a", { "x" } },
        { "b", { "x" } },
    };
    std::sort(commands.begin(), commands.end());
    commands.erase(std::unique(commands.begin(), commands.end()), commands.end());

    const std::vector<KvToolCommand> expected = {
        { "a", { "x" } }, { "a", { "x", "1" } }, { "a", { "y" } },
        { "b", { "x" } }, { "z", {} },           { "\xc3\xa9", {} },
    };
    EXPECT_EQ(expected, commands);
    EXPECT_NE((KvToolCommand { "a", { "x" } }), (KvToolCommand { "a", { "x", "" } }));
}

} // namespace
