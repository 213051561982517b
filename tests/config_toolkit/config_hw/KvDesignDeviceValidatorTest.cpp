/*
 * Checks a device validator built over a KvDeviceDesignData and a recording evaluator. It keeps
 * both pointers and hands out one notice vector by reference. It empties that cached vector when
 * the evaluator emits markedDirty or when reset is called. The fixture writes a stale notice
 * straight into the cache so that the clearing shows.
 */
#include "KvDesignContextTestSupport.h"

#include "config_toolkit/config_hw/KvDesignDeviceValidator.h"
#include "config_toolkit/config_hw/KvDeviceDesignData.h"

#include <gtest/gtest.h>

#include <memory>

using orvo::config_toolkit::KvDesignNotice;
using orvo::config_toolkit::config_hw::KvDeviceDesignData;
using orvo::config_toolkit::validation::KvDesignDeviceValidator;

namespace {

// A device validator over a recording evaluator, with a stale notice
// planted in its cache so that a reset shows.
class DesignDeviceValidatorTest : public ::testing::Test
{
protected:
    void plantStaleNotice()
    {
        validator.notices().push_back(KvDesignNotice(
            { QStringLiteral("chip[0]") }, QStringLiteral("chip"), 0, QStringLiteral("stale")));
    }

    KvDeviceDesignData context;
    kvtest::KvRecordingEvaluator evaluator;
    // Declared after context and evaluator, so both exist when the brace initializer takes their
    // addresses.
    KvDesignDeviceValidator validator { &context, &evaluator };
};

TEST_F(DesignDeviceValidatorTest, keepsItsDeviceAndFindsNoProblem)
{
    EXPECT_EQ(validator.deviceContext(), &context);
    EXPECT_EQ(validator.evaluator(), &evaluator);
    std::vector<KvDesignNotice> &first = validator.notices();
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(&validator.notices(), &first);
    EXPECT_EQ(validator.parent(), nullptr);
}

TEST_F(DesignDeviceValidatorTest, cacheHoldsUntilTheEvaluatorMarksDirty)
{
    // The first call fills the cache. The notice planted afterwards then survives the next call,
    // because nothing has marked the cache dirty.
    validator.notices();
    plantStaleNotice();
    EXPECT_EQ(validator.notices().size(), 1u);

    emit evaluator.markedDirty();
    EXPECT_TRUE(validator.notices().empty());

    plantStaleNotice();
    validator.reset();
    EXPECT_TRUE(validator.notices().empty());
}

} // namespace
