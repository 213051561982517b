// The personality's own expression context, asked through a real chain and
// the expression evaluator: identifiers (INST_NAME, option values,
// parameters by id, fall-through), the nine functions with every message,
// the argument checks, and 64-bit numbers kept whole.
//
// The personality sits at blk[0].port[3]. Its parameters:
//   speed   choice FAST / SLOW, value FAST      SLOW    text "other" (an
//   period  text "100" (display name Period)            option value too)
//   late    not evaluated yet (display Late)    failed  failed with "boom"
//   sigs    "blk[0].a;blk[0].b"                 mixed   "blk[0].a;blk[1].b"
//   nosig   "bad"                               range   a range parameter
//   hidden  choice, every option hidden         blank   choice, only the
//   mux     mux of two arms (arm 1 "x[0].p[1]")         empty value visible
//   sig[0]  empty                  sig[1] "p"   sig[4294967296] "far"
#include "config_toolkit/config_hw/eval/KvExprContextPersonality.h"
#include "config_toolkit/config_hw/eval/KvParamEvaluationResultObj.h"

#include "config_toolkit/parameters/KvParametersFixtures.h"

#include "config_toolkit/expressions/KvExprContextChain.h"
#include "config_toolkit/expressions/KvExprEval.h"
#include "config_toolkit/expressions/KvExprTypeMgr.h"
#include "config_toolkit/parameters/KvParamTemplateChoice.h"
#include "config_toolkit/parameters/KvParamTemplateMux.h"
#include "config_toolkit/parameters/KvParamTemplateRange.h"
#include "config_toolkit/parameters/KvParamTemplateString.h"
#include "config_toolkit/personalities/KvPersonality.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

namespace {

using namespace orvo::config_toolkit;
using config_hw::KvParamEvaluationResultObj;
using config_hw::eval::KvExprContextPersonality;
using expressions::KvExprItem;
using fitter::fitlib::KvFitChipLocation;

// The context after the personality's: it knows one identifier, so that
// names the personality does not know can be seen to fall through.
class PersonalityContextTestNext : public expressions::IKvExprContext
{
public:
    // Only "elsewhere" gets an answer, as a string. Every other name returns nullopt, so an
    // identifier that neither context knows goes unanswered by the whole chain.
    std::optional<KvExprItem> lookupIdentifier(const expressions::KvExprTypeMgr &typeMgr,
                                               const QString &name) override
    {
        // The comparison uses the exact spelling, so a name differing only in case is not answered
        // here.
        if (name != QLatin1String("elsewhere"))
            return std::nullopt;
        return KvExprItem(typeMgr.stringType(), QVariant(QStringLiteral("next context")));
    }
    // This context answers no function, so every function row in the tables below has to be
    // answered by the personality's context.
    std::optional<KvExprItem> callFunction(const expressions::KvExprTypeMgr &, const QString &,
                                           const std::vector<KvExprItem> &) override
    {
        return std::nullopt;
    }
};

// The id and the display name are passed separately, so getDisplayName rows can show that the
// display name comes back, not the id (for example "period" gives "Period").
std::unique_ptr<parameters::KvParamTemplate>
personalityContextTestText(const QString &id, const QString &name, const QString &value)
{
    return std::make_unique<parameters::KvParamTemplateString>(id, name, "g", "d", value, "true",
                                                               "true", "false");
}

// The id doubles as the display name. Each entry is written as value, label and then a third
// string, and the fixture uses that third string to hide options in hidden and blank.
std::unique_ptr<parameters::KvParamTemplate>
personalityContextTestChoice(const QString &id, std::vector<parameters::KvParamChoiceEntry> entries,
                             const QString &value)
{
    return std::make_unique<parameters::KvParamTemplateChoice>(
        id, id, "g", "d", value, "true", "true", "false", false, std::move(entries));
}

// The templates outlive the parameters made from them.
struct PersonalityContextTestTemplates
{
    // Templates are stored in a list, and the fixture keys the parameters by id, so their order
    // here does not decide any lookup.
    PersonalityContextTestTemplates()
    {
        // speed's option values FAST and SLOW become identifiers. The rows show that SLOW as a
        // bare name resolves to the option value, while getParamValue("SLOW") still reaches the
        // text parameter pushed next.
        list.push_back(personalityContextTestChoice(
            "speed", { { "FAST", "Fast", "true" }, { "SLOW", "Slow", "true" } }, "FAST"));
        list.push_back(personalityContextTestText("SLOW", "Slow param", "other"));
        list.push_back(personalityContextTestText("period", "Period", "100"));
        // late and failed carry an ordinary value. Their evaluation state comes only from the
        // callback the fixture gives the context.
        list.push_back(personalityContextTestText("late", "Late", "x"));
        list.push_back(personalityContextTestText("failed", "Failed", "x"));
        list.push_back(personalityContextTestText("sigs", "Sigs", "blk[0].a;blk[0].b"));
        list.push_back(personalityContextTestText("mixed", "Mixed", "blk[0].a;blk[1].b"));
        list.push_back(personalityContextTestText("nosig", "No sig", "bad"));
        // A range parameter is not a choice, so hasVisibleOption on it takes the "not a choice
        // based param" branch.
        list.push_back(std::make_unique<parameters::KvParamTemplateRange>(
            "range", "Range", "g", "d", "1", "true", "true", "false", "0", "10", "1"));
        list.push_back(personalityContextTestChoice(
            "hidden", { { "A", "A", "false" }, { "B", "B", "false" } }, "A"));
        // The only option marked "true" has an empty value, and hasVisibleOption on blank gives
        // false, so that option is not counted as visible.
        list.push_back(personalityContextTestChoice(
            "blank", { { "", "None", "true" }, { "C", "C", "false" } }, ""));
        // The template lists two arms. The fixture gives arm 1 the port "x[0].p[1]" and never sets
        // arm 0, so getMuxArmSignal on arm 0 returns an empty string.
        list.push_back(std::make_unique<parameters::KvParamTemplateMux>(
            "mux", "Mux", "g", std::vector<QString> { "p[0]" },
            std::vector<parameters::KvParamMuxArmTemplate> {
                { "arm0", "d", "g", "true", "false", "true" },
                { "arm1", "d", "g", "true", "false", "true" } },
            "ip", "false"));
        // An empty value makes hasConnection("sig", 0) false, while "p" at index 1 makes it true.
        list.push_back(personalityContextTestText("sig[0]", "Sig 0", ""));
        list.push_back(personalityContextTestText("sig[1]", "Sig 1", "p"));
        // The index here is 2^32, and 4294967296 truncated to 32 bits would be 0. Because this
        // entry exists, hasConnection at 4294967296 returns true from "far" instead of false from
        // the empty sig[0].
        list.push_back(personalityContextTestText("sig[4294967296]", "Sig far", "far"));
    }

    std::vector<std::unique_ptr<parameters::KvParamTemplate>> list;
};

// The function-local static is built once, on first call, and shared by every fixture instance. It
// stays alive until the program exits, after every fixture has been destroyed.
const PersonalityContextTestTemplates &personalityContextTestTemplates()
{
    static const PersonalityContextTestTemplates templates;
    return templates;
}

// The parameters, their evaluator results, the context and its chain.
class PersonalityContextTest : public ::testing::Test
{
protected:
    // Members are set up in this order because the design's arm ports must exist before the
    // parameters are given the design, and the context needs the finished table. Each parameter is
    // made from a shared template, given the fake design, and stored under its own id. The name
    // callback captures this, so it returns whatever instanceName holds at the time of the call.
    // The chain puts the personality's context first and the test context second.
    PersonalityContextTest()
    {
        design.setMuxArmPorts("mux", 1, { "x[0].p[1]" });
        for (const auto &paramTemplate : personalityContextTestTemplates().list) {
            std::unique_ptr<parameters::KvParam> param = paramTemplate->createParam();
            param->setDesignContext(&design);
            params.emplace(param->id(), std::move(param));
        }
        // The location has two levels: blk at index 0 and port at index 3. The getInstNumber and
        // getBlockType rows are traced from it, so getBlockType(2) and getBlockType(-1) both fall
        // outside levels 0 and 1.
        context = std::make_unique<KvExprContextPersonality>(
            KvFitChipLocation("blk[0].port[3]"), params, [this]() { return instanceName; },
            [](const parameters::KvParam *param) {
                if (param->id() == QLatin1String("late"))
                    return KvParamEvaluationResultObj();
                if (param->id() == QLatin1String("failed"))
                    return KvParamEvaluationResultObj(KvError(-1, "boom"));
                return KvParamEvaluationResultObj(KvError::success());
            });
        // Because the personality's context is listed first, a name it answers never reaches the
        // next context, as when FAST resolves before any later context is asked.
        chain = std::make_unique<expressions::KvExprContextChain>(
            std::initializer_list<expressions::IKvExprContext *> { context.get(), &next });
    }

    // "<kind> <text>", the kind being the type's name.
    QString evaluate(const QString &expression)
    {
        // Errors do not throw. They come back as an item whose type reads ERROR, with the message
        // as its value.
        const KvExprItem item = evaluator.evaluate(*chain, expression);
        // Uppercasing the type name makes each row read as, for example, "INT64 3" or "BOOL true",
        // whatever case the type manager uses for the name.
        return item.type()->name().toUpper() + QLatin1Char(' ') + item.value().toString();
    }

    expressions::KvExprEval evaluator;
    kvtest::KvFakeDesignContext design;
    personalities::KvPersonality::ParamTable params;
    QString instanceName = QStringLiteral("led0");
    PersonalityContextTestNext next;
    // Members are built in declaration order and destroyed in reverse. As a result, chain and
    // context are destroyed before next, params and design, which they point at.
    std::unique_ptr<KvExprContextPersonality> context;
    std::unique_ptr<expressions::KvExprContextChain> chain;
};

struct PersonalityContextCase
{
    const char *expression;
    const char *expected;
};

// GoogleTest prints each row by its expression, so a failing row is named by what was evaluated
// rather than shown as raw bytes.
void PrintTo(const PersonalityContextCase &c, std::ostream *os) { *os << c.expression; }

class PersonalityContextRows : public PersonalityContextTest,
                               public ::testing::WithParamInterface<PersonalityContextCase>
{
};

TEST_P(PersonalityContextRows, EvaluatesAsTheRowSays)
{
    // The expected text is built from UTF-8 before comparing, and it includes both the kind and
    // the text.
    EXPECT_EQ(evaluate(GetParam().expression), QString::fromUtf8(GetParam().expected));
}

// "speed eq FAST" compares speed's current value FAST with the identifier FAST, and it yields BOOL
// true.
INSTANTIATE_TEST_SUITE_P(
    Identifiers, PersonalityContextRows,
    ::testing::Values(PersonalityContextCase { "INST_NAME", "STRING led0" },
                      PersonalityContextCase { "FAST", "STRING FAST" },
                      // An option value wins over the parameter of the same id.
                      PersonalityContextCase { "SLOW", "STRING SLOW" },
                      PersonalityContextCase { "speed eq FAST", "BOOL true" },
                      PersonalityContextCase { "period", "STRING 100" },
                      PersonalityContextCase {
                          "late",
                          "ERROR Unable to evaluate 'Late'. Internal error: Incorrect parameter "
                          "ordering." },
                      PersonalityContextCase { "failed",
                                               "ERROR Parameter evaluation failed. boom" },
                      PersonalityContextCase { "elsewhere", "STRING next context" }));

// getBlockType("abc") sits here to show that an argument is converted to int64 before any level is
// looked up, so a bad argument gives a conversion error. Wrong argument counts are reported with
// the expected and actual numbers.
INSTANTIATE_TEST_SUITE_P(
    ParameterFunctions, PersonalityContextRows,
    ::testing::Values(
        PersonalityContextCase { "getDisplayName(\"period\")", "STRING Period" },
        PersonalityContextCase { "getDisplayName(\"none\")",
                                 "ERROR Parameter with id 'none' not found." },
        PersonalityContextCase { "getParamValue(\"period\")", "STRING 100" },
        PersonalityContextCase { "getParamValue(\"SLOW\")", "STRING other" },
        PersonalityContextCase { "getParamValue(\"none\")",
                                 "ERROR Parameter with id 'none' not found." },
        PersonalityContextCase {
            "getParamValue(\"late\")",
            "ERROR Unable to evaluate 'Late'. Internal error: Incorrect parameter ordering." },
        PersonalityContextCase { "getParamValue(\"period\", 1)",
                                 "ERROR Expected 1 arguments for getParamValue but got 2" },
        PersonalityContextCase { "getDisplayName()",
                                 "ERROR Expected 1 arguments for getDisplayName but got 0" },
        PersonalityContextCase { "getBlockType(\"abc\")",
                                 "ERROR Unable to convert \"abc\" to int64." }));

// Levels beyond the location, whether negative or very large, all produce the same message. That
// message states the two levels that exist.
INSTANTIATE_TEST_SUITE_P(
    LocationFunctions, PersonalityContextRows,
    ::testing::Values(
        PersonalityContextCase { "getInstNumber(\"port\")", "INT64 3" },
        PersonalityContextCase { "getInstNumber(\"blk\")", "INT64 0" },
        PersonalityContextCase { "getInstNumber(\"pin\")",
                                 "ERROR Resource hierarchy 'pin' not found." },
        PersonalityContextCase { "getBlockType(0)", "STRING blk" },
        PersonalityContextCase { "getBlockType(1)", "STRING port" },
        PersonalityContextCase { "getBlockType(2)",
                                 "ERROR Unable to get block at level 2. Only 2 levels exist" },
        PersonalityContextCase { "getBlockType(-1)",
                                 "ERROR Unable to get block at level -1. Only 2 levels exist" },
        // Read as 32 bits these would be levels 0 and 1.
        PersonalityContextCase {
            "getBlockType(4294967296)",
            "ERROR Unable to get block at level 4294967296. Only 2 levels exist" },
        PersonalityContextCase {
            "getBlockType(4294967297)",
            "ERROR Unable to get block at level 4294967297. Only 2 levels exist" }));

// Arms are numbered 0 and 1. 4294967297 would be arm 1 if truncated to 32 bits, so its error shows
// the index is kept as 64 bits. An id that exists but is not a mux gives a different message from
// an id that is missing.
INSTANTIATE_TEST_SUITE_P(
    MuxFunctions, PersonalityContextRows,
    ::testing::Values(
        PersonalityContextCase { "getMuxArmSignal(\"mux\", 1)", "STRING x[0].p[1]" },
        PersonalityContextCase { "getMuxArmSignal(\"mux\", 0)", "STRING " },
        PersonalityContextCase { "getMuxArmSignal(\"mux\", 2)",
                                 "ERROR Requested arm '2' is not valid for a mux with 2 arms." },
        PersonalityContextCase { "getMuxArmSignal(\"mux\", -1)",
                                 "ERROR Requested arm '-1' is not valid for a mux with 2 arms." },
        PersonalityContextCase {
            "getMuxArmSignal(\"mux\", 4294967297)",
            "ERROR Requested arm '4294967297' is not valid for a mux with 2 arms." },
        PersonalityContextCase { "getMuxArmSignal(\"none\", 0)",
                                 "ERROR Unable to find mux parameter: none" },
        PersonalityContextCase { "getMuxArmSignal(\"speed\", 0)",
                                 "ERROR Mux eval function called for non mux parameter" }));

// The block is the text before the last dot, so "a.b.c" gives "a.b". For a list split on ';', a
// shared block is returned, and differing blocks give an empty string. Any entry without a dot is
// an error wherever it sits, even after blocks have already differed. A trailing ';' leaves an
// empty entry, which is also an error. getBlockFromSignal reads a parameter's value, and it
// reports that parameter's failed evaluation first.
INSTANTIATE_TEST_SUITE_P(
    SignalFunctions, PersonalityContextRows,
    ::testing::Values(
        PersonalityContextCase { "getBlockFromSignalValue(\"\")", "STRING " },
        PersonalityContextCase { "getBlockFromSignalValue(\"blk[0].sig\")", "STRING blk[0]" },
        PersonalityContextCase { "getBlockFromSignalValue(\"a.b.c\")", "STRING a.b" },
        PersonalityContextCase { "getBlockFromSignalValue(\"a.x;a.y\")", "STRING a" },
        PersonalityContextCase { "getBlockFromSignalValue(\"a.x;b.y\")", "STRING " },
        PersonalityContextCase { "getBlockFromSignalValue(\"a.x;bad\")",
                                 "ERROR 'bad' is not in a format to process as a signal." },
        PersonalityContextCase { "getBlockFromSignalValue(\"a.x;b.y;bad\")",
                                 "ERROR 'bad' is not in a format to process as a signal." },
        PersonalityContextCase { "getBlockFromSignalValue(\"bad;a.x\")",
                                 "ERROR 'bad' is not in a format to process as a signal." },
        PersonalityContextCase { "getBlockFromSignalValue(\"blk[0].a;\")",
                                 "ERROR '' is not in a format to process as a signal." },
        PersonalityContextCase { "getBlockFromSignal(\"sigs\")", "STRING blk[0]" },
        PersonalityContextCase { "getBlockFromSignal(\"mixed\")", "STRING " },
        PersonalityContextCase { "getBlockFromSignal(\"nosig\")",
                                 "ERROR 'bad' is not in a format to process as a signal." },
        PersonalityContextCase { "getBlockFromSignal(\"none\")",
                                 "ERROR Parameter with id 'none' not found." },
        PersonalityContextCase { "getBlockFromSignal(\"failed\")",
                                 "ERROR Parameter evaluation failed. boom" }));

// hasConnection(base, n) looks up the parameter "base[n]" and is true when its value is not empty.
// A missing index, such as sig[2], is an error rather than false.
INSTANTIATE_TEST_SUITE_P(
    ChoiceAndConnectionFunctions, PersonalityContextRows,
    ::testing::Values(
        PersonalityContextCase { "hasVisibleOption(\"speed\")", "BOOL true" },
        PersonalityContextCase { "hasVisibleOption(\"hidden\")", "BOOL false" },
        PersonalityContextCase { "hasVisibleOption(\"blank\")", "BOOL false" },
        PersonalityContextCase { "hasVisibleOption(\"range\")",
                                 "ERROR Parameter range is not a choice based param." },
        PersonalityContextCase { "hasVisibleOption(\"none\")",
                                 "ERROR Unable to find choice based parameter: none" },
        PersonalityContextCase { "hasConnection(\"sig\", 0)", "BOOL false" },
        PersonalityContextCase { "hasConnection(\"sig\", 1)", "BOOL true" },
        // Read as 32 bits the index would be 0, whose value is empty.
        PersonalityContextCase { "hasConnection(\"sig\", 4294967296)", "BOOL true" },
        PersonalityContextCase { "hasConnection(\"sig\", 2)",
                                 "ERROR Unable to find connection for sig[2]" },
        PersonalityContextCase { "hasConnection(\"sig\")",
                                 "ERROR Expected 2 arguments for hasConnection but got 1" }));

// The instance name is asked at each lookup; a function name outside the
// table is no answer of this context.
TEST_F(PersonalityContextTest, InstanceNameIsReadAtEachLookupAndUnknownFunctionsFallThrough)
{
    // Changed after the context was built; the lookup returns the new name, so the name is not
    // captured when the context is made.
    instanceName = QStringLiteral("blk_0_port_3");
    EXPECT_EQ(evaluate("INST_NAME"), "STRING blk_0_port_3");
    // A fresh type manager is enough here, because neither call is expected to build an item.
    const expressions::KvExprTypeMgr types;
    // Calling the context directly, without the chain, shows that the personality's context itself
    // returns nullopt for a name outside its table.
    EXPECT_FALSE(context->callFunction(types, "noSuchFunction", {}).has_value());
    EXPECT_FALSE(context->lookupIdentifier(types, "noSuchName").has_value());
}

// Parameter values are read when asked, not when the context was made.
TEST_F(PersonalityContextTest, ParameterValuesAreReadAtEachQuestion)
{
    // This assignment happens after the context exists, and the next evaluation returns the new
    // value.
    params.at("period")->assignValue("250");
    EXPECT_EQ(evaluate("period"), "STRING 250");
    // sig[0] starts empty, so this assignment turns hasConnection for index 0 from false to true.
    params.at("sig[0]")->assignValue("q");
    EXPECT_EQ(evaluate("hasConnection(\"sig\", 0)"), "BOOL true");
}

} // namespace
