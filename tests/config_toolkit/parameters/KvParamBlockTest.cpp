// The block parameter over a fake design: its options collected from the
// personalities the design finds (numeric order, stable for equal labels,
// nameless ones skipped, first of a value kept), collected once between two
// evaluation passes, shown or hidden by the targets of its constraints,
// its constraints made for the personality it names, and whether an empty
// value passes (literal and expression).
#include "config_toolkit/parameters/KvParamBlock.h"

#include "KvParametersFixtures.h"

#include "config_toolkit/fitter/fitlib/KvFitChipLocation.h"
#include "config_toolkit/parameters/KvConstraintBase.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

namespace {

using namespace orvo::config_toolkit;
using fitter::fitlib::KvFitChipLocation;
using config_hw::KvPersonalityInfo;
using fitter::fitlib::KvFitChipLocation;
using expressions::KvExprKind;
using fitter::fitlib::KvFitChipLocation;
using parameters::KvParamBlock;
using parameters::KvParamTemplateBlock;
using validation::KvConstraintTemplate;
using validation::KvConstraintType;

// Finds the personalities whose location's name path the pattern matches,
// as the design does, and counts the searches.
class BlockTestDesign : public kvtest::KvFakeDesignContext
{
public:
    // The design's personalities in placement order. Both lookups walk this order, so it is the
    // order that equal labels must keep.
    std::vector<KvPersonalityInfo> placed;
    // Mutable so the const search can count itself; the caching test reads it to tell a fresh
    // collection of options from a reused one.
    mutable int searches = 0;
    mutable QStringList patterns;

    void place(const QString &location, const QString &label, const QString &name,
               const QString &device = QStringLiteral("dev"))
    {
        // The aggregate takes location, device, label and name in that order. The name is what
        // personalityByName compares and what the block offers as an option value.
        placed.push_back({ fitter::fitlib::KvFitChipLocation(location), device, label, name });
    }

    std::vector<KvPersonalityInfo> findPersonalities(const QString &pattern) const override
    {
        ++searches;
        patterns << pattern;
        // The pattern is an unanchored regular expression, so "tmr" finds every timer path but not
        // "uart[0]", while rule targets escape the brackets, as in "tmr\\[1\\]".
        const QRegularExpression expression(pattern);
        std::vector<KvPersonalityInfo> found;
        for (const KvPersonalityInfo &ref : placed) {
            if (expression.match(ref.location.namePath()).hasMatch())
                found.push_back(ref);
        }
        // Matches come back in placement order and unsorted, so any other order in the options is
        // the parameter's own.
        return found;
    }
    KvResultOrError<KvPersonalityInfo> personalityByName(const QString &name) const override
    {
        for (const KvPersonalityInfo &ref : placed) {
            if (ref.identifierName == name)
                return ref;
        }
        // The last test assigns the unknown "gone" and expects the pass to succeed anyway, with no
        // constraints.
        return KvError(-1, QStringLiteral("no personality"));
    }
};

// One Constraint child of the template, as written.
struct BlockTestRule
{
    // make turns paramIds into the constraint's parameter rules; the last test shows one
    // constraint built per id when the target matches.
    BlockTestRule(KvConstraintType type, const QString &target, const QString &valid,
                  const QStringList &paramIds = QStringList())
        : type(type), target(target), valid(valid), paramIds(paramIds)
    { }

    KvConstraintType type;
    QString target;
    // A literal such as "true" or "false", or a marked expression such as "`${applies}`" that the
    // recorder must have scripted.
    QString valid;
    QStringList paramIds;
};

class BlockTest : public ::testing::Test
{
protected:
    // The collator follows the default locale: fix it, so the order does
    // not depend on the machine's language settings.
    void SetUp() override
    {
        // Saved so TearDown can restore it; otherwise later tests in the same process would keep
        // the fixed English locale.
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override { QLocale::setDefault(m_locale); }

    // Builds a new template and parameter on each call, so the reference returned by an earlier
    // call is no longer valid.
    KvParamBlock &make(const QString &canBeEmpty, const std::vector<BlockTestRule> &rules = {})
    {
        std::vector<KvConstraintTemplate> constraints;
        for (const BlockTestRule &rule : rules)
            constraints.emplace_back(rule.type, rule.target, rule.valid,
                                     kvtest::namedParamRules(rule.paramIds));
        // The old parameter goes first, so no parameter outlives the template that paramTemplate()
        // returns for it.
        m_param.reset();
        // "tmr" is the block type searched for, and canBeEmpty is the text under test; the other
        // texts are the same for every test.
        m_template = std::make_unique<KvParamTemplateBlock>(
            "peer", "Peer", "g", "d", "true", "false", "tmr", canBeEmpty, std::move(constraints));
        m_param = m_template->createParam();
        // Options are found through this context, which is the fixture's design, so it must be set
        // before the first options() call.
        m_param->setDesignContext(&design);
        return static_cast<KvParamBlock &>(*m_param);
    }

    // The recorder answers only the texts scripted on it and records each call, so a test can
    // drive a pass and also observe it.
    KvError validate(KvParamBlock &param) { return param.evaluate(recorder.callback()); }

    // The option values in order, hidden ones marked "-".
    static QStringList listed(const KvParamBlock &param)
    {
        const parameters::KvParamOptions options = param.options();
        QStringList values;
        // For example, with t0 shown and t1 hidden, the list is "t0", "-t1".
        for (const QString &value : options.order)
            values << (options.find(value)->visible ? value : QLatin1Char('-') + value);
        return values;
    }

    BlockTestDesign design;
    kvtest::KvRecordingCallback recorder;

private:
    QLocale m_locale;
    std::unique_ptr<KvParamTemplateBlock> m_template;
    std::unique_ptr<parameters::KvParam> m_param;
};

TEST_F(BlockTest, OptionsAreThePersonalitiesOfTheBlockTypeInNumericOrder)
{
    design.place("tmr[10]", "Timer 10 (t10)", "t10");
    design.place("tmr[2]", "Timer 2 (t2)", "t2", "dev2");
    design.place("uart[0]", "Uart 0 (u0)", "u0");
    design.place("tmr[3]", "Timer 3", "");
    // Equal labels keep the design's order; a repeated value keeps its first.
    design.place("tmr[5]", "Timer 5 (x)", "tb");
    design.place("tmr[4]", "Timer 5 (x)", "ta");
    design.place("tmr[6]", "Timer 1 (t2)", "t2");
    KvParamBlock &param = make("false");

    EXPECT_EQ(param.type(), parameters::KvParamType::BLOCK);
    // Trace: "uart[0]" fails the "tmr" pattern, and the nameless tmr[3] is skipped. The rest sort
    // by label in numeric order: Timer 1, Timer 2, Timer 5, Timer 5, Timer 10, with tb before ta
    // as placed. The Timer 2 personality is dropped because Timer 1 already gave t2, which is why
    // the display name below is "Timer 1 (t2)".
    EXPECT_EQ(listed(param), QStringList({ "t2", "tb", "ta", "t10" }));
    // A single search, using the block type as its pattern, serves the whole list.
    EXPECT_EQ(design.patterns, QStringList({ "tmr" }));
    const parameters::KvParamOptions options = param.options();
    EXPECT_EQ(options.find("t2")->displayName, "Timer 1 (t2)");
    EXPECT_EQ(options.find("t2")->guidance, 3);
    // There are no constraint templates and the value is empty, so nothing is built.
    EXPECT_TRUE(param.constraints().empty());
}

// Enough equal labels that an unstable sort would reorder them.
TEST_F(BlockTest, EqualLabelsKeepTheDesignsOrder)
{
    QStringList expected;
    for (int i = 0; i < 40; ++i) {
        // Names count down from n39 while placement counts up, so an order by name would not give
        // the expected list.
        const QString name = QStringLiteral("n%1").arg(39 - i);
        design.place(QStringLiteral("tmr[%1]").arg(i), i % 2 ? "Timer B" : "Timer A", name);
        expected << name;
    }
    // A first, then B, each in the design's order.
    QStringList aFirst;
    for (int i = 0; i < 40; i += 2)
        aFirst << expected.at(i);
    for (int i = 1; i < 40; i += 2)
        aFirst << expected.at(i);
    // Forty options in two label groups: the twenty at even i ("Timer A") come first, then the odd
    // ones, each group in placement order.
    EXPECT_EQ(listed(make("false")), aFirst);
}

TEST_F(BlockTest, OptionsAreCollectedOnceBetweenValidations)
{
    design.place("tmr[0]", "Timer 0", "t0");
    KvParamBlock &param = make("false");
    EXPECT_EQ(listed(param), QStringList({ "t0" }));
    design.place("tmr[1]", "Timer 1", "t1");
    EXPECT_EQ(listed(param), QStringList({ "t0" })) << "the design's change is not seen yet";
    // The first listed call did the only search; the second reused its result.
    EXPECT_EQ(design.searches, 1);

    EXPECT_EQ(validate(param), KvError::success());
    EXPECT_EQ(design.searches, 1) << "a validation drops the options, it does not collect them";
    EXPECT_EQ(listed(param), QStringList({ "t0", "t1" }));
    param.valueErrors();
    // Two searches, not three: valueErrors reused the options that the listed call just above
    // collected, with no pass in between.
    EXPECT_EQ(design.searches, 2);
}

TEST_F(BlockTest, LiteralCanBeEmptyIsReadWithoutRegardToCase)
{
    design.place("tmr[0]", "Timer 0", "t0");
    KvParamBlock &accepting = make("TRUE");
    EXPECT_FALSE(accepting.validateValue("").error.isError());
    EXPECT_EQ(validate(accepting), KvError::success());
    EXPECT_TRUE(recorder.calls.empty()) << "a literal text is never evaluated";
    EXPECT_TRUE(accepting.validateValue("").details.empty());
    // A value that names no option still fails, and the message quotes the parameter's display
    // name.
    EXPECT_EQ(accepting.validateValue("nope").error.message(),
              "'nope' is not a valid choice for the 'Peer' parameter.");

    KvParamBlock &refusing = make("false");
    EXPECT_EQ(refusing.validateValue("").error.message(),
              "The 'Peer' parameter must not be empty.");
    EXPECT_FALSE(refusing.validateValue("t0").error.isError());
}

TEST_F(BlockTest, CanBeEmptyExpressionFollowsTheLastSuccessfulEvaluation)
{
    const QString text = QStringLiteral("`${allowNone}`");
    KvParamBlock &param = make(text);
    EXPECT_TRUE(param.validateValue("").error.isError()) << "rejected before any validation";

    recorder.script(text, KvExprKind::BOOL, true);
    EXPECT_EQ(validate(param), KvError::success());
    EXPECT_FALSE(param.validateValue("").error.isError());
    // With the empty value allowed, the unassigned parameter reports no value error.
    EXPECT_TRUE(param.valueErrors().empty());

    // The fourth argument makes this text fail with the given message, which evaluate then
    // returns.
    recorder.script(text, KvExprKind::BOOL, QStringLiteral("no such name"), true);
    EXPECT_EQ(validate(param), KvError(-1, QStringLiteral("no such name")));
    EXPECT_FALSE(param.validateValue("").error.isError()) << "the flag keeps its value";

    recorder.script(text, KvExprKind::BOOL, false);
    EXPECT_EQ(validate(param), KvError::success());
    // No personality is placed in this test. So the refusal is the no-valid-value message that a
    // choice without entries also gives, not "must not be empty".
    EXPECT_EQ(param.validateValue("").error.message(),
              "The 'Peer' parameter requires a value, but no valid value is available.");
}

struct BlockVisibilityCase
{
    const char *name;
    std::vector<BlockTestRule> rules;
    QStringList listed;
};

// gtest calls this to print a case, so a failure names the case instead of dumping its bytes.
void PrintTo(const BlockVisibilityCase &c, std::ostream *os) { *os << c.name; }

class BlockVisibility : public BlockTest, public ::testing::WithParamInterface<BlockVisibilityCase>
{
};

TEST_P(BlockVisibility, TargetsOfTheConstraintsDecideWhatIsShown)
{
    design.place("tmr[0]", "Timer 0", "t0");
    design.place("tmr[1]", "Timer 1", "t1");
    design.place("tmr[2]", "Timer 2", "t2");
    // Only the last case uses this expression; the other cases have literal conditions.
    recorder.script("`${applies}`", KvExprKind::BOOL, true);
    KvParamBlock &param = make("false", GetParam().rules);
    EXPECT_EQ(listed(param), QStringList({ "t0", "t1", "t2" })) << "no targets before validation";
    ASSERT_EQ(validate(param), KvError::success());
    EXPECT_EQ(listed(param), GetParam().listed);
}

// Traces: DENY hides only what its target matches. With two REQUIRE rules, only the first rule's
// tmr[1] stays shown. When the first rule is ACCEPT, t0 and t2 are shown because some rule's
// pattern matches them, even the DENY one. A "false" condition gives no target, so nothing is
// hidden.
INSTANTIATE_TEST_SUITE_P(
    ConstraintTypes, BlockVisibility,
    ::testing::Values(
        BlockVisibilityCase { "DenyHidesItsTarget",
                              { BlockTestRule { KvConstraintType::DENY, "tmr\\[1\\]", "true" } },
                              { "t0", "-t1", "t2" } },
        BlockVisibilityCase { "OnlyTheFirstRequireCounts",
                              { BlockTestRule { KvConstraintType::REQUIRE, "tmr\\[1\\]", "true" },
                                BlockTestRule { KvConstraintType::REQUIRE, "tmr\\[2\\]", "true" } },
                              { "-t0", "t1", "-t2" } },
        BlockVisibilityCase { "FirstAcceptShowsWhatAnyPatternMatches",
                              { BlockTestRule { KvConstraintType::ACCEPT, "tmr\\[0\\]", "true" },
                                BlockTestRule { KvConstraintType::DENY, "tmr\\[2\\]", "true" } },
                              { "t0", "-t1", "t2" } },
        BlockVisibilityCase { "ConstraintNotValidGivesNoTarget",
                              { BlockTestRule { KvConstraintType::DENY, "tmr\\[1\\]", "false" } },
                              { "t0", "t1", "t2" } },
        BlockVisibilityCase {
            "ValidConditionAsExpression",
            { BlockTestRule { KvConstraintType::DENY, "tmr\\[1\\]", "`${applies}`" } },
            { "t0", "-t1", "t2" } }),
    [](const ::testing::TestParamInfo<BlockVisibilityCase> &info) { return info.param.name; });

TEST_F(BlockTest, HiddenOptionFailsTheValueCheck)
{
    design.place("tmr[0]", "Timer 0", "t0");
    design.place("tmr[1]", "Timer 1", "t1");
    KvParamBlock &param =
        make("false", { BlockTestRule { KvConstraintType::DENY, "tmr\\[1\\]", "true" } });
    // t1 is a placed option, so the assignment is accepted; only the pass hides it.
    param.assignValue("t1");
    EXPECT_TRUE(param.valueErrors().empty()) << "shown before the validation";
    ASSERT_EQ(validate(param), KvError::success());
    const std::vector<parameters::KvParamValueError> errors = param.valueErrors();
    ASSERT_EQ(errors.size(), 1u);
    // The message names the option by its label, "Timer 1", not by t1, and the reference is the
    // parameter id "peer".
    EXPECT_EQ(errors[0].error.message(),
              "'Timer 1' is not a valid choice for the 'Peer' parameter.");
    EXPECT_EQ(errors[0].reference, "peer");
}

TEST_F(BlockTest, ConstraintsAreMadeForTheNamedPersonalityAtEachValidation)
{
    design.place("tmr[0]", "Timer 0", "t0", "devA");
    design.place("tmr[1]", "Timer 1", "t1", "devB");
    KvParamBlock &param =
        make("false",
             { BlockTestRule { KvConstraintType::REQUIRE, "tmr\\[\\d+\\]", "true", { "mode" } },
               BlockTestRule { KvConstraintType::REQUIRE, "tmr\\[1\\]", "true", { "a", "b" } } });

    ASSERT_EQ(validate(param), KvError::success());
    EXPECT_TRUE(param.constraints().empty()) << "an empty value names no personality";

    param.assignValue("t1");
    ASSERT_EQ(validate(param), KvError::success());
    const auto constraints = param.constraints();
    // t1 is at tmr[1], which both patterns match: "mode" comes from the first rule, then "a" and
    // "b" from the second, in rule order.
    ASSERT_EQ(constraints.size(), 3u);
    EXPECT_EQ(constraints[0]->paramId(), "mode");
    EXPECT_EQ(constraints[0]->deviceId(), "devB");
    EXPECT_EQ(constraints[0]->targetLocation(), "tmr[1]");
    EXPECT_EQ(constraints[1]->paramId(), "a");
    EXPECT_EQ(constraints[2]->paramId(), "b");

    param.assignValue("t0");
    ASSERT_EQ(validate(param), KvError::success());
    ASSERT_EQ(param.constraints().size(), 1u) << "rebuilt, not added to";
    // Only the \d+ rule matches tmr[0], so the single constraint is "mode".
    EXPECT_EQ(param.constraints()[0]->targetLocation(), "tmr[0]");

    param.assignValue("gone");
    EXPECT_EQ(validate(param), KvError::success()) << "an unknown name does not fail the pass";
    EXPECT_TRUE(param.constraints().empty());
}

} // namespace
