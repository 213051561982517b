// The validators' shared rules: which notice is a root cause, the notice
// identity and the removal of duplicates, and the caching of a device
// validator (over a recording evaluator that counts what it is asked).

#include "config_toolkit/config_hw/KvDesignContextTestSupport.h"

#include "config_toolkit/KvDesignNotice.h"
#include "config_toolkit/config_hw/KvDeviceDesignData.h"
#include "config_toolkit/expressions/KvExprAst.h"
#include "config_toolkit/expressions/KvExprEval.h"
#include "config_toolkit/validation/KvDesignDeviceValidator.h"
#include "config_toolkit/validation/KvValidationHelpers.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace orvo::config_toolkit;
using validation::KvFixupSpec;

namespace {

// The owner path puts the device id second, which is the place isRootCause compares against.
KvDesignNotice helpersNotice(const QString &device, int severity, const QString &message,
                             bool rootCause = true)
{
    KvDesignNotice notice({ QStringLiteral("hw"), device, QStringLiteral("blk[0]") },
                          QStringLiteral("owner"), severity, message);
    notice.isRootCause = rootCause;
    return notice;
}

// The undefined-identifier text sits inside the message, not at its start.
QString helpersUndefined()
{
    return QStringLiteral("In rule: ")
        + expressions::KvExprAstIdentifier::undefinedIdentifierFormat().arg(
            QStringLiteral("nosuch"))
        + QStringLiteral(" at 3");
}

// One row of the table: the notices listed so far, the new message, and whether that message is
// expected to be a root cause.
struct RootCauseCase
{
    const char *name;
    std::vector<KvDesignNotice> listed;
    QString message;
    bool expected;
};

class RootCauseTest : public ::testing::TestWithParam<RootCauseCase>
{
};

TEST_P(RootCauseTest, DecidesAgainstTheListOfTheSameDevice)
{
    const RootCauseCase &c = GetParam();
    EXPECT_EQ(validation::isRootCause(c.listed, QStringLiteral("D[0]"), c.message), c.expected);
}

// A message that begins with the evaluation-failed prefix.
const QString failedEvaluation =
    expressions::KvExprEval::evaluationFailedPrefix() + QStringLiteral("x");

// By these rows, a message is a follow-on only if it starts with the evaluation-failed prefix or
// contains the undefined-identifier text anywhere. The list must also already hold a severity-0
// root-cause notice of the same device. Warnings, follow-on errors and other devices' errors do
// not count. The lambda turns each name into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Table, RootCauseTest,
    ::testing::Values(
        RootCauseCase { "firstNoticeAlways", {}, failedEvaluation, true },
        RootCauseCase { "afterRootErrorOfDevice",
                        { helpersNotice("D[0]", 0, "bad") },
                        failedEvaluation,
                        false },
        RootCauseCase { "undefinedAnywhereInText",
                        { helpersNotice("D[0]", 0, "bad") },
                        helpersUndefined(),
                        false },
        RootCauseCase {
            "afterWarningOnly", { helpersNotice("D[0]", 1, "update") }, helpersUndefined(), true },
        RootCauseCase { "afterFollowOnErrorOnly",
                        { helpersNotice("D[0]", 0, "x", false) },
                        helpersUndefined(),
                        true },
        RootCauseCase { "afterErrorOfOtherDevice",
                        { helpersNotice("D[1]", 0, "bad") },
                        failedEvaluation,
                        true },
        RootCauseCase { "prefixNotAtStart",
                        { helpersNotice("D[0]", 0, "bad") },
                        QStringLiteral("See: ") + failedEvaluation,
                        true },
        RootCauseCase {
            "plainMessage", { helpersNotice("D[0]", 0, "bad") }, QStringLiteral("plain"), true }),
    [](const ::testing::TestParamInfo<RootCauseCase> &info) { return info.param.name; });

// Equality ignores fix-ups but counts the root-cause flag. Removal keeps the first of each equal
// group in order, so withFixup, second and followOn remain, and withFixup keeps its D[0] fix-up.
TEST(ValidationHelpersTest, DuplicatesGoByIdentityAndTheFirstStays)
{
    KvDesignNotice withFixup = helpersNotice("D[0]", 0, "a");
    withFixup.fixups.push_back(validation::makeDisableBlockFixup("D[0]", "blk[0]", "B", "x"));
    // Same description, other data: the same notice.
    KvDesignNotice otherData = helpersNotice("D[0]", 0, "a");
    otherData.fixups.push_back(validation::makeDisableBlockFixup("D[1]", "blk[9]", "C", "x"));
    // Only the root-cause flag differs: another notice.
    const KvDesignNotice followOn = helpersNotice("D[0]", 0, "a", false);
    const KvDesignNotice second = helpersNotice("D[0]", 1, "b");

    EXPECT_TRUE(withFixup == otherData);
    EXPECT_TRUE(withFixup != followOn);
    std::vector<KvDesignNotice> notices { withFixup, second, otherData, followOn, second };
    validation::removeDuplicateNotices(notices);
    ASSERT_EQ(notices.size(), 3u);
    EXPECT_EQ(notices[0].fixups[0].data.at(0), QStringLiteral("D[0]"));
    EXPECT_EQ(notices[1].message, QStringLiteral("b"));
    EXPECT_FALSE(notices[2].isRootCause);
}

TEST(ValidationHelpersTest, JoinStringsPutsTheSeparatorBetweenNeighboursOnly)
{
    const std::vector<QString> none;
    // An empty range gives an empty string, with no separator at all.
    EXPECT_EQ(validation::joinStrings(none.begin(), none.end(), QStringLiteral(", ")), QString());
    const std::vector<QString> three { "a", "b", "c" };
    EXPECT_EQ(validation::joinStrings(three.begin(), three.end(), QStringLiteral(", ")),
              QStringLiteral("a, b, c"));
}

// Counts what the device validator asks.
class CountingEvaluator : public kvtest::KvRecordingEvaluator
{
public:
    // Both overrides count, so asked measures the evaluator queries made in one computation.
    std::vector<KvDesignNotice> notices() override
    {
        ++asked;
        return { KvDesignNotice({ QStringLiteral("hw"), QStringLiteral("D[0]") }, QString(), 0,
                                QStringLiteral("evaluation failed")) };
    }
    projmgmt::KvDesignFileElementPersonalities *designPersonalities() override
    {
        ++asked;
        return nullptr;
    }
    int asked = 0;
};

// After markedDirty, the total doubles, so a recomputation asks exactly what the first run asked.
TEST(DeviceValidatorTest, SecondRequestAsksTheEvaluatorNothingUntilItMarksDirty)
{
    config_hw::KvDeviceDesignData context;
    context.deviceId = QStringLiteral("D[0]");
    CountingEvaluator evaluator;
    validation::KvDesignDeviceValidator validator(&context, &evaluator);
    ASSERT_EQ(validator.notices().size(), 1u);
    const int first = evaluator.asked;
    EXPECT_GT(first, 0);
    EXPECT_EQ(validator.notices().size(), 1u);
    EXPECT_EQ(evaluator.asked, first);

    emit evaluator.markedDirty();
    EXPECT_EQ(validator.notices().size(), 1u);
    EXPECT_EQ(evaluator.asked, 2 * first);
}

// Resets its validator while the notices are computed, or throws, once.
class InterruptingEvaluator : public CountingEvaluator
{
public:
    std::vector<KvDesignNotice> notices() override
    {
        if (throwOnce) {
            throwOnce = false;
            throw std::runtime_error("evaluation broke");
        }
        if (resetOnce) {
            resetOnce = false;
            // The signal arrives while the validator is still computing, so the result it gets
            // cannot be taken as current.
            emit markedDirty();
        }
        return CountingEvaluator::notices();
    }
    bool resetOnce = false;
    bool throwOnce = false;
};

// The validator stays dirty after an interrupted run, and a thrown run leaves no partial notices
// behind.
TEST(DeviceValidatorTest, ResetOrExceptionMidComputationLeavesItDirty)
{
    config_hw::KvDeviceDesignData context;
    InterruptingEvaluator evaluator;
    validation::KvDesignDeviceValidator validator(&context, &evaluator);

    evaluator.resetOnce = true;
    EXPECT_EQ(validator.notices().size(), 1u);
    const int afterReset = evaluator.asked;
    // The list may be out of date: the next request computes again.
    EXPECT_EQ(validator.notices().size(), 1u);
    EXPECT_GT(evaluator.asked, afterReset);

    emit evaluator.markedDirty();
    evaluator.throwOnce = true;
    EXPECT_THROW(validator.notices(), std::runtime_error);
    // The next run starts empty: one notice, not one left over plus one.
    EXPECT_EQ(validator.notices().size(), 1u);
    // This run completed cleanly, so the next request must ask the evaluator nothing.
    const int settled = evaluator.asked;
    validator.notices();
    EXPECT_EQ(evaluator.asked, settled);
}

} // namespace
