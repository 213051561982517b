// The item writers one item at a time: where each kind's text goes (header
// or source), what the guard, the public, no-override, const and array
// conditions and the members change, and which alias lines replication
// adds. Aliases become C identifiers before they name a replica; a
// replicated function without a name only logs; an array without members
// is refused.
#include "KvCodeGenFixtures.h"

#include "config_toolkit/config_hw/codegen/KvPersonalityUtils.h"
#include "config_toolkit/expressions/KvExprEval.h"

#include <gtest/gtest.h>

#include <QtGlobal>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::config_hw::codegen::personality_utils;
using kvcodegentest::KvCodeGenTestContext;
using personalities::KvPersonalityFirmware;
using personalities::KvPersonalityFwDefine;
using personalities::KvPersonalityFwFunction;
using personalities::KvPersonalityFwInclude;
using personalities::KvPersonalityFwInstruction;
using personalities::KvPersonalityFwMember;
using personalities::KvPersonalityFwVariable;

// Wraps one item in an otherwise empty firmware, paired with its inclusion condition, so each
// writer sees exactly one record. The condition is expression text evaluated against the context:
// the default "true" keeps the item, while "false" or `${off}` drops it and nothing is written
// (includeExcluded, instructionExcluded).
KvPersonalityFirmware utilsOne(const KvPersonalityFwInclude &item, const QString &include = "true")
{
    KvPersonalityFirmware firmware;
    firmware.includes.push_back({ item, include });
    return firmware;
}
KvPersonalityFirmware utilsOne(const KvPersonalityFwDefine &item, const QString &include = "true")
{
    KvPersonalityFirmware firmware;
    firmware.defines.push_back({ item, include });
    return firmware;
}
// Variables also carry struct members and the array flag. With members the writer emits a
// designated initializer list instead of " = value".
KvPersonalityFirmware utilsOne(const KvPersonalityFwVariable &item, const QString &include = "true")
{
    KvPersonalityFirmware firmware;
    firmware.variables.push_back({ item, include });
    return firmware;
}
// For functions, the signature may hold a %n placeholder. The cases show the name filling the
// lowest one present ("%2" still takes fw_scale), and a signature without one is written
// unchanged, with the name ignored.
KvPersonalityFirmware utilsOne(const KvPersonalityFwFunction &item, const QString &include = "true")
{
    KvPersonalityFirmware firmware;
    firmware.functions.push_back({ item, include });
    return firmware;
}
KvPersonalityFirmware utilsOne(const KvPersonalityFwInstruction &item,
                               const QString &include = "true")
{
    KvPersonalityFirmware firmware;
    firmware.instructions.push_back({ item, include });
    return firmware;
}

// The instance LED1 with the answers the rows read.
struct UtilsContext : KvCodeGenTestContext
{
    // Identifiers in `values` answer with their text, and identifiers in `errors` fail with the
    // paired message. The failure cases tell which field was evaluated first by which of the two
    // messages comes back.
    UtilsContext()
    {
        // INST_NAME is the instance written in full, while other aliases only get alias lines.
        // `gate` becomes the text after "#if" and after "//" on the closing "#endif". `rate` shows
        // up as 4 wherever `${rate}` is written, and on/off drive the boolean fields.
        values = { { "INST_NAME", "LED1" },
                   { "gate", "FW_LED_GATE" },
                   { "rate", "4" },
                   { "on", "true" },
                   { "off", "false" } };
        // Two distinct messages let a case with two bad fields prove their order. For example, a
        // const `${bad2}` plus a name `${bad1}` must yield "second failure".
        errors = { { "bad1", "first failure" }, { "bad2", "second failure" } };
    }
};

// All five text writers in kind order, instructions writing into `source`
// as the init function's body.
KvError utilsWriteAll(const KvPersonalityFirmware &firmware, expressions::IKvExprContext &context,
                      QString &header, QString &source, const QStringList &aliases)
{
    // Each writer is wrapped in std::function so the braced list has one element type. They run in
    // the order includes, defines, variables, functions, instructions. Aliases are passed through
    // unchanged, and the instruction writer receives `source` as the init function's body.
    for (const auto &write :
         { std::function<KvError()>(
               [&] { return appendIncludes(firmware.includes, context, header, source, aliases); }),
           std::function<KvError()>(
               [&] { return appendDefines(firmware.defines, context, header, source, aliases); }),
           std::function<KvError()>([&] {
               return appendVariables(firmware.variables, context, header, source, aliases);
           }),
           std::function<KvError()>([&] {
               return appendFunctions(firmware.functions, context, header, source, aliases);
           }),
           std::function<KvError()>([&] {
               return appendInstructions(firmware.instructions, context, header, source, aliases);
           }) }) {
        // The first error returns at once, so later writers never run. The failure suite relies on
        // this, together with each failing item writing nothing, to expect both texts empty.
        const KvError result = write();
        if (result.isError())
            return result;
    }
    return KvError::success();
}

// One parameterized row: the firmware to write and the exact header and source texts expected.
// Both outputs start empty, so the expectations are the whole output.
struct UtilsCase
{
    // Also used as the gtest name suffix, so it must stay a valid identifier: letters, digits and
    // underscores only.
    const char *name;
    KvPersonalityFirmware firmware;
    QString header;
    // The source text, or the init function's body for instructions.
    QString source;
};

// Prints only the name, so gtest does not try to dump the firmware record when a case fails.
void PrintTo(const UtilsCase &c, std::ostream *os) { *os << c.name; }

class PersonalityUtilsItems : public ::testing::TestWithParam<UtilsCase>
{
};

// Every row runs all five writers with aliases LED1 and LED2. LED1 equals INST_NAME, so it is
// written as the real item, and only LED2 adds alias lines such as "#define LED2_ENABLED
// LED1_ENABLED".
TEST_P(PersonalityUtilsItems, WriteTheirTextWithAliasLines)
{
    UtilsContext context;
    QString header;
    QString source;

    const KvError result =
        utilsWriteAll(GetParam().firmware, context, header, source, { "LED1", "LED2" });

    // Stops before the text comparisons when a writer fails, printing its message. Otherwise
    // partial output would be compared against the full expectation.
    ASSERT_EQ(KvError::success(), result) << result.message().toStdString();
    EXPECT_EQ(GetParam().header, header);
    EXPECT_EQ(GetParam().source, source);
}

// Members are {name, value, inclusion}. "mode" is dropped by `${off}`, so
// structPublicConstMemberExcluded expects only ".period = 4" (from `${rate}`) and ".duty = 50",
// each on its own tab-indented line ending in a comma.
const std::vector<KvPersonalityFwMember> utilsConfigMembers = {
    { "period", "`${rate}`", "true" },
    { "mode", "FW_MODE_FAST", "`${off}`" },
    { "duty", "50", "`${on}`" },
};
// With the array flag set, member names become designated indices, so "0" with `${rate}` is
// written as "[0] = 4," and "1" as "[1] = 2,".
const std::vector<KvPersonalityFwMember> utilsMapMembers = {
    { "0", "`${rate}`", "true" },
    { "1", "2", "true" },
};

// Field order of the records: include {guard, replicate, value}; define
// {guard, replicate, name, value, public, preventOverride}; variable
// {guard, replicate, name, type, value, members, isArray, const, public};
// function {guard, replicate, name, signature, body, public}; instruction
// {guard, replicate, value}.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PersonalityUtilsItems,
    ::testing::Values(
        // Includes.
        UtilsCase { "includePlain", utilsOne(KvPersonalityFwInclude { "", "false", "fw_led.h" }),
                    "#include \"fw_led.h\"\n", "" },
        UtilsCase { "includeReplicated",
                    utilsOne(KvPersonalityFwInclude { "", "true", "fw_`${INST_NAME}`.h" }),
                    "#include \"fw_LED1.h\"\n#include \"fw_LED2.h\"\n", "" },
        UtilsCase { "includeReplicatedWithoutMark",
                    utilsOne(KvPersonalityFwInclude { "", "true", "fw_led.h" }),
                    "#include \"fw_led.h\"\n", "" },
        UtilsCase {
            "includeGuardedReplicated",
            utilsOne(KvPersonalityFwInclude { "`${gate}`", "`${on}`", "fw_`${INST_NAME}`.h" }),
            "#if FW_LED_GATE\n\t#include \"fw_LED1.h\"\n\t#include \"fw_LED2.h\"\n"
            "#endif //FW_LED_GATE\n",
            "" },
        UtilsCase { "includeExcluded",
                    utilsOne(KvPersonalityFwInclude { "", "true", "fw_led.h" }, "`${off}`"), "",
                    "" },
        // Defines.
        UtilsCase { "defineLedAliases",
                    utilsOne(KvPersonalityFwDefine { "", "true", "`${INST_NAME}`_ENABLED", "1U",
                                                     "true", "false" }),
                    "#define LED1_ENABLED 1U\n#define LED2_ENABLED LED1_ENABLED\n", "" },
        UtilsCase { "defineNotPublic",
                    utilsOne(KvPersonalityFwDefine { "", "false", "FW_RATE", "`${rate}`", "false",
                                                     "false" }),
                    "", "#define FW_RATE 4\n" },
        UtilsCase {
            "defineNoOverrideReplicated",
            utilsOne(KvPersonalityFwDefine { "", "true", "`${INST_NAME}`_RATE", "`${rate}`",
                                             "`${on}`", "true" }),
            "#ifndef LED1_RATE\n\t#define LED1_RATE 4\n#endif\n#define LED2_RATE LED1_RATE\n", "" },
        UtilsCase {
            "defineGuardedReplicated",
            utilsOne(KvPersonalityFwDefine { "`${gate}`", "true", "`${INST_NAME}`_ENABLED", "1U",
                                             "false", "false" }),
            "",
            "#if FW_LED_GATE\n\t#define LED1_ENABLED 1U\n\t#define LED2_ENABLED LED1_ENABLED\n"
            "#endif //FW_LED_GATE\n" },
        UtilsCase { "defineGuardedNoOverride",
                    utilsOne(KvPersonalityFwDefine { "`${gate}`", "false", "FW_RATE", "4", "true",
                                                     "true" }),
                    "#if FW_LED_GATE\n\t#ifndef FW_RATE\n\t\t#define FW_RATE 4\n\t#endif\n"
                    "#endif //FW_LED_GATE\n",
                    "" },
        UtilsCase { "defineNameWithoutMark",
                    utilsOne(KvPersonalityFwDefine { "", "true", "FW_RATE", "4", "true", "false" }),
                    "#define FW_RATE 4\n", "" },
        // Variables and structs.
        UtilsCase { "variablePublicReplicated",
                    utilsOne(KvPersonalityFwVariable { "",
                                                       "true",
                                                       "`${INST_NAME}`_duty",
                                                       "uint8_t",
                                                       "`${rate}`",
                                                       {},
                                                       "false",
                                                       "false",
                                                       "true" }),
                    "extern uint8_t LED1_duty;\n#define LED2_duty LED1_duty\n",
                    "uint8_t LED1_duty = 4;\n" },
        UtilsCase { "variableStaticReplicated",
                    utilsOne(KvPersonalityFwVariable { "",
                                                       "true",
                                                       "`${INST_NAME}`_duty",
                                                       "uint8_t",
                                                       "`${rate}`",
                                                       {},
                                                       "false",
                                                       "false",
                                                       "false" }),
                    "", "static uint8_t LED1_duty = 4;\n#define LED2_duty LED1_duty\n" },
        UtilsCase { "variableConstWithoutValue",
                    utilsOne(KvPersonalityFwVariable {
                        "", "false", "fw_level", "uint8_t", "", {}, "false", "`${on}`", "true" }),
                    "extern const uint8_t fw_level;\n", "const uint8_t fw_level;\n" },
        UtilsCase { "variableGuardedPublicReplicated",
                    utilsOne(KvPersonalityFwVariable { "`${gate}`",
                                                       "true",
                                                       "`${INST_NAME}`_duty",
                                                       "uint8_t",
                                                       "4",
                                                       {},
                                                       "false",
                                                       "false",
                                                       "true" }),
                    "#if FW_LED_GATE\n\textern uint8_t LED1_duty;\n\t#define LED2_duty LED1_duty\n"
                    "#endif //FW_LED_GATE\n",
                    "#if FW_LED_GATE\n\tuint8_t LED1_duty = 4;\n#endif //FW_LED_GATE\n" },
        UtilsCase {
            "structPublicConstMemberExcluded",
            utilsOne(KvPersonalityFwVariable { "", "false", "`${INST_NAME}`_config",
                                               "fw_led_config_t", "", utilsConfigMembers, "false",
                                               "true", "true" }),
            "extern const fw_led_config_t LED1_config;\n",
            "const fw_led_config_t LED1_config = \n{\n\t.period = 4,\n\t.duty = 50,\n};\n" },
        UtilsCase {
            "structArrayPublic",
            utilsOne(KvPersonalityFwVariable { "", "false", "`${INST_NAME}`_map", "uint8_t", "",
                                               utilsMapMembers, "true", "true", "true" }),
            "extern const uint8_t LED1_map[];\n",
            "const uint8_t LED1_map[] = \n{\n\t[0] = 4,\n\t[1] = 2,\n};\n" },
        UtilsCase {
            "structArrayStaticReplicated",
            utilsOne(KvPersonalityFwVariable { "", "true", "`${INST_NAME}`_map", "uint8_t", "",
                                               utilsMapMembers, "`${on}`", "true", "false" }),
            "",
            "static const uint8_t LED1_map[] = \n{\n\t[0] = 4,\n\t[1] = 2,\n};\n"
            "#define LED2_map LED1_map\n" },
        UtilsCase { "structMembersAllExcluded",
                    utilsOne(KvPersonalityFwVariable { "",
                                                       "false",
                                                       "fw_cfg",
                                                       "fw_led_config_t",
                                                       "",
                                                       { { "period", "4", "false" } },
                                                       "false",
                                                       "false",
                                                       "false" }),
                    "", "static fw_led_config_t fw_cfg = \n{\n};\n" },
        UtilsCase { "structGuarded",
                    utilsOne(KvPersonalityFwVariable { "`${gate}`",
                                                       "false",
                                                       "fw_cfg",
                                                       "fw_led_config_t",
                                                       "",
                                                       { { "period", "4", "true" } },
                                                       "false",
                                                       "false",
                                                       "false" }),
                    "",
                    "#if FW_LED_GATE\n\tstatic fw_led_config_t fw_cfg = \n\t{\n\t\t.period = 4,\n"
                    "\t};\n#endif //FW_LED_GATE\n" },
        // Functions.
        UtilsCase {
            "functionPublicReplicated",
            utilsOne(KvPersonalityFwFunction { "", "true", "`${INST_NAME}`_start", "void %1(void)",
                                               "\tFw_Led_Start(&`${INST_NAME}`_config);", "true" }),
            "void LED1_start(void);\n#define LED2_start LED1_start\n",
            "void LED1_start(void)\n{\n\tFw_Led_Start(&LED1_config);\n}\n" },
        UtilsCase { "functionNotPublicReplicated",
                    utilsOne(KvPersonalityFwFunction {
                        "", "true", "`${INST_NAME}`_start", "void %1(void)",
                        "\tFw_Led_Start(&`${INST_NAME}`_config);", "false" }),
                    "",
                    "void LED1_start(void)\n{\n\tFw_Led_Start(&LED1_config);\n}\n"
                    "#define LED2_start LED1_start\n" },
        UtilsCase {
            "functionSignatureWithoutPlaceholder",
            utilsOne(KvPersonalityFwFunction { "", "false", "ignored", "static int fw_ready(void)",
                                               "\treturn 1;", "false" }),
            "", "static int fw_ready(void)\n{\n\treturn 1;\n}\n" },
        UtilsCase {
            "functionLowestPlaceholderFilled",
            utilsOne(KvPersonalityFwFunction { "", "false", "fw_scale", "static int %2(int value)",
                                               "\treturn value * `${rate}`;", "false" }),
            "", "static int fw_scale(int value)\n{\n\treturn value * 4;\n}\n" },
        UtilsCase { "functionGuardedPublicEmptyBody",
                    utilsOne(KvPersonalityFwFunction { "`${gate}`", "false", "fw_stop",
                                                       "void %1(void)", "", "true" }),
                    "#if FW_LED_GATE\n\tvoid fw_stop(void);\n#endif //FW_LED_GATE\n",
                    "#if FW_LED_GATE\n\tvoid fw_stop(void)\n\t{\n\t}\n#endif //FW_LED_GATE\n" },
        // Instructions: the body of the init function.
        UtilsCase { "instructionPlain",
                    utilsOne(KvPersonalityFwInstruction { "", "false", "Fw_Led_Init();" }), "",
                    "\tFw_Led_Init();\n" },
        UtilsCase { "instructionGuardedOneTab",
                    utilsOne(KvPersonalityFwInstruction { "`${gate}`", "false", "Fw_Led_Init();" }),
                    "", "#if FW_LED_GATE\n\tFw_Led_Init();\n#endif //FW_LED_GATE\n" },
        UtilsCase { "instructionReplicated",
                    utilsOne(KvPersonalityFwInstruction {
                        "", "true", "Fw_Led_Start(&`${INST_NAME}`_config);" }),
                    "", "\tFw_Led_Start(&LED1_config);\n\tFw_Led_Start(&LED2_config);\n" },
        UtilsCase {
            "instructionGuardedReplicated",
            utilsOne(KvPersonalityFwInstruction { "`${gate}`", "true",
                                                  "Fw_Led_Start(&`${INST_NAME}`_config);" }),
            "",
            "#if FW_LED_GATE\n\tFw_Led_Start(&LED1_config);\n\tFw_Led_Start(&LED2_config);\n"
            "#endif //FW_LED_GATE\n" },
        UtilsCase { "instructionExcluded",
                    utilsOne(KvPersonalityFwInstruction { "", "false", "Fw_Led_Init();" }, "false"),
                    "", "" }),
    [](const ::testing::TestParamInfo<UtilsCase> &info) { return std::string(info.param.name); });

// The alias list as the design stores it: blanks, dashes, repeats and
// names with nothing of an identifier in them.
TEST(PersonalityUtilsAliases, BecomeCIdentifiersAndEachReplicaIsWrittenOnce)
{
    UtilsContext context;
    QString header;
    QString source;
    // The order and the duplicates matter. LED1 matches the instance and is written as the real
    // define. "my led" and "my-led" both become my_led, so the second is dropped. The second LED2
    // is dropped too. "--" and "" yield no identifier and add no line. "2nd" and the non-ASCII
    // alias get a leading underscore.
    const QStringList aliases = { "LED1",   "my led", "LED2",
                                  "LED2",   "--",     "",
                                  "my-led", "2nd",    QString::fromUtf8("\xc2\xb2") };

    // Only the define writer is called. The define is public ("true"), so every line goes to the
    // header.
    const KvError result =
        appendDefines(utilsOne(KvPersonalityFwDefine { "", "true", "`${INST_NAME}`_ENABLED", "1U",
                                                       "true", "false" })
                          .defines,
                      context, header, source, aliases);

    ASSERT_EQ(KvError::success(), result);
    // Alias lines follow the alias list order and each one points at the instance's own name,
    // LED1_ENABLED, never at another alias.
    EXPECT_EQ(QString("#define LED1_ENABLED 1U\n"
                      "#define my_led_ENABLED LED1_ENABLED\n"
                      "#define LED2_ENABLED LED1_ENABLED\n"
                      "#define _2nd_ENABLED LED1_ENABLED\n"
                      "#define _\u00b2_ENABLED LED1_ENABLED\n"),
              header);
    // Public defines write nothing to the source.
    EXPECT_TRUE(source.isEmpty());
}

// An instruction statement takes the alias as a whole C token: the alias
// text cannot add code of its own.
TEST(PersonalityUtilsAliases, CannotWriteCodeIntoAStatement)
{
    UtilsContext context;
    QString header;
    QString body;

    const KvError result = appendInstructions(
        utilsOne(KvPersonalityFwInstruction { "", "true", "Fw_Led_Start(&`${INST_NAME}`_config);" })
            .instructions,
        context, header, body, { "x); Fw_Erase_All(0", "LED3 /* */" });

    ASSERT_EQ(KvError::success(), result);
    EXPECT_EQ(QString("\tFw_Led_Start(&LED1_config);\n\tFw_Led_Start(&x_Fw_Erase_All_0_config);\n"
                      "\tFw_Led_Start(&LED3_config);\n"),
              body);
}

TEST(PersonalityUtilsAliases, ReplicaCallbackSkipsTheInstanceItsIdentifierAndKnownTexts)
{
    UtilsContext context;
    // Makes the instance's own replica text x_my_led, so aliases that turn into my_led are
    // recognised as the instance.
    context.values["INST_NAME"] = "my_led";
    // Already-written replica texts. The call skips any replica found here and inserts each one it
    // passes on, so one set can dedupe across several calls.
    std::set<QString> emitted { "x_my_led", "x_LED9" };
    QStringList replicas;

    // Per alias: "my led" gives x_my_led, the instance, and is skipped. LED9 is already known.
    // LED2 is new and is passed on. "LED2 " also gives x_LED2, now known. "my_led" is the instance
    // again. So the callback runs once.
    const KvError result = forEachAliasReplica(
        "x_`${INST_NAME}`", [&](const QString &replica) { replicas << replica; }, context,
        { "my led", "LED9", "LED2", "LED2 ", "my_led" }, emitted);

    ASSERT_EQ(KvError::success(), result);
    EXPECT_EQ(QStringList { "x_LED2" }, replicas);
    // The set gains only x_LED2. The instance text was already present, and a skipped replica adds
    // nothing.
    EXPECT_EQ((std::set<QString> { "x_my_led", "x_LED9", "x_LED2" }), emitted);
    // initFunctionName prefixes "init_" and replaces each space, dash and dot with an underscore.
    // So "kvcfg_led drivers-v1.0" becomes init_kvcfg_led_drivers_v1_0.
    EXPECT_EQ(QString("init_kvcfg_pins"), initFunctionName("kvcfg_pins"));
    EXPECT_EQ(QString("init_kvcfg_led_drivers_v1_0"), initFunctionName("kvcfg_led drivers-v1.0"));
}

// The alias context answers INST_NAME only; everything else comes from the
// contexts behind it.
TEST(PersonalityUtilsAliases, AliasContextAnswersOnlyTheInstanceName)
{
    // setAlias fixes the value INST_NAME answers with, here LED7. A lookup of that name returns an
    // item whose value is the alias text.
    KvAliasContext alias;
    alias.setAlias("LED7");
    // Lookups need the type manager of the KvExprEval singleton to build the returned item.
    const expressions::KvExprTypeMgr &types = expressions::KvExprEval::instance().typeMgr();
    const std::optional<expressions::KvExprItem> name = alias.lookupIdentifier(types, "INST_NAME");
    ASSERT_TRUE(name.has_value());
    EXPECT_EQ(QString("LED7"), name->value().toString());
    // Matching is case-sensitive, so inst_name is not answered. Ordinary identifiers such as rate
    // are not answered either, and INST_NAME is not callable as a function.
    EXPECT_FALSE(alias.lookupIdentifier(types, "inst_name").has_value());
    EXPECT_FALSE(alias.lookupIdentifier(types, "rate").has_value());
    EXPECT_FALSE(alias.callFunction(types, "INST_NAME", {}).has_value());
}

// A failing row: the firmware, the aliases to pass and the exact message expected from the first
// failure.
struct UtilsFailureCase
{
    const char *name;
    KvPersonalityFirmware firmware;
    QStringList aliases;
    QString error;
};

void PrintTo(const UtilsFailureCase &c, std::ostream *os) { *os << c.name; }

class PersonalityUtilsFailures : public ::testing::TestWithParam<UtilsFailureCase>
{
};

// The first failure in field order ends the item, which writes nothing.
TEST_P(PersonalityUtilsFailures, FirstFailureIsReturnedAndTheItemWritesNothing)
{
    UtilsContext context;
    // Any evaluation of the instance name now fails with "no instance". Rows expecting another
    // message show that a different field failed first, or that the instance name was not
    // evaluated at all.
    context.errors["INST_NAME"] = "no instance";
    QString header;
    QString source;

    const KvError result =
        utilsWriteAll(GetParam().firmware, context, header, source, GetParam().aliases);

    // A non-zero code marks the failure, and the message must be exactly the one stored in the
    // context.
    EXPECT_NE(0, result.code);
    EXPECT_EQ(GetParam().error, result.message());
    // Nothing may be written for a failing item, not even an opening "#if" line or a header line
    // produced before a later field fails.
    EXPECT_TRUE(header.isEmpty()) << header.toStdString();
    EXPECT_TRUE(source.isEmpty()) << source.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Failures, PersonalityUtilsFailures,
    ::testing::Values(
        UtilsFailureCase {
            "inclusionCondition",
            utilsOne(KvPersonalityFwInclude { "", "false", "fw_led.h" }, "`${bad1}`"),
            {},
            "first failure" },
        // Without aliases the instance name is still evaluated.
        UtilsFailureCase {
            "instanceNameWithoutAliases",
            utilsOne(KvPersonalityFwDefine { "", "true", "FW_RATE", "4", "true", "false" }),
            {},
            "no instance" },
        UtilsFailureCase { "defineNameBeforeValue",
                           utilsOne(KvPersonalityFwDefine { "", "false", "`${bad1}`", "`${bad2}`",
                                                            "true", "false" }),
                           { "LED2" },
                           "first failure" },
        UtilsFailureCase {
            "variableConstBeforeName",
            utilsOne(KvPersonalityFwVariable {
                "", "false", "`${bad1}`", "int", "", {}, "false", "`${bad2}`", "true" }),
            {},
            "second failure" },
        UtilsFailureCase { "memberValue",
                           utilsOne(KvPersonalityFwVariable { "",
                                                              "false",
                                                              "cfg",
                                                              "fw_led_config_t",
                                                              "",
                                                              { { "period", "`${bad1}`", "true" } },
                                                              "false",
                                                              "false",
                                                              "true" }),
                           {},
                           "first failure" },
        UtilsFailureCase { "functionSignatureBeforeBody",
                           utilsOne(KvPersonalityFwFunction {
                               "", "false", "`${bad2}`", "void %1(void)", "`${bad1}`", "true" }),
                           {},
                           "second failure" },
        UtilsFailureCase { "instructionGuard",
                           utilsOne(KvPersonalityFwInstruction { "`${bad2}`", "false", "x();" }),
                           {},
                           "second failure" }),
    [](const ::testing::TestParamInfo<UtilsFailureCase> &info) {
        // The row name becomes the test name suffix, so it must be a valid gtest identifier.
        return std::string(info.param.name);
    });

// An array whose struct has no members would be declared "name[]" but
// defined as a plain variable.
TEST(PersonalityUtilsArrays, ArrayWithoutMembersFailsNamingTheItem)
{
    // Public and private array variables fail the same way. The array flag is on (`${on}`), the
    // value is "{1}" and there are no members.
    for (const char *isPublic : { "true", "false" }) {
        UtilsContext context;
        QString header;
        QString source;
        const KvError result =
            appendVariables(utilsOne(KvPersonalityFwVariable { "",
                                                               "false",
                                                               "`${INST_NAME}`_map",
                                                               "uint8_t",
                                                               "{1}",
                                                               {},
                                                               "`${on}`",
                                                               "true",
                                                               isPublic })
                                .variables,
                            context, header, source, {});
        EXPECT_NE(0, result.code) << isPublic;
        // The message quotes the evaluated name LED1_map, so INST_NAME is resolved before the
        // array check rejects the item.
        EXPECT_TRUE(result.message().contains("'LED1_map'")) << result.message().toStdString();
        EXPECT_TRUE(header.isEmpty());
        EXPECT_TRUE(source.isEmpty());
    }
}

// Qt message handlers are plain function pointers without user data, so captured lines go to a
// file-level list. That list is cleared before each loop pass.
QStringList utilsDebugLines;

void utilsCaptureDebug(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Only debug messages are kept, so warnings from elsewhere cannot disturb the expected
    // one-line list.
    if (type == QtDebugMsg)
        utilsDebugLines << message;
}

TEST(PersonalityUtilsFunctions, ReplicatedWithoutNameLogsAndWritesTheFunction)
{
    for (const char *isPublic : { "true", "false" }) {
        UtilsContext context;
        QString header;
        QString source;
        utilsDebugLines.clear();
        // Installs the capturing handler only around the call and restores the previous one right
        // after. Output from later tests then reaches the normal handler.
        const QtMessageHandler previous = qInstallMessageHandler(utilsCaptureDebug);
        // Replication is asked for, but the name is empty, so there is nothing to alias. The
        // writer logs one debug line quoting the signature as written, still returns success and
        // writes the function once with INST_NAME resolved to LED1.
        const KvError result = appendFunctions(
            utilsOne(KvPersonalityFwFunction { "", "true", "", "void fw_`${INST_NAME}`_tick(void)",
                                               "", isPublic })
                .functions,
            context, header, source, { "LED2" });
        qInstallMessageHandler(previous);

        EXPECT_EQ(KvError::success(), result) << isPublic;
        EXPECT_EQ(
            QStringList { "Cannot use replicateForAliases for ConfigFunction unless the "
                          "name attribute is set as well: void fw_`${INST_NAME}`_tick(void)" },
            utilsDebugLines);
        // The prototype goes to the header only when public. The definition always goes to the
        // source, and the empty body leaves an empty line between the braces.
        EXPECT_EQ(QString(isPublic == QString("true") ? "void fw_LED1_tick(void);\n" : ""), header);
        EXPECT_EQ(QString("void fw_LED1_tick(void)\n{\n\n}\n"), source);
    }
}

TEST(PersonalityUtilsIncludes, LineAlreadyInTheHeaderIsNotWrittenAgainNorAnEmptyGuard)
{
    UtilsContext context;
    // Lines already in the header are matched as whole lines, whether or not a guard surrounds
    // them. The first item adds only fw_LED1.h, because its LED2 line exists. The second finds
    // fw_led.h present and opens no empty #if block. The third finds fw_LED1.h just written inside
    // the guard and adds nothing.
    QString header = "#include \"fw_LED2.h\"\n#include \"fw_led.h\"\n";
    QString source;
    KvPersonalityFirmware firmware;
    firmware.includes = { { { "`${gate}`", "true", "fw_`${INST_NAME}`.h" }, "true" },
                          { { "`${gate}`", "false", "fw_led.h" }, "true" },
                          { { "", "false", "fw_LED1.h" }, "true" } };

    const KvError result = appendIncludes(firmware.includes, context, header, source, { "LED2" });

    ASSERT_EQ(KvError::success(), result);
    EXPECT_EQ(QString("#include \"fw_LED2.h\"\n#include \"fw_led.h\"\n"
                      "#if FW_LED_GATE\n\t#include \"fw_LED1.h\"\n#endif //FW_LED_GATE\n"),
              header);
    // Includes never touch the source.
    EXPECT_TRUE(source.isEmpty());
}

// Statements of successive blocks are apart by one empty line, counted on
// the item list before any condition; an empty list adds nothing.
TEST(PersonalityUtilsInstructions, SuccessiveBlocksAreSeparatedByOneEmptyLine)
{
    UtilsContext context;
    QString header;
    // The body already ends with a statement, as if an earlier block had been written.
    QString body = "\tfirst();\n";
    const auto excluded =
        utilsOne(KvPersonalityFwInstruction { "", "false", "never();" }, "false").instructions;

    // An empty list adds nothing, not even a separating empty line.
    ASSERT_EQ(KvError::success(), appendInstructions({}, context, header, body, {}));
    EXPECT_EQ(QString("\tfirst();\n"), body);
    // The single item is excluded, yet the empty line is still added, because the separation is
    // decided by the list being non-empty, before any condition is evaluated.
    ASSERT_EQ(KvError::success(), appendInstructions(excluded, context, header, body, {}));
    EXPECT_EQ(QString("\tfirst();\n\n"), body);

    QString empty;
    ASSERT_EQ(KvError::success(),
              appendInstructions(
                  utilsOne(KvPersonalityFwInstruction { "", "false", "a();" }).instructions,
                  context, header, empty, {}));
    // On an empty body no separating line is added, so the statement comes first, with one tab.
    EXPECT_EQ(QString("\ta();\n"), empty);
    // Instructions never write to the header.
    EXPECT_TRUE(header.isEmpty());
}

} // namespace
