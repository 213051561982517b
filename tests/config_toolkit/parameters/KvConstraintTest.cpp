/*
 * Tests the constraint objects a template produces. A choice accepts one of its listed values, a
 * range accepts a number between its bounds, and the base class accepts nothing. Each table row
 * builds one constraint through a factory and checks three things: whether it can be satisfied at
 * all, which value it suggests, and whether a map of parameter values satisfies it. A last test
 * checks that the constructor's fields are kept as given.
 */
#include "config_toolkit/parameters/KvConstraintChoice.h"
#include "config_toolkit/parameters/KvConstraintRange.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace orvo::config_toolkit;
using validation::KvConstraintBase;
using validation::KvConstraintChoice;
using validation::KvConstraintRange;

namespace {

struct ConstraintCase
{
    const char *name;
    // Builds a fresh constraint for each run, because a unique_ptr can't be copied out of a test
    // parameter.
    std::function<std::unique_ptr<KvConstraintBase>()> make;
    bool satisfiable;
    // Expected suggestedValue text; "" where nothing can be suggested.
    const char *suggested;
    // Values of the target personality, and whether they satisfy.
    std::map<QString, QString> values;
    bool satisfied;
};

void PrintTo(const ConstraintCase &c, std::ostream *os) { *os << c.name; }

// A choice on parameter "mode" at "dev", "tmr[1]" with no severity, so only the value lists differ
// between rows.
std::unique_ptr<KvConstraintBase> choice(std::vector<QString> values)
{
    return std::make_unique<KvConstraintChoice>("dev", "tmr[1]", "mode", std::nullopt, "why",
                                                values);
}

// A range on the same parameter with severity 1; preferred may be absent.
std::unique_ptr<KvConstraintBase> range(double min, double max, std::optional<double> preferred)
{
    return std::make_unique<KvConstraintRange>("dev", "tmr[1]", "mode", 1, "why", min, max,
                                               preferred);
}

class Constraints : public ::testing::TestWithParam<ConstraintCase>
{
};

TEST_P(Constraints, AnswerWhatTheyAllowAndSuggest)
{
    const ConstraintCase &c = GetParam();
    const auto constraint = c.make();
    EXPECT_EQ(constraint->isSatisfiable(), c.satisfiable);
    EXPECT_EQ(constraint->suggestedValue(), QString(c.suggested));
    EXPECT_EQ(constraint->isSatisfied(c.values), c.satisfied);
}

// Range bounds are inclusive: 10 passes in 1..10. An upside-down range is unsatisfiable yet still
// suggests its minimum. A preferred value outside the bounds falls back to the minimum. 1000000 is
// suggested as "1e+06", and "1e6" is read as a number. "fast" reads as 0, so it passes -1..1. A
// missing parameter never satisfies.
INSTANTIATE_TEST_SUITE_P(
    Cases, Constraints,
    ::testing::Values(
        ConstraintCase {
            "EmptyChoice", [] { return choice({}); }, false, "", { { "mode", "" } }, false },
        ConstraintCase { "ChoiceExact",
                         [] {
                             // The first listed value is the suggestion; "B" is accepted because
                             // it is listed.
                             return choice({ "A", "B" });
                         },
                         true,
                         "A",
                         { { "mode", "B" } },
                         true },
        ConstraintCase { "ChoiceCaseSensitive",
                         [] {
                             // Matching is case-sensitive, so "a" does not match "A".
                             return choice({ "A", "B" });
                         },
                         true,
                         "A",
                         { { "mode", "a" } },
                         false },
        ConstraintCase { "ChoiceMultiSelectWhole",
                         [] {
                             // The value is compared whole: "A;B" is not split into the two listed
                             // values.
                             return choice({ "A", "B" });
                         },
                         true,
                         "A",
                         { { "mode", "A;B" } },
                         false },
        ConstraintCase { "ChoiceParameterMissing",
                         [] { return choice({ "A" }); },
                         true,
                         "A",
                         { { "other", "A" } },
                         false },
        ConstraintCase { "RangeUpsideDown",
                         [] { return range(5, 1, std::nullopt); },
                         false,
                         "5",
                         { { "mode", "3" } },
                         false },
        ConstraintCase { "RangePreferredInside",
                         [] { return range(1, 10, 2.5); },
                         true,
                         "2.5",
                         { { "mode", "10" } },
                         true },
        ConstraintCase { "RangePreferredOutside",
                         [] { return range(1, 10, 20); },
                         true,
                         "1",
                         { { "mode", "10.5" } },
                         false },
        ConstraintCase { "RangeWithoutPreferred",
                         [] { return range(1, 10, std::nullopt); },
                         true,
                         "1",
                         { { "mode", "1" } },
                         true },
        ConstraintCase { "RangeLargeMinimum",
                         [] { return range(1000000, 2000000, std::nullopt); },
                         true,
                         "1e+06",
                         { { "mode", "1e6" } },
                         true },
        ConstraintCase { "RangeNoNumberReadsZero",
                         [] { return range(-1, 1, std::nullopt); },
                         true,
                         "-1",
                         { { "mode", "fast" } },
                         true },
        ConstraintCase { "RangeAbove",
                         [] { return range(-1, 1, std::nullopt); },
                         true,
                         "-1",
                         { { "mode", "2" } },
                         false },
        ConstraintCase { "RangeParameterMissing",
                         [] { return range(-1, 1, std::nullopt); },
                         true,
                         "-1",
                         {},
                         false },
        ConstraintCase { "BaseAllowsNothing",
                         [] {
                             // The base constraint is never satisfiable, suggests nothing and
                             // rejects every value.
                             return std::make_unique<KvConstraintBase>("dev", "tmr[1]", "mode",
                                                                       std::nullopt, "why");
                         },
                         false,
                         "",
                         { { "mode", "" } },
                         false }),
    [](const ::testing::TestParamInfo<ConstraintCase> &info) { return info.param.name; });

// Severity is compared against the plain 2, which matches an optional holding 2.
TEST(Constraint, KeepsWhatItWasMadeWith)
{
    const KvConstraintRange made("dev", "tmr[1]", "mode", 2, "why", 1, 2, std::nullopt);
    EXPECT_EQ(made.deviceId(), "dev");
    EXPECT_EQ(made.targetLocation(), "tmr[1]");
    EXPECT_EQ(made.paramId(), "mode");
    EXPECT_EQ(made.severity(), 2);
    EXPECT_EQ(made.failureMessage(), "why");
}

} // namespace
