#include "common/KvTestUtil.h"
#include "config_toolkit/fitter/fitlib/KvTreeBuilder.h"

#include "config_toolkit/zuv_arch/KvHwIpBlocks.h"
#include "config_toolkit/personalities/KvPersonality.h"
#include "config_toolkit/personalities/KvPersonalityDependencies.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace orvo::config_toolkit;
using fitter::fitlib::KvFitChipLocation;
using personalities::KvPersonalityDependencies;
using personalities::KvPersonalityIpBlockDependency;

// The die: tmr instances 0 and 1 (width 8 and 65536), cnt instance 1
// (width 16), ctr instance 1 (no values). The chip: two top-level "port"
// elements, one with a pin and one with a line, and tmr[1] with a counter.
struct Device
{
    Device()
    {
        KvTreeBuilder build(hierarchy);
        build.element("port[0].pin[0]");
        build.element("port[1].line[0]");
        build.element("tmr[1].cnt[0]");
        blocks.blocks["tmr"][0].parameters.insert("width", 8);
        blocks.blocks["tmr"][1].parameters.insert("width", 65536);
        blocks.blocks["cnt"][1].parameters.insert("width", 16);
        blocks.blocks["ctr"][1];
    }

    fitter::fitlib::KvResourceHierarchy hierarchy { "chip" };
    zuv_arch::KvHwIpBlocks blocks;
};

struct MatchCase
{
    const char *name;
    std::vector<KvPersonalityIpBlockDependency> ipBlocks;
    QString resource; // a pattern; empty: none read, which matches anything
    QStringList dependentResources;
    QString location;
    bool matches;
};

class PersonalityTemplateMatches : public ::testing::TestWithParam<MatchCase>
{
};

TEST_P(PersonalityTemplateMatches, IpBlocksThenPatternThenDependentResources)
{
    const MatchCase &c = GetParam();
    const Device device;
    KvPersonalityDependencies dependencies;
    dependencies.ipBlocks = c.ipBlocks;
    if (!c.resource.isEmpty())
        dependencies.resource = QRegularExpression(c.resource);
    dependencies.dependentResources = c.dependentResources;
    EXPECT_EQ(personalities::personalityTemplateMatches(dependencies, device.hierarchy,
                                                        device.blocks,
                                                        KvFitChipLocation::fromString(c.location)),
              c.matches);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PersonalityTemplateMatches,
    ::testing::Values(
        MatchCase { "NothingRequired", {}, "", {}, "tmr[1].cnt[0]", true },
        // IP blocks, at the instance of the location's first index.
        MatchCase { "BlockAtFirstIndex",
                    { { { "cnt" }, { { "width", 16 } } } },
                    "",
                    {},
                    "tmr[1].cnt[0]",
                    true },
        MatchCase {
            "NoInstanceAtFirstIndex", { { { "cnt" }, {} } }, "", {}, "tmr[0].cnt[1]", false },
        MatchCase { "UnknownBlock", { { { "adc" }, {} } }, "", {}, "tmr[1]", false },
        MatchCase { "AlternativeWithoutInstanceSkipped",
                    { { { "adc", "pwm", "cnt" }, {} } },
                    "",
                    {},
                    "tmr[1]",
                    true },
        // The first alternative that has the instance is taken, even when a
        // later one would have the wanted values.
        MatchCase { "FirstAlternativeWithInstanceDecides",
                    { { { "ctr", "cnt" }, { { "width", 16 } } } },
                    "",
                    {},
                    "tmr[1]",
                    false },
        MatchCase { "SecondAlternativeTakenWhenFirstLacksInstance",
                    { { { "adc", "cnt" }, { { "width", 16 } } } },
                    "",
                    {},
                    "tmr[1]",
                    true },
        MatchCase { "ValuesCompareAsWholeIntegers",
                    { { { "tmr" }, { { "width", 0 } } } },
                    "",
                    {},
                    "tmr[1]",
                    false },
        MatchCase {
            "LargeValueEqual", { { { "tmr" }, { { "width", 65536 } } } }, "", {}, "tmr[1]", true },
        MatchCase { "ValueAbsentFromInstance",
                    { { { "ctr" }, { { "width", 0 } } } },
                    "",
                    {},
                    "tmr[1]",
                    false },
        MatchCase { "EveryRequirementHolds",
                    { { { "tmr" }, { { "width", 65536 } } }, { { "adc" }, {} } },
                    "",
                    {},
                    "tmr[1]",
                    false },
        // The pattern: the name path first, then the full text.
        MatchCase { "PatternOnNamePath", {}, "^tmr\\.cnt$", {}, "tmr[1].cnt[0]", true },
        MatchCase {
            "PatternOnFullText", {}, "^tmr\\[1\\]\\.cnt\\[0\\]$", {}, "tmr[1].cnt[0]", true },
        MatchCase { "PatternOnNeither", {}, "^tmr\\[0\\]", {}, "tmr[1].cnt[0]", false },
        MatchCase { "PatternMatchesAnywhere", {}, "cnt", {}, "tmr[1].cnt[0]", true },
        // Dependent resources, by names only, through every element of a
        // shared name.
        MatchCase { "PathThroughFirstOfSharedName", {}, "", { "port.pin" }, "tmr[1]", true },
        MatchCase { "PathThroughSecondOfSharedName", {}, "", { "port.line" }, "tmr[1]", true },
        MatchCase { "EveryPathMustExist",
                    {},
                    "",
                    { "port.pin", "port.line", "port.pin.x" },
                    "tmr[1]",
                    false },
        MatchCase { "PathNotFromTopLevel", {}, "", { "cnt" }, "tmr[1]", false },
        MatchCase { "PathWithIndicesIsNoPath", {}, "", { "tmr[1].cnt" }, "tmr[1]", false },
        // The tests run in order: a failing IP block decides before a
        // pattern or path is looked at (all three fail here).
        MatchCase { "AllThreeFail", { { { "adc" }, {} } }, "^x$", { "y" }, "tmr[1]", false }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PersonalityTemplateMatchesOrder, AlternativesByFirstIndex)
{
    // Instance 1 of ctr exists; instance 0 does not, so at tmr[0] the
    // second name's instance 0 (tmr, width 8) is the one compared.
    const Device device;
    KvPersonalityDependencies dependencies;
    dependencies.ipBlocks = { { { "ctr", "tmr" }, { { "width", 8 } } } };
    EXPECT_TRUE(personalities::personalityTemplateMatches(
        dependencies, device.hierarchy, device.blocks, KvFitChipLocation::fromString("tmr[0]")));
    EXPECT_FALSE(personalities::personalityTemplateMatches(
        dependencies, device.hierarchy, device.blocks, KvFitChipLocation::fromString("tmr[1]")));
}

} // namespace
