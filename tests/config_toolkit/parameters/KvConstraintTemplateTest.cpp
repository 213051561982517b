/*
 * Tests how constraint templates become constraints at a target location. A KvConstraintTemplate
 * holds a constraint type, a target-location pattern, a validity text and a list of per-parameter
 * rules. instantiate, given a device and a target, returns the constraints of the rules that apply
 * there, and targetLocationPattern returns the type with the compiled pattern. Texts marked with
 * backquotes go to the evaluation callback of a KvRecordingCallback. That callback answers with
 * scripted values or errors and records each text it receives, so the tests can check both the
 * results and the exact order of evaluation. Unmarked texts are used as literals. REF_LOCATION in
 * a marked text is replaced by the target, but only when isSpliceableLocation accepts the target.
 */
#include "KvParametersFixtures.h"

#include "config_toolkit/fitter/fitlib/KvDebugCapture.h"

#include "config_toolkit/parameters/KvConstraintChoice.h"
#include "config_toolkit/parameters/KvConstraintRange.h"
#include "config_toolkit/parameters/KvConstraintTemplate.h"
#include "config_toolkit/parameters/KvParamConstraintTemplateChoice.h"

#include "common/KvTestUtil.h"

#include <gtest/gtest.h>

using namespace orvo::config_toolkit;
using validation::KvConstraintTemplate;
using validation::KvConstraintType;
using validation::KvParamConstraintTemplate;
using validation::KvParamConstraintTemplateChoice;
using validation::KvParamConstraintTemplateFixed;
using validation::KvParamConstraintTemplateRange;
using Kind = expressions::KvExprKind;

namespace {

// One row of the target-matching table: the template's location pattern and validity text, the
// target tried, and whether a constraint should come out.
struct TargetCase
{
    const char *name;
    const char *targetLocation;
    const char *valid;
    const char *target;
    // True when instantiate at target must return exactly one constraint; the template carries the
    // single rule "mode", so one is the most it can give.
    bool imposes;
};

class ConstraintTemplateTargets : public ::testing::TestWithParam<TargetCase>
{
};

// The pattern must match the whole target, so "blk\\[0\\]" against "blk[0].x[1]" matches only a
// prefix and gives nothing. Validity reads true regardless of case, so "TRUE" applies just like
// "true".
TEST_P(ConstraintTemplateTargets, ImposeOnlyOnWholeMatchesWhenValid)
{
    const TargetCase &c = GetParam();
    kvtest::KvRecordingCallback recorder;
    const KvConstraintTemplate made(KvConstraintType::DENY, c.targetLocation, c.valid,
                                    kvtest::namedParamRules({ "mode" }));
    const auto constraints = made.instantiate("dev", c.target, recorder.callback());
    EXPECT_EQ(constraints.size(), c.imposes ? 1u : 0u);
    const auto pattern = made.targetLocationPattern(recorder.callback());
    // A pattern comes back only when the validity text reads true; the expected result lowers the
    // case in the same way, so "TRUE" expects a pattern and "false" expects none.
    EXPECT_EQ(pattern.has_value(), QString(c.valid).toLower() == "true");
    // Literal texts are never evaluated.
    EXPECT_TRUE(recorder.calls.empty());
}

// The last lambda turns each case name into the test name. Unescaped, "timer[0]" is the class [0]:
// it matches "timer0" but not the text "timer[0]".
INSTANTIATE_TEST_SUITE_P(
    Cases, ConstraintTemplateTargets,
    ::testing::Values(TargetCase { "Applies", "blk\\[0\\]", "true", "blk[0]", true },
                      TargetCase { "CapitalTrue", "blk\\[0\\]", "TRUE", "blk[0]", true },
                      TargetCase { "NotValid", "blk\\[0\\]", "false", "blk[0]", false },
                      TargetCase { "NoPartialMatch", "blk\\[0\\]", "true", "blk[0].x[1]", false },
                      // Written plainly, the brackets form a character class.
                      TargetCase { "BracketsAreAClass", "timer[0]", "true", "timer0", true },
                      TargetCase { "BracketsMissTheText", "timer[0]", "true", "timer[0]", false }),
    [](const ::testing::TestParamInfo<TargetCase> &info) { return info.param.name; });

// Here both the location pattern and the validity are marked texts. With ${t} answering "a.*", the
// pattern matches "ab[0]" and the rule applies. When ${t} fails, there is no pattern and
// instantiate returns an empty list rather than an error. When ${v} fails, isValid is false.
TEST(ConstraintTemplate, EvaluatesMarkedTextsAndTreatsErrorsAsNotApplying)
{
    kvtest::KvRecordingCallback recorder;
    // script sets the answer the callback gives for that exact text. Scripting the same text again
    // replaces the answer, which the second half of this test relies on.
    recorder.script("`${v}`", expressions::KvExprKind::BOOL, true);
    recorder.script("`${t}`", expressions::KvExprKind::STRING, "a.*");
    const KvConstraintTemplate marked(KvConstraintType::ACCEPT, "`${t}`", "`${v}`",
                                      kvtest::namedParamRules({ "p" }));
    const auto pattern = marked.targetLocationPattern(recorder.callback());
    ASSERT_TRUE(pattern.has_value());
    EXPECT_EQ(pattern->first, KvConstraintType::ACCEPT);
    // "a.*" has to cover all of "ab[0]", brackets included, for the match to count.
    EXPECT_TRUE(pattern->second.match("ab[0]").hasMatch());
    EXPECT_EQ(marked.instantiate("dev", "ab[0]", recorder.callback()).size(), 1u);

    recorder.script("`${t}`", expressions::KvExprKind::STRING, "broken", true);
    EXPECT_FALSE(marked.targetLocationPattern(recorder.callback()).has_value());
    EXPECT_TRUE(marked.instantiate("dev", "ab[0]", recorder.callback()).empty());
    recorder.script("`${v}`", expressions::KvExprKind::BOOL, "broken", true);
    EXPECT_FALSE(marked.isValid(recorder.callback()));
}

// One line per outcome: the kind with its values, severity and message, or
// the error text.
QString describe(const KvResultOrError<std::unique_ptr<validation::KvConstraintBase>> &made)
{
    // Only the message of an error is kept, so error cases compare just that text.
    if (!made.hasValue())
        return "error: " + made.error().message();
    const validation::KvConstraintBase &c = *made.value();
    QString text;
    // The kind is chosen by dynamic_cast. A choice joins its values with '|': the values a, B, c
    // give "choice a|B|c". An empty choice gives "choice " followed by " sev", which is why the
    // expected text has two spaces.
    if (const auto *choice = dynamic_cast<const validation::KvConstraintChoice *>(&c)) {
        text = "choice " + QStringList(choice->values().begin(), choice->values().end()).join('|');
    } else if (const auto *range = dynamic_cast<const validation::KvConstraintRange *>(&c)) {
        // The bounds print as "1..10" for 1 and 10, and "pref 2.5" is added only when a preferred
        // value exists.
        text = QString("range %1..%2").arg(range->min()).arg(range->max());
        if (range->preferred())
            text += QString(" pref %1").arg(*range->preferred());
    }
    // A missing severity prints "none", so it stays distinct from a severity of 0.
    text += " sev " + (c.severity() ? QString::number(*c.severity()) : QString("none"));
    text += " msg " + c.failureMessage();
    // Device, target and parameter are joined with colons, e.g. "dev:tmr[1]:mode".
    text += " at " + c.deviceId() + ":" + c.targetLocation() + ":" + c.paramId();
    return text;
}

// One scripted reply. When error is true, value holds the error message, which describe then shows
// as "error: ...".
struct ScriptedAnswer
{
    const char *text;
    Kind kind;
    QVariant value;
    bool error;
};

struct ParamRuleCase
{
    const char *name;
    // Builds a fresh rule for each run, because a unique_ptr can't be copied out of a test
    // parameter.
    std::function<std::unique_ptr<KvParamConstraintTemplate>()> make;
    std::vector<ScriptedAnswer> script;
    // The line describe should produce for the constraint made at "dev", "tmr[1]".
    const char *expected;
    // The texts handed to the evaluation function, in order.
    std::vector<const char *> evaluated;
};

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const ParamRuleCase &c, std::ostream *os) { *os << c.name; }

class ParamRules : public ::testing::TestWithParam<ParamRuleCase>
{
};

// Every rule is instantiated at "tmr[1]", so a marked REF_LOCATION reaches the callback as tmr[1];
// that is why the scripted texts spell out tmr[1].
TEST_P(ParamRules, MakeTheirConstraintAtTheTarget)
{
    const ParamRuleCase &c = GetParam();
    kvtest::KvRecordingCallback recorder;
    for (const ScriptedAnswer &answer : c.script)
        recorder.script(answer.text, answer.kind, answer.value, answer.error);
    const auto rule = c.make();
    EXPECT_EQ(describe(rule->instantiate("dev", "tmr[1]", recorder.callback())), c.expected);
    // Keeps only the text of each recorded call, so the order of evaluation can be compared.
    std::vector<QString> evaluated;
    for (const auto &call : recorder.calls)
        evaluated.push_back(call.first);
    EXPECT_EQ(evaluated, std::vector<QString>(c.evaluated.begin(), c.evaluated.end()));
}

// A rule on "mode" that always applies; its one value becomes a single-value choice such as
// "choice fast".
std::function<std::unique_ptr<KvParamConstraintTemplate>()>
fixed(std::optional<int> severity, const char *reason, const char *value)
{
    return [=] {
        return std::make_unique<KvParamConstraintTemplateFixed>("mode", severity, reason, "true",
                                                                value);
    };
}

// A rule on "rate" with severity 1 and reason "r". min, max and preferred are texts, literal or
// marked.
std::function<std::unique_ptr<KvParamConstraintTemplate>()> ranged(const char *min, const char *max,
                                                                   const char *preferred)
{
    return [=] {
        return std::make_unique<KvParamConstraintTemplateRange>("rate", 1, "r", "true", min, max,
                                                                preferred);
    };
}

// A rule on "pick" with severity 0 and reason "c", offering the given options in order.
std::function<std::unique_ptr<KvParamConstraintTemplate>()> chosen(std::vector<QString> options)
{
    return [=] {
        return std::make_unique<KvParamConstraintTemplateChoice>("pick", 0, "c", "true", options);
    };
}

// In FixedMarkedSeesTheTarget the value is evaluated before the reason. A failing reason does not
// fail the rule; it leaves the message empty, hence "msg  at". A literal bound that is not a
// number reads as 0, so "x10" gives the range 1..0. An empty preferred text means there is no
// preferred value. A failing preferred value fails the whole rule.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParamRules,
    ::testing::Values(
        ParamRuleCase { "FixedLiteral",
                        fixed(std::nullopt, "plain", "fast"),
                        {},
                        "choice fast sev none msg plain at dev:tmr[1]:mode",
                        {} },
        ParamRuleCase { "FixedMarkedSeesTheTarget",
                        fixed(1, "`${why(REF_LOCATION)}`", "`${v(REF_LOCATION)}`"),
                        { { "`${v(tmr[1])}`", Kind::STRING, "slow", false },
                          { "`${why(tmr[1])}`", Kind::STRING, "because", false } },
                        "choice slow sev 1 msg because at dev:tmr[1]:mode",
                        { "`${v(tmr[1])}`", "`${why(tmr[1])}`" } },
        ParamRuleCase { "FixedFailing",
                        fixed(0, "r", "`${v}`"),
                        { { "`${v}`", Kind::STRING, "no v here", true } },
                        "error: no v here",
                        { "`${v}`" } },
        ParamRuleCase { "ReasonFailingIsEmpty",
                        fixed(0, "`${why}`", "x"),
                        { { "`${why}`", Kind::STRING, "broken", true } },
                        "choice x sev 0 msg  at dev:tmr[1]:mode",
                        { "`${why}`" } },
        ParamRuleCase { "RangeLiteral",
                        ranged("1", "10", "2.5"),
                        {},
                        "range 1..10 pref 2.5 sev 1 msg r at dev:tmr[1]:rate",
                        {} },
        ParamRuleCase { "RangeWithoutPreferred",
                        ranged("1", "x10", ""),
                        {},
                        "range 1..0 sev 1 msg r at dev:tmr[1]:rate",
                        {} },
        ParamRuleCase { "RangeMarked",
                        ranged("`${lo}`", "`${hi}`", "`${p}`"),
                        { { "`${lo}`", Kind::FLOAT, 2, false },
                          { "`${hi}`", Kind::FLOAT, 4, false },
                          { "`${p}`", Kind::FLOAT, 3, false } },
                        "range 2..4 pref 3 sev 1 msg r at dev:tmr[1]:rate",
                        { "`${lo}`", "`${hi}`", "`${p}`" } },
        // A failed min stops at once: max is never evaluated.
        ParamRuleCase {
            "RangeMinFailingLeavesMaxUnevaluated",
            ranged("`${lo}`", "`${hi}`", ""),
            { { "`${lo}`", Kind::FLOAT, "no lo", true }, { "`${hi}`", Kind::FLOAT, 4, false } },
            "error: no lo",
            { "`${lo}`" } },
        ParamRuleCase { "RangePreferredFailing",
                        ranged("1", "2", "`${p}`"),
                        { { "`${p}`", Kind::FLOAT, "no p", true } },
                        "error: no p",
                        { "`${p}`" } },
        ParamRuleCase { "ChoiceInOrder",
                        chosen({ "a", "`${b}`", "c" }),
                        { { "`${b}`", Kind::STRING, "B", false } },
                        "choice a|B|c sev 0 msg c at dev:tmr[1]:pick",
                        { "`${b}`" } },
        // Every option is tried; the last failure is the one reported.
        ParamRuleCase { "ChoiceTwoFailingGivesTheSecond",
                        chosen({ "`${x}`", "ok", "`${y}`" }),
                        { { "`${x}`", Kind::STRING, "first", true },
                          { "`${y}`", Kind::STRING, "second", true } },
                        "error: second",
                        { "`${x}`", "`${y}`" } },
        ParamRuleCase {
            "ChoiceWithoutOptions", chosen({}), {}, "choice  sev 0 msg c at dev:tmr[1]:pick", {} }),
    [](const ::testing::TestParamInfo<ParamRuleCase> &info) { return info.param.name; });

// A validity text with REF_LOCATION is evaluated at the target. A failed evaluation counts as
// false.
TEST(ParamRule, ValidSeesTheTargetAndFailureCountsAsFalse)
{
    kvtest::KvRecordingCallback recorder;
    const KvParamConstraintTemplateFixed rule("mode", 0, "r", "`${ok(REF_LOCATION)}`", "x");
    recorder.script("`${ok(tmr[1])}`", Kind::BOOL, true);
    EXPECT_TRUE(rule.isValidAt("dev", "tmr[1]", recorder.callback()));
    recorder.script("`${ok(tmr[1])}`", Kind::BOOL, "broken", true);
    EXPECT_FALSE(rule.isValidAt("dev", "tmr[1]", recorder.callback()));
    // The trailing space keeps "TRUE " from reading as true; being a literal, it is not evaluated
    // either.
    EXPECT_FALSE(KvParamConstraintTemplateFixed("mode", 0, "r", "TRUE ", "x")
                     .isValidAt("dev", "tmr[1]", recorder.callback()));
}

// A template keeps the rules that apply and work, in order; a failing one is
// logged with its error and left out, one that does not apply is skipped.
TEST(ConstraintTemplate, KeepsTheRulesThatApplyLoggingFailures)
{
    std::vector<std::unique_ptr<KvParamConstraintTemplate>> rules;
    // Applies, but its value fails: it is dropped and its error is logged.
    rules.push_back(std::make_unique<KvParamConstraintTemplateFixed>("a", 0, "", "true", "`${v}`"));
    // Validity is false, so this rule is skipped without a log line.
    rules.push_back(std::make_unique<KvParamConstraintTemplateFixed>("b", 0, "", "false", "1"));
    // Has no severity; this is the one rule expected to survive, with its severity still unset.
    rules.push_back(
        std::make_unique<KvParamConstraintTemplateFixed>("c", std::nullopt, "", "true", "2"));
    // "tmr\\[\\d\\]" covers "tmr[1]" whole, so the template itself applies.
    const KvConstraintTemplate made(KvConstraintType::REQUIRE, "tmr\\[\\d\\]", "true",
                                    std::move(rules));
    kvtest::KvRecordingCallback recorder;
    recorder.script("`${v}`", Kind::STRING, "v is unknown", true);
    // Collects the debug lines written while it exists, here during the instantiate call.
    KvDebugCapture capture;
    const auto constraints = made.instantiate("dev", "tmr[1]", recorder.callback());
    ASSERT_EQ(constraints.size(), 1u);
    EXPECT_EQ(constraints[0]->paramId(), "c");
    EXPECT_FALSE(constraints[0]->severity().has_value());
    // Only the error text of rule "a" is logged; skipping rule "b" writes nothing.
    EXPECT_EQ(capture.lines(), QStringList { "v is unknown" });
}

// The location reaches expression text only when it cannot change what the
// expression does: any other character and the rule imposes nothing, with
// one line on the debug log, and nothing is evaluated.
struct SpliceCase
{
    const char *name;
    // Each case puts REF_LOCATION into exactly one of validity, value or reason; the other two
    // stay literal.
    const char *valid;
    const char *value;
    const char *reason;
};

void PrintTo(const SpliceCase &c, std::ostream *os) { *os << c.name; }

class RefusedSplice : public ::testing::TestWithParam<SpliceCase>
{
};

TEST_P(RefusedSplice, ImposesNothingForAnUnsafeLocation)
{
    const SpliceCase &c = GetParam();
    // Besides the plain "tmr[1]", this target holds a backquote, dollar, braces, parentheses and
    // quotes, and isSpliceableLocation rejects each of these.
    const QString unsafe = "tmr[1]`+`${run(\"rm\")}";
    std::vector<std::unique_ptr<KvParamConstraintTemplate>> rules;
    rules.push_back(
        std::make_unique<KvParamConstraintTemplateFixed>("mode", 0, c.reason, c.valid, c.value));
    // "tmr.*" matches the whole of the rejected target, so the refusal comes from splicing, not
    // from the pattern.
    const KvConstraintTemplate made(KvConstraintType::REQUIRE, "tmr.*", "true", std::move(rules));
    kvtest::KvRecordingCallback recorder;
    // Answers for the spliced texts at "tmr[1]", so the plain run below can evaluate whichever
    // text the case marks.
    recorder.script("`${on(tmr[1])}`", Kind::BOOL, true);
    recorder.script("`${v(tmr[1])}`", Kind::STRING, "x");
    recorder.script("`${r(tmr[1])}`", Kind::STRING, "why");
    {
        // Scoped to this block, so the single expected line covers only the refused call.
        KvDebugCapture capture;
        EXPECT_TRUE(made.instantiate("dev", unsafe, recorder.callback()).empty());
        ASSERT_EQ(capture.lines().size(), 1);
        EXPECT_TRUE(capture.lines()[0].startsWith("Refused to place the location"));
        // The refusal happens before any text reaches the callback.
        EXPECT_TRUE(recorder.calls.empty());
    }
    // The same rule at a plain location is spliced and applies.
    const auto plain = made.instantiate("dev", "tmr[1]", recorder.callback());
    ASSERT_EQ(plain.size(), 1u);
    // In the InValue case "x" comes from evaluating ${v(tmr[1])}; in the other cases it is the
    // literal value.
    EXPECT_EQ(plain[0]->suggestedValue(), "x");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedSplice,
    ::testing::Values(SpliceCase { "InValid", "`${on(REF_LOCATION)}`", "x", "why" },
                      SpliceCase { "InValue", "true", "`${v(REF_LOCATION)}`", "why" },
                      SpliceCase { "InReason", "true", "x", "`${r(REF_LOCATION)}`" }),
    [](const ::testing::TestParamInfo<SpliceCase> &info) { return info.param.name; });

TEST(ConstraintTemplate, SplicesOnlyPlainLocations)
{
    // The accepted samples use only ASCII letters, digits, dots, underscores and square brackets,
    // and the empty text is accepted too.
    for (const char *ok : { "", "tmr[1]", "a.b_c[10].D9" })
        EXPECT_TRUE(validation::isSpliceableLocation(ok)) << ok;
    // Each rejected sample adds one other character: a backquote, space, brace, dollar, non-ASCII
    // letter, newline, quote or parentheses. fromUtf8 makes "é" a single character.
    for (const char *bad : { "tmr[1]`", "a b", "x}", "t$", "é", "a\nb", "a\"b", "f(x)" })
        EXPECT_FALSE(validation::isSpliceableLocation(QString::fromUtf8(bad))) << bad;
    // A literal text is never evaluated, so any location is fine there.
    std::vector<std::unique_ptr<KvParamConstraintTemplate>> rules;
    // In literal texts REF_LOCATION is left as written, never replaced.
    rules.push_back(std::make_unique<KvParamConstraintTemplateFixed>("m", 0, "REF_LOCATION", "true",
                                                                     "REF_LOCATION"));
    const KvConstraintTemplate made(KvConstraintType::REQUIRE, ".*", "true", std::move(rules));
    kvtest::KvRecordingCallback recorder;
    // "a b" is not spliceable, yet the rule applies because none of its texts needs splicing.
    const auto constraints = made.instantiate("dev", "a b", recorder.callback());
    ASSERT_EQ(constraints.size(), 1u);
    EXPECT_EQ(constraints[0]->suggestedValue(), "REF_LOCATION");
}

} // namespace
