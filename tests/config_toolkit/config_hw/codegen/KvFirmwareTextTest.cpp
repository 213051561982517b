// The firmware text helpers: the required-version macros, the complete
// header and source of one generated pair (section order, wrapping, the
// init function and its registration, failures), the code preview, and the
// tool commands with the ordering the generate sequence sorts them by.
#include "KvCodeGenFixtures.h"

#include "config_toolkit/KvGeneratorUtils.h"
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
using config_hw::codegen::KvLibraryRequirements;
using config_hw::codegen::personalityPreviewText;
using config_hw::codegen::requiredVersionMacros;
using config_hw::codegen::writePersonalitySources;
using kvcodegentest::codeGenTool;
using kvcodegentest::KvCodeGenTestContext;
using personalities::KvPersonalityFirmware;
using personalities::KvPersonalityFirmwareEntry;
using personalities::KvPersonalityFwDefine;
using personalities::KvPersonalityFwFunction;
using personalities::KvPersonalityFwInclude;
using personalities::KvPersonalityFwInstruction;
using personalities::KvPersonalityFwVariable;

// Every preview starts with exactly this note and its blank line. A firmware with no items gives
// only this note plus one more line break.
const QString firmwareTextNote = QStringLiteral(
    "/* NOTE: This is a preview only. It combines elements of the .c and .h files. */\n\n");

// Whole texts compared line by line (actual first).
::testing::AssertionResult firmwareTextSame(const char *actualExpression,
                                            const char *expectedExpression, const QString &actual,
                                            const QString &expected)
{
    // Both texts go to kvtest::sameText as UTF-8, so a mismatch is reported line by line. The
    // signature takes the two expression strings first so that EXPECT_PRED_FORMAT2 can call it.
    return kvtest::sameText(actualExpression, expectedExpression, actual.toUtf8(),
                            expected.toUtf8());
}

// One row of the macro table: a name for reporting, the library requirements handed in, and the
// exact macro text expected back.
struct MacroCase
{
    const char *name;
    KvLibraryRequirements requirements;
    QString macros;
};

// Lets gtest print a failing case by its name instead of dumping the bytes of its members.
void PrintTo(const MacroCase &c, std::ostream *os) { *os << c.name; }

class FirmwareTextMacros : public ::testing::TestWithParam<MacroCase>
{
};

// Worked example from the threeLines row: KvVersion(2, 3, 0, 7) gives MAJOR 2, MINOR 3 and BUILD
// 7. There is no PATCH line because that part is 0, and the -1 parts in other rows give no line
// either.
TEST_P(FirmwareTextMacros, OneLinePerVersionPartAboveZeroPerLibraryInKeyOrder)
{
    // The assertion prints the error message and stops before value() is read from a failed
    // result.
    const KvResultOrError<QString> macros = requiredVersionMacros(GetParam().requirements);
    ASSERT_TRUE(macros.hasValue()) << macros.error().message().toStdString();
    EXPECT_EQ(GetParam().macros, macros.value());
}

// In idsMeetingMerge the keys sort as "MY_LIB", "alpha", "my-lib", "my.lib", "zed", and the three
// MY_LIB spellings merge at the first place. Version 2.0.1 beats 1.4 and 1.9, so the output has
// MAJOR 2 and PATCH 1 but no MINOR line because that part is 0. The name lambda makes each row
// report under its own name.
INSTANTIATE_TEST_SUITE_P(
    Requirements, FirmwareTextMacros,
    ::testing::Values(
        MacroCase { "none", {}, "" },
        // The patch is 0: no PATCH line.
        MacroCase { "threeLines",
                    { { "foo", KvVersion(2, 3, 0, 7) } },
                    "#define FOO_REQUIRED_MAJOR 2\n#define FOO_REQUIRED_MINOR 3\n"
                    "#define FOO_REQUIRED_BUILD 7\n" },
        MacroCase {
            "majorOnly", { { "foo", KvVersion(1, 0, -1, -1) } }, "#define FOO_REQUIRED_MAJOR 1\n" },
        MacroCase { "patchWithoutMinor",
                    { { "foo", KvVersion(1, 0, 5, -1) } },
                    "#define FOO_REQUIRED_MAJOR 1\n#define FOO_REQUIRED_PATCH 5\n" },
        // Upper case sorts before lower case.
        MacroCase { "upperCaseKeyFirst",
                    { { "b", KvVersion(1, 0, -1, -1) }, { "A", KvVersion(3, 1, -1, -1) } },
                    "#define A_REQUIRED_MAJOR 3\n#define A_REQUIRED_MINOR 1\n"
                    "#define B_REQUIRED_MAJOR 1\n" },
        // Ids that are no C identifiers name their macros by one.
        MacroCase { "idMadeIdentifier",
                    { { "my-lib", KvVersion(1, 2, -1, -1) } },
                    "#define MY_LIB_REQUIRED_MAJOR 1\n#define MY_LIB_REQUIRED_MINOR 2\n" },
        // Ids that meet on one prefix merge, the highest version winning, at
        // the place of the first of them.
        MacroCase { "idsMeetingMerge",
                    { { "MY_LIB", KvVersion(1, 4, -1, -1) },
                      { "my-lib", KvVersion(2, 0, 1, -1) },
                      { "my.lib", KvVersion(1, 9, -1, -1) },
                      { "alpha", KvVersion(1, 0, -1, -1) },
                      { "zed", KvVersion(3, 0, -1, -1) } },
                    "#define MY_LIB_REQUIRED_MAJOR 2\n#define MY_LIB_REQUIRED_PATCH 1\n"
                    "#define ALPHA_REQUIRED_MAJOR 1\n#define ZED_REQUIRED_MAJOR 3\n" }),
    [](const ::testing::TestParamInfo<MacroCase> &info) { return std::string(info.param.name); });

// Two blocks as the category files hand them over: LED1 with its alias
// LED2, and a timer without aliases, each in its own context.
struct FirmwareTextSources
{
    // The led context fills `${INST_NAME}` with LED1 and `${rate}` with 4. The timer context maps
    // the key "bad" to an error, so any text in a timer item that uses `${bad}` fails with "timer
    // failure".
    FirmwareTextSources()
    {
        led.values = { { "INST_NAME", "LED1" }, { "rate", "4" } };
        timer.values = { { "INST_NAME", "TMR0" } };
        // Only the timer context knows "bad"; the led block has no failing key, which is how the
        // failure tests choose which block breaks.
        timer.errors = { { "bad", "timer failure" } };
        info.toolName = "Configurator";
        info.toolVersion = "2.0";

        // fw_led.h is also included by the timer block, yet the expected header lists it once, so
        // includes from different blocks collapse.
        ledFirmware.includes = { { KvPersonalityFwInclude { "", "false", "fw_led.h" }, "true" } };
        // The first define lands in the header and gets one extra line per alias (LED2_ENABLED
        // defined as LED1_ENABLED). The second lands in the source, with `${rate}` filled as 4.
        ledFirmware.defines = {
            { KvPersonalityFwDefine { "", "true", "`${INST_NAME}`_ENABLED", "1U", "true", "false" },
              "true" },
            { KvPersonalityFwDefine { "", "false", "FW_LED_RATE", "`${rate}`", "false", "false" },
              "true" },
        };
        // This variable appears twice: as an extern declaration in the header and as a definition
        // with value 50 in the source.
        ledFirmware.variables = { { KvPersonalityFwVariable { "",
                                                              "false",
                                                              "`${INST_NAME}`_duty",
                                                              "uint8_t",
                                                              "50",
                                                              {},
                                                              "false",
                                                              "false",
                                                              "true" },
                                    "true" } };
        // The %1 in the signature takes the substituted name, giving "void LED1_start(void)". The
        // prototype goes to the header and the signature plus the braced body go to the source.
        ledFirmware.functions = { { KvPersonalityFwFunction { "", "false", "`${INST_NAME}`_start",
                                                              "void %1(void)", "\tFw_Led_Start();",
                                                              "true" },
                                    "true" } };
        // Each included instruction becomes one tab-indented line of the single init function,
        // after substitution.
        ledFirmware.instructions = {
            { KvPersonalityFwInstruction { "", "false", "`${INST_NAME}`_start();" }, "true" }
        };

        timerFirmware.includes = { { KvPersonalityFwInclude { "", "false", "fw_led.h" }, "true" },
                                   { KvPersonalityFwInclude { "", "false", "fw_timer.h" },
                                     "true" } };
        // Unlike the led variable, whose last flag is "true", this one is written as static in the
        // source and never appears in the header.
        timerFirmware.variables = {
            { KvPersonalityFwVariable {
                  "", "false", "fw_ticks", "uint32_t", "0", {}, "false", "false", "false" },
              "true" }
        };
        timerFirmware.instructions = {
            { KvPersonalityFwInstruction { "", "false", "fw_ticks = 0U;" }, "true" }
        };
    }

    // The led entry carries the aliases LED1 and LED2; the timer entry has none. Each entry holds
    // its context by address, so the fixture must outlive the returned vector. Call blocks() only
    // after any edits to the firmware members.
    std::vector<KvPersonalityFirmwareEntry> blocks()
    {
        return { { ledFirmware, &led, { "LED1", "LED2" } }, { timerFirmware, &timer, {} } };
    }

    // "kvcfg_leds" is the base for the file names, the include guard and init_kvcfg_leds. The
    // lambda records every init-function name the writer registers. The header and source strings
    // receive the written text.
    KvError write(const std::vector<KvPersonalityFirmwareEntry> &entries,
                  const KvLibraryRequirements &requirements)
    {
        return writePersonalitySources(
            entries, requirements, "kvcfg_leds", "LED drivers",
            [this](const QString &name) { registered << name; }, header, source, info);
    }

    // Builds the same license banner the writer puts at the top of each file, from the same
    // description and info, so the expected texts need not spell it out.
    QString banner(const QString &fileName) const
    {
        QString text;
        licenseHeader(text, fileName, "LED drivers", info);
        return text;
    }

    KvCodeGenTestContext led;
    KvCodeGenTestContext timer;
    KvPersonalityFirmware ledFirmware;
    KvPersonalityFirmware timerFirmware;
    KvGeneratorInfo info;
    QStringList registered;
    QString header;
    QString source;
};

// Both blocks contribute instructions, yet only one init function, named after the base name, is
// declared, defined and registered.
TEST(FirmwareTextSources, SectionsInKindOrderWrappedAndInitFunctionRegistered)
{
    FirmwareTextSources f;

    // The single requirement yields the three macro lines that sit between the guard and the
    // includes.
    const KvError result = f.write(f.blocks(), { { "fw_led", KvVersion(2, 3, 0, 7) } });

    ASSERT_EQ(KvError::success(), result) << result.message().toStdString();
    EXPECT_EQ(QStringList { "init_kvcfg_leds" }, f.registered);
    // Header order: guard, required-version macros, the notices include, the merged includes, then
    // the C++ linkage block holding header defines, externs, prototypes and the init prototype.
    EXPECT_PRED_FORMAT2(firmwareTextSame, f.header,
                        f.banner("kvcfg_leds.h")
                            + "#if !defined(KVCFG_LEDS_H)\n#define KVCFG_LEDS_H\n\n"
                              "#define FW_LED_REQUIRED_MAJOR 2\n"
                              "#define FW_LED_REQUIRED_MINOR 3\n"
                              "#define FW_LED_REQUIRED_BUILD 7\n"
                              "#include \"kvcfg_notices.h\"\n"
                              "#include \"fw_led.h\"\n"
                              "#include \"fw_timer.h\"\n"
                              "\n"
                              "#if defined(__cplusplus)\nextern \"C\" {\n#endif\n\n"
                              "#define LED1_ENABLED 1U\n"
                              "#define LED2_ENABLED LED1_ENABLED\n"
                              "\n"
                              "extern uint8_t LED1_duty;\n"
                              "\n"
                              "void LED1_start(void);\n"
                              "\n"
                              "void init_kvcfg_leds(void);\n"
                              "\n#if defined(__cplusplus)\n}\n#endif\n\n"
                              "\n#endif /* KVCFG_LEDS_H */\n");
    // Source order: its own header include, source-side defines, variables, function bodies, then
    // the init function. In the init body the blocks' instructions are separated by a blank line.
    EXPECT_PRED_FORMAT2(firmwareTextSame, f.source,
                        f.banner("kvcfg_leds.c")
                            + "#include \"kvcfg_leds.h\"\n"
                              "\n"
                              "#define FW_LED_RATE 4\n"
                              "\n"
                              "uint8_t LED1_duty = 50;\n"
                              "static uint32_t fw_ticks = 0;\n"
                              "\n"
                              "void LED1_start(void)\n{\n\tFw_Led_Start();\n}\n"
                              "\n"
                              "\nvoid init_kvcfg_leds(void)\n{\n"
                              "\tLED1_start();\n"
                              "\n"
                              "\tfw_ticks = 0U;\n"
                              "}\n");
}

// Items all excluded, no requirements: the frame alone, the notices include
// right after the guard's blank line; no init function is registered.
TEST(FirmwareTextSources, EveryItemExcludedGivesTheFrameOnly)
{
    FirmwareTextSources f;
    // Edits go through pointers so they reach the fixture's members, from which blocks() builds
    // its entries afterwards.
    for (KvPersonalityFirmware *firmware : { &f.ledFirmware, &f.timerFirmware }) {
        for (auto &item : firmware->includes)
            item.include = "false";
        for (auto &item : firmware->defines)
            item.include = "false";
        for (auto &item : firmware->variables)
            item.include = "false";
        for (auto &item : firmware->functions)
            item.include = "false";
        for (auto &item : firmware->instructions)
            item.include = "false";
    }

    // With no requirements no macro lines appear, so the notices include follows the guard's blank
    // line directly.
    const KvError result = f.write(f.blocks(), {});

    ASSERT_EQ(KvError::success(), result) << result.message().toStdString();
    // No instruction survives, so no init function exists to register.
    EXPECT_TRUE(f.registered.isEmpty());
    EXPECT_PRED_FORMAT2(firmwareTextSame, f.header,
                        f.banner("kvcfg_leds.h")
                            + "#if !defined(KVCFG_LEDS_H)\n#define KVCFG_LEDS_H\n\n"
                              "#include \"kvcfg_notices.h\"\n"
                              "#if defined(__cplusplus)\nextern \"C\" {\n#endif\n\n"
                              "\n#if defined(__cplusplus)\n}\n#endif\n\n"
                              "\n#endif /* KVCFG_LEDS_H */\n");
    // With nothing included, the source is only the banner, its own header include and one blank
    // line.
    EXPECT_PRED_FORMAT2(firmwareTextSame, f.source,
                        f.banner("kvcfg_leds.c") + "#include \"kvcfg_leds.h\"\n\n");
}

// A failing instruction of a later block: the body the earlier block gave
// is already written and registered when the failure comes back.
TEST(FirmwareTextSources, InstructionFailureComesBackAfterTheInitFunctionIsRegistered)
{
    FirmwareTextSources f;
    // The added instruction comes after fw_ticks = 0U, so every earlier instruction of both blocks
    // is already in the init body when `${bad}` fails.
    f.timerFirmware.instructions.push_back(
        { KvPersonalityFwInstruction { "", "false", "`${bad}`" }, "true" });

    const KvError result = f.write(f.blocks(), {});

    // The failure surfaces as a nonzero code whose message is the error text the timer context
    // maps to "bad".
    EXPECT_NE(0, result.code);
    EXPECT_EQ(QString("timer failure"), result.message());
    EXPECT_EQ(QStringList { "init_kvcfg_leds" }, f.registered);
    // The header ends at the init prototype: the linkage block's closing and the guard's #endif
    // are never written after this failure.
    EXPECT_TRUE(f.header.endsWith("void init_kvcfg_leds(void);\n")) << f.header.toStdString();
    // The source ends with the complete init function, closing brace included, although the later
    // instruction failed.
    EXPECT_TRUE(f.source.endsWith("\nvoid init_kvcfg_leds(void)\n{\n\tLED1_start();\n\n"
                                  "\tfw_ticks = 0U;\n}\n"))
        << f.source.toStdString();
}

// Failures before the instructions end the operation at once: no init
// function is written or registered, no frame is added.
TEST(FirmwareTextSources, EarlierFailuresEndAtOnce)
{
    // Each case puts `${bad}` into a different kind of timer item that is handled before the
    // instructions: an include condition, a define value, a variable value and a function body.
    const std::vector<std::pair<const char *, std::function<void(FirmwareTextSources &)>>> cases = {
        { "include",
          [](FirmwareTextSources &f) { f.timerFirmware.includes[1].include = "`${bad}`"; } },
        { "define",
          [](FirmwareTextSources &f) {
              f.timerFirmware.defines.push_back(
                  { KvPersonalityFwDefine { "", "false", "X", "`${bad}`", "true", "false" },
                    "true" });
          } },
        { "variable",
          [](FirmwareTextSources &f) { f.timerFirmware.variables[0].item.value = "`${bad}`"; } },
        { "function",
          [](FirmwareTextSources &f) {
              f.timerFirmware.functions.push_back(
                  { KvPersonalityFwFunction { "", "false", "", "void f(void)", "`${bad}`", "true" },
                    "true" });
          } },
    };
    for (const auto &c : cases) {
        // A fresh fixture per case keeps one case's edit from leaking into the next.
        FirmwareTextSources f;
        c.second(f);
        const KvError result = f.write(f.blocks(), {});
        EXPECT_EQ(QString("timer failure"), result.message()) << c.first;
        EXPECT_TRUE(f.registered.isEmpty()) << c.first;
        EXPECT_FALSE(f.header.contains("init_kvcfg_leds")) << c.first;
        EXPECT_FALSE(f.source.contains("init_kvcfg_leds")) << c.first;
        // The guard name is missing too, showing that not even the header frame was written.
        EXPECT_FALSE(f.header.contains("KVCFG_LEDS_H")) << c.first;
    }
}

TEST(FirmwareTextPreview, DefinitionsOfOnePersonalityUnderTheNote)
{
    FirmwareTextSources f;

    // The preview is built from one firmware, its aliases, its context and the base name, with no
    // requirements and no other blocks.
    const KvResultOrError<QString> preview =
        personalityPreviewText(f.ledFirmware, { "LED1", "LED2" }, f.led, "kvcfg_leds");

    ASSERT_TRUE(preview.hasValue()) << preview.error().message().toStdString();
    // Unlike the generated pair, header-side and source-side defines sit together after the
    // includes. There is no guard, macro lines or notices include, the variable has no extern, and
    // the init function holds only this personality's instruction.
    EXPECT_PRED_FORMAT2(firmwareTextSame, preview.value(),
                        firmwareTextNote
                            + "#include \"fw_led.h\"\n"
                              "\n"
                              "#define LED1_ENABLED 1U\n"
                              "#define LED2_ENABLED LED1_ENABLED\n"
                              "#define FW_LED_RATE 4\n"
                              "\n"
                              "uint8_t LED1_duty = 50;\n"
                              "\n"
                              "void LED1_start(void)\n{\n\tFw_Led_Start();\n}\n"
                              "\nvoid init_kvcfg_leds(void)\n{\n\tLED1_start();\n}\n");
}

TEST(FirmwareTextPreview, WithoutItemsIsTheNoteAndOneLineBreak)
{
    KvCodeGenTestContext context;
    const KvResultOrError<QString> preview =
        personalityPreviewText(KvPersonalityFirmware(), {}, context, "kvcfg_leds");
    ASSERT_TRUE(preview.hasValue());
    EXPECT_EQ(firmwareTextNote + "\n", preview.value());
}

// The first failure, in kind order, and no text; tools are started by the
// generate sequence, never shown in a preview.
TEST(FirmwareTextPreview, FirstFailureInKindOrderAndNoText)
{
    // Each case breaks a different kind of item in the led firmware. The last case breaks two, to
    // show which failure is reported.
    const std::vector<std::pair<const char *, std::function<void(KvPersonalityFirmware &)>>>
        cases = {
            { "include",
              [](KvPersonalityFirmware &firmware) { firmware.includes[0].include = "`${bad}`"; } },
            { "define",
              [](KvPersonalityFirmware &firmware) {
                  // defines[1] is the FW_LED_RATE define, so this case breaks a source-side
                  // define.
                  firmware.defines[1].item.value = "`${bad}`";
              } },
            { "variable",
              [](KvPersonalityFirmware &firmware) {
                  firmware.variables[0].item.name = "`${bad}`";
              } },
            { "function",
              [](KvPersonalityFirmware &firmware) {
                  firmware.functions[0].item.body = "`${bad}`";
              } },
            { "instruction",
              [](KvPersonalityFirmware &firmware) {
                  firmware.instructions[0].item.guard = "`${bad}`";
              } },
            { "earlierKindFirst",
              [](KvPersonalityFirmware &firmware) {
                  // The instruction's condition would fail with "second failure". The reported
                  // "first failure" shows that defines are handled before instructions even when
                  // an instruction also fails.
                  firmware.instructions[0].include = "`${worse}`";
                  firmware.defines[0].include = "`${bad}`";
              } },
        };
    for (const auto &c : cases) {
        FirmwareTextSources f;
        // The led context is given failing keys here, since by default only the timer context has
        // one.
        f.led.errors = { { "bad", "first failure" }, { "worse", "second failure" } };
        c.second(f.ledFirmware);
        const KvResultOrError<QString> preview =
            personalityPreviewText(f.ledFirmware, { "LED2" }, f.led, "kvcfg_leds");
        ASSERT_FALSE(preview.hasValue()) << c.first;
        EXPECT_EQ(QString("first failure"), preview.error().message()) << c.first;
    }
    FirmwareTextSources f;
    // Both the program and the condition of this tool use the failing key, yet the preview still
    // succeeds because tools are not part of it.
    f.ledFirmware.tools = { codeGenTool("`${bad}`", {}, "`${bad}`") };
    f.led.errors = { { "bad", "first failure" } };
    EXPECT_TRUE(personalityPreviewText(f.ledFirmware, {}, f.led, "kvcfg_leds").hasValue());
}

// Two entries with their own contexts: the same mark gives each its own text.
struct FirmwareTextToolFixture
{
    // The first context fills name, dir and on. The second fills name and dir and maps "bad" to
    // the error "broken", so the same marks give different texts depending on the entry's context.
    FirmwareTextToolFixture()
    {
        first.values = { { "name", "a0" }, { "dir", "/opt/kit" }, { "on", "true" } };
        second.values = { { "name", "b1" }, { "dir", "/usr/tools" } };
        second.errors = { { "bad", "broken" } };
    }

    // The entry has no aliases and points at the given context, so several entries can share one
    // context.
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
    // Of these three tools, the first has no condition and yields a command. The second has the
    // condition "false" and yields nothing. The third's condition `${on}` fills as "true" in the
    // first context.
    a.tools = { codeGenTool("`${dir}`/gen", { "-n", "`${name}`_x" }),
                codeGenTool("skipped", { "`${bad}`" }, "false"),
                codeGenTool("`${dir}`/cond", {}, "`${on}`") };
    // Items of other kinds yield no command.
    a.defines = { kvcodegentest::codeGenDefine("X", "1") };
    KvPersonalityFirmware b;
    // Evaluated in the second context, so `${dir}` becomes /usr/tools and `${name}` becomes b1.
    // The non-ASCII argument checks the encoding of the result.
    b.tools = { codeGenTool("`${dir}`/gen", { "`${name}`", "gr\u00f6\u00dfe" }) };
    // The empty firmware in the middle shares the second context and adds no command.
    const std::vector<KvPersonalityFirmwareEntry> entries = {
        f.entry(f.first, a), f.entry(f.second, KvPersonalityFirmware()), f.entry(f.second, b)
    };
    // The pre-filled command shows that commands are appended and existing ones stay.
    std::vector<KvToolCommand> commands = { { "earlier", { "kept" } } };

    const KvError result = collectToolCommands(entries, commands);

    EXPECT_EQ(KvError::success(), result);
    // "-n" passes through unchanged and `${name}`_x becomes a0_x. The second context's commands
    // follow the first's in entry order.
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
    // A tool wrapped with its condition, placed between working tools of the same entry.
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
    // The failing item sits after "three" and before "never"; entry c would succeed in the first
    // context but is never reached.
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

// Worked order: {"a",{"x"}} comes before {"a",{"x","1"}} because a shorter prefix sorts first, and
// both come before {"a",{"y"}}. The bytes 0xc3 0xa9 sort after "z".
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
    // std::unique only removes neighbouring equal elements, so the list must be sorted first to
    // bring the repeated {"a",{"x"}} and {"b",{"x"}} together.
    std::sort(commands.begin(), commands.end());
    commands.erase(std::unique(commands.begin(), commands.end()), commands.end());

    const std::vector<KvToolCommand> expected = {
        { "a", { "x" } }, { "a", { "x", "1" } }, { "a", { "y" } },
        { "b", { "x" } }, { "z", {} },           { "\xc3\xa9", {} },
    };
    EXPECT_EQ(expected, commands);
    // A trailing empty argument still counts, so these two commands are different and would both
    // survive unique.
    EXPECT_NE((KvToolCommand { "a", { "x" } }), (KvToolCommand { "a", { "x", "" } }));
}

} // namespace
