// The header and source of one generated pair, for blocks holding every item
// kind and attribute (guards, replication, public, no-override, const,
// arrays, members, placeholders, a base name made of a file name with blanks
// and dashes, library ids that are no C identifiers), compile as strict C99
// against the firmware stand-ins of tests/data/hw_firmware; a user file
// reaches the instances' objects under their alias names.
#include "KvCodeGenFixtures.h"

#include "config_toolkit/config_hw/codegen/KvFirmwareText.h"

#include "common/KvTestUtil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

using namespace orvo::config_toolkit;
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

// LED1 (aliases LED2 and "my led"): every kind with every attribute; the
// static objects are used by the init function, as -Wall wants them used.
KvPersonalityFirmware compileLedFirmware()
{
    KvPersonalityFirmware f;
    // The same header twice: once plain, once replicated and included under `${on}`, which the led
    // context answers "true".
    f.includes = { { KvPersonalityFwInclude { "", "false", "fw_led.h" }, "true" },
                   { KvPersonalityFwInclude { "", "true", "fw_led.h" }, "`${on}`" } };
    // Define fields in order: guard, replicate for aliases, name, value, public, prevent override.
    // The item's include condition follows.
    f.defines = {
        { KvPersonalityFwDefine { "", "true", "`${INST_NAME}`_ENABLED", "1U", "true", "false" },
          "true" },
        { KvPersonalityFwDefine { "", "false", "FW_LED_RATE", "`${rate}`U", "false", "false" },
          "true" },
        { KvPersonalityFwDefine { "", "true", "`${INST_NAME}`_PERIOD", "(1000u)", "true", "true" },
          "true" },
        { KvPersonalityFwDefine { "`${gate}`", "false", "FW_LED_LEVELS", "(8u)", "`${on}`",
                                  "false" },
          "true" },
        { KvPersonalityFwDefine { "`${gate}`", "true", "`${INST_NAME}`_LEVEL", "(2u)", "false",
                                  "true" },
          "true" },
        { KvPersonalityFwDefine { "", "false", "FW_NEVER", "(", "true", "false" }, "`${off}`" },
    };
    // Each variable may carry members as name, value and include condition. The user file reads
    // LED2_config.period and my_led_map[1] through the aliases.
    f.variables = {
        { KvPersonalityFwVariable { "",
                                    "true",
                                    "`${INST_NAME}`_duty",
                                    "uint8_t",
                                    "`${rate}`",
                                    {},
                                    "false",
                                    "false",
                                    "true" },
          "true" },
        { KvPersonalityFwVariable {
              "", "true", "`${INST_NAME}`_level", "uint8_t", "0", {}, "false", "false", "false" },
          "true" },
        { KvPersonalityFwVariable { "",
                                    "true",
                                    "`${INST_NAME}`_config",
                                    "fw_led_config_t",
                                    "",
                                    { { "period", "`${INST_NAME}`_PERIOD", "true" },
                                      { "mode", "FW_LED_MODE_BLINK", "`${off}`" },
                                      { "duty", "50", "`${on}`" } },
                                    "false",
                                    "true",
                                    "true" },
          "true" },
        { KvPersonalityFwVariable { "",
                                    "true",
                                    "`${INST_NAME}`_map",
                                    "uint8_t",
                                    "",
                                    { { "0", "`${rate}`", "true" }, { "1", "2", "true" } },
                                    "`${on}`",
                                    "true",
                                    "true" },
          "true" },
        { KvPersonalityFwVariable {
              "",
              "false",
              "fw_led_steps",
              "uint8_t",
              "",
              { { "0", "1", "true" }, { "1", "2", "true" }, { "2", "3", "true" } },
              "true",
              "true",
              "false" },
          "true" },
        { KvPersonalityFwVariable {
              "`${gate}`", "false", "fw_led_count", "uint16_t", "0", {}, "false", "false", "true" },
          "true" },
        { KvPersonalityFwVariable {
              "", "false", "fw_led_id", "uint8_t", "", {}, "false", "true", "true" },
          "true" },
    };
    // %1 stands where the function name goes. The user file calls LED2_start and my_led_start, so
    // the replicated name is written for each alias, with the blank of "my led" turned into an
    // underscore.
    f.functions = {
        { KvPersonalityFwFunction { "", "true", "`${INST_NAME}`_start", "void %1(void)",
                                    "\tFw_Led_Start(&`${INST_NAME}`_config);", "true" },
          "true" },
        { KvPersonalityFwFunction { "", "true", "`${INST_NAME}`_step",
                                    "static uint8_t %1(uint8_t index)",
                                    "\treturn fw_led_steps[index % 3u];", "false" },
          "true" },
        { KvPersonalityFwFunction { "", "false", "", "void fw_led_stop_all(void)",
                                    "\tFw_Led_Stop();", "true" },
          "true" },
        { KvPersonalityFwFunction { "`${gate}`", "false", "fw_led_count_up", "void %1(void)",
                                    "\tfw_led_count++;", "true" },
          "true" },
        // Asks for replication without a name: written once.
        { KvPersonalityFwFunction { "", "true", "", "void fw_led_blink(void)", "\tFw_Led_Stop();",
                                    "true" },
          "true" },
    };
    f.instructions = {
        { KvPersonalityFwInstruction { "", "false", "`${INST_NAME}`_start();" }, "true" },
        { KvPersonalityFwInstruction { "`${gate}`", "false", "fw_led_count_up();" }, "true" },
        { KvPersonalityFwInstruction {
              "", "true", "`${INST_NAME}`_level = `${INST_NAME}`_step(`${INST_NAME}`_map[0]);" },
          "true" },
        { KvPersonalityFwInstruction { "", "false", "not C" }, "false" },
    };
    f.tools = { codeGenTool("fw-tool", { "`${INST_NAME}`" }) };
    return f;
}

// TMR0 (alias "tick-timer"): a guarded, replicated include of a per-instance
// settings header and a static structure its init statement uses.
KvPersonalityFirmware compileTimerFirmware()
{
    KvPersonalityFirmware f;
    // The second include is guarded and replicated over the aliases "tick-timer" and "TMR0",
    // naming a per-instance settings header.
    f.includes = { { KvPersonalityFwInclude { "", "false", "fw_timer.h" }, "true" },
                   { KvPersonalityFwInclude { "`${gate}`", "true", "fw_`${INST_NAME}`_cfg.h" },
                     "true" } };
    // Its member refers to a macro named after the instance, FW_TMR0_CFG_RELOAD for the timer
    // context below.
    f.variables = { { KvPersonalityFwVariable {
                          "",
                          "false",
                          "`${INST_NAME}`_timer",
                          "fw_timer_config_t",
                          "",
                          { { "reload", "FW_`${INST_NAME}`_CFG_RELOAD", "true" } },
                          "false",
                          "true",
                          "false" },
                      "true" } };
    f.instructions = { { KvPersonalityFwInstruction { "", "false",
                                                      "Fw_Timer_Init(&`${INST_NAME}`_timer);" },
                         "true" } };
    return f;
}

// Includes the generated header under the base name with its blank and dashes. It calls the init
// function whose name turns the blank, dash and dot into underscores, and reads the version macros
// of the requirements.
const char *const compileUserSource = R"(#include "kvcfg_led drivers-v1.0.h"

/* The alias names reach the instance's objects and functions. */
uint32_t fw_user(void)
{
    LED2_start();
    my_led_start();
    fw_led_stop_all();
    fw_led_blink();
    init_kvcfg_led_drivers_v1_0();
    return (uint32_t)LED2_ENABLED + (uint32_t)my_led_ENABLED + LED2_PERIOD + my_led_duty
        + LED2_config.period + my_led_map[1] + fw_led_count + fw_led_id + FW_LED_LEVELS
        + MY_LIB_REQUIRED_MINOR + FW_LED_REQUIRED_BUILD;
}
)";

// Runs gcc in the given directory with stdout and stderr merged and waits up to a minute. The exit
// code is -1 when gcc did not exit normally, and the output is returned for the failure message.
QString compileRun(const QString &directory, const QStringList &arguments, int *exitCode)
{
    QProcess gcc;
    gcc.setWorkingDirectory(directory);
    gcc.setProcessChannelMode(QProcess::MergedChannels);
    gcc.start("gcc", arguments);
    EXPECT_TRUE(gcc.waitForFinished(60000));
    *exitCode = gcc.exitStatus() == QProcess::NormalExit ? gcc.exitCode() : -1;
    return QString::fromUtf8(gcc.readAll());
}

TEST(FirmwareTextCompile, EveryItemKindAndAttributeCompilesAsStrictC99)
{
    KvCodeGenTestContext led;
    // INST_NAME is LED1, so the instance's objects are named LED1_... and are reached through the
    // aliases LED2 and "my led".
    led.values = { { "INST_NAME", "LED1" },
                   { "gate", "FW_LED_GATE" },
                   { "rate", "4" },
                   { "on", "true" },
                   { "off", "false" } };
    KvCodeGenTestContext timer;
    timer.values = { { "INST_NAME", "TMR0" }, { "gate", "FW_TIMER_GATE" } };
    // Each block pairs a template's firmware with its evaluation context and the instance's names.
    const std::vector<KvPersonalityFirmwareEntry> blocks = {
        { compileLedFirmware(), &led, { "LED1", "LED2", "my led" } },
        { compileTimerFirmware(), &timer, { "tick-timer", "TMR0" } },
    };
    // "my-lib" and "MY.LIB" both become MY_LIB, and 1.2 wins over 1.1.4. Its patch of -1 is why no
    // PATCH macro is written. fw_led gives the FW_LED_REQUIRED_BUILD the user file reads.
    const config_hw::codegen::KvLibraryRequirements requirements = {
        { "fw_led", KvVersion(2, 3, 0, 7) },
        { "my-lib", KvVersion(1, 2, -1, -1) },
        { "MY.LIB", KvVersion(1, 1, 4, -1) },
    };
    QStringList registered;
    QString header;
    QString source;
    // The lambda collects each init function name the writer registers; the header and source
    // texts come back in the two strings.
    const KvError result = writePersonalitySources(
        blocks, requirements, "kvcfg_led drivers-v1.0", "LED drivers",
        [&](const QString &name) { registered << name; }, header, source, KvGeneratorInfo());
    ASSERT_EQ(KvError::success(), result) << result.message().toStdString();
    // One init function for the whole pair, named from the base name: "kvcfg_led drivers-v1.0"
    // gives init_kvcfg_led_drivers_v1_0.
    EXPECT_EQ(QStringList { "init_kvcfg_led_drivers_v1_0" }, registered);
    // The ids meeting on MY_LIB give one set of macros, of the higher version.
    EXPECT_EQ(1, header.count("#define MY_LIB_REQUIRED_MAJOR 1\n"));
    EXPECT_EQ(1, header.count("#define MY_LIB_REQUIRED_MINOR 2\n"));
    EXPECT_FALSE(header.contains("MY_LIB_REQUIRED_PATCH"));

    // The text checks above run even where gcc is missing; only the compile is skipped.
    if (QStandardPaths::findExecutable("gcc").isEmpty())
        GTEST_SKIP() << "gcc not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir out(dir.path());
    ASSERT_TRUE(kvtest::writeAll(out.filePath("kvcfg_led drivers-v1.0.h"), header.toUtf8()));
    ASSERT_TRUE(kvtest::writeAll(out.filePath("kvcfg_led drivers-v1.0.c"), source.toUtf8()));
    // Written empty beside the generated pair, so an include of it resolves.
    ASSERT_TRUE(kvtest::writeAll(out.filePath("kvcfg_notices.h"), QByteArray()));
    ASSERT_TRUE(kvtest::writeAll(out.filePath("fw_user.c"), QByteArray(compileUserSource)));

    const QStringList strict = { "-std=c99", "-Wall", "-Wextra",
                                 "-Werror",  "-c",    "-I" + kvtest::dataPath("hw_firmware") };
    // The generated source and the user file are compiled separately, each against the same
    // generated header.
    for (const QString &file : { QString("kvcfg_led drivers-v1.0.c"), QString("fw_user.c") }) {
        int exitCode = -1;
        const QString diagnostics =
            compileRun(dir.path(), strict + QStringList { file, "-o", file + ".o" }, &exitCode);
        // On failure the diagnostics and both generated texts are printed, so the offending line
        // can be found.
        EXPECT_EQ(0, exitCode) << file.toStdString() << ":\n"
                               << diagnostics.toStdString() << "\n--- header:\n"
                               << header.toStdString() << "\n--- source:\n"
                               << source.toStdString();
        // Any output at all fails too, even when gcc exits with 0.
        EXPECT_TRUE(diagnostics.isEmpty()) << diagnostics.toStdString();
    }
}

} // namespace
