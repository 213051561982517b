#include "KvParametersFixtures.h"

#include "config_toolkit/parameters/KvConstraintTemplate.h"

#include "common/KvTestUtil.h"

#include <gtest/gtest.h>

using namespace orvo::config_toolkit;
using validation::KvConstraintTemplate;
using validation::KvConstraintType;

namespace {

struct TargetCase
{
    const char *name;
    const char *targetLocation;
    const char *valid;
    const char *target;
    bool imposes;
};

class ConstraintTemplateTargets : public ::testing::TestWithParam<TargetCase>
{
};

TEST_P(ConstraintTemplateTargets, ImposeOnlyOnWholeMatchesWhenValid)
{
    const TargetCase &c = GetParam();
    kvtest::KvRecordingCallback recorder;
    const KvConstraintTemplate made(KvConstraintType::DENY, c.targetLocation, c.valid, { "mode" });
    const auto constraints = made.instantiate("dev", c.target, recorder.callback());
    EXPECT_EQ(constraints.size(), c.imposes ? 1u : 0u);
    const auto pattern = made.targetLocationPattern(recorder.callback());
    EXPECT_EQ(pattern.has_value(), QString(c.valid).toLower() == "true");
    // Literal texts are never evaluated.
    EXPECT_TRUE(recorder.calls.empty());
}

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

TEST(ConstraintTemplate, EvaluatesMarkedTextsAndTreatsErrorsAsNotApplying)
{
    kvtest::KvRecordingCallback recorder;
    recorder.script("`${v}`", expressions::KvExprKind::BOOL, true);
    recorder.script("`${t}`", expressions::KvExprKind::STRING, "a.*");
    const KvConstraintTemplate marked(KvConstraintType::ACCEPT, "`${t}`", "`${v}`", { "p" });
    const auto pattern = marked.targetLocationPattern(recorder.callback());
    ASSERT_TRUE(pattern.has_value());
    EXPECT_EQ(pattern->first, KvConstraintType::ACCEPT);
    EXPECT_TRUE(pattern->second.match("ab[0]").hasMatch());
    EXPECT_EQ(marked.instantiate("dev", "ab[0]", recorder.callback()).size(), 1u);

    recorder.script("`${t}`", expressions::KvExprKind::STRING, "broken", true);
    EXPECT_FALSE(marked.targetLocationPattern(recorder.callback()).has_value());
    EXPECT_TRUE(marked.instantiate("dev", "ab[0]", recorder.callback()).empty());
    recorder.script("`${v}`", expressions::KvExprKind::BOOL, "broken", true);
    EXPECT_FALSE(marked.isValid(recorder.callback()));
}

} // namespace
