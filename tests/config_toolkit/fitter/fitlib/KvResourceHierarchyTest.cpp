/*
 * Tests lookups in a KvResourceHierarchy built through KvTreeBuilder: elements found by name and
 * index under a root whose name is no part of any location, a lookup cache that also keeps misses,
 * ports found by bit within their group, and display texts for element, port, unknown and
 * malformed location texts. Display lookups on malformed text write debug lines instead of
 * throwing, which KvDebugCapture collects while it lives.
 */
#include "KvDebugCapture.h"
#include "KvTreeBuilder.h"

#include "config_toolkit/fitter/fitlib/KvResourceHierarchy.h"

#include "common/KvTestUtil.h"

#include <gtest/gtest.h>

using namespace orvo::config_toolkit::fitter::fitlib;

namespace {

// Builds ovak[0] holding port[3] with pins 0 to 3, plus tmr[2] and tmr[1] in that order, each with
// a display name.
class ResourceHierarchy : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KvTreeBuilder build(hierarchy);
        build.element(QStringLiteral("ovak[0]"), QStringLiteral("OVAK"));
        build.element(QStringLiteral("ovak[0].port[3]"), QStringLiteral("PORT3"));
        // Only pins 0 to 3 exist, so lookups of pin[7] or pin[9] must miss.
        for (int pin = 0; pin < 4; ++pin)
            build.port(QStringLiteral("ovak[0].port[3].pin[%1]").arg(pin),
                       QStringLiteral("pin%1").arg(pin));
        // Same name, indices out of order: the index decides, not the order.
        build.element(QStringLiteral("tmr[2]"), QStringLiteral("TMR2"));
        build.element(QStringLiteral("tmr[1]"), QStringLiteral("TMR1"));
    }

    const KvChipElementSpec *find(const char *text) const
    {
        return hierarchy.findNode(KvFitChipLocation::fromString(QString::fromUtf8(text)));
    }

    KvResourceHierarchy hierarchy { QStringLiteral("chip") };
};

// The second builder argument is what displayName reports, and each timer is found by its own
// index although tmr[2] was added first.
TEST_F(ResourceHierarchy, FindsElementsByNameAndIndex)
{
    ASSERT_NE(find("tmr[1]"), nullptr);
    EXPECT_EQ(find("tmr[1]")->displayName, "TMR1");
    EXPECT_EQ(find("tmr[2]")->displayName, "TMR2");
    EXPECT_EQ(find("ovak[0].port[3]")->displayName, "PORT3");
    EXPECT_EQ(find("tmr[0]"), nullptr);
    EXPECT_EQ(find("ovak[0].port[2]"), nullptr);
    // The root's own name is no part of any location.
    EXPECT_EQ(find("chip[0].ovak[0]"), nullptr);
    EXPECT_EQ(hierarchy.findNode(KvFitChipLocation()), &hierarchy.root());
}

// The first lookup of adc[0] misses and that miss is cached, so adding adc[0] afterwards still
// yields null. late[0] was never asked for before, so it is found as a top-level element after
// addElement with a null parent.
TEST_F(ResourceHierarchy, RemembersAMissWithoutWalkingAgain)
{
    EXPECT_EQ(find("adc[0]"), nullptr);
    EXPECT_EQ(find("ovak[0].port[3]")->displayName, "PORT3");
    // Elements added after a lookup are never seen by the locations already
    // asked for: the answers come from the cache, the miss included.
    KvTreeBuilder(hierarchy).element(QStringLiteral("adc[0]"), QStringLiteral("ADC"));
    KvChipElementSpec *late = hierarchy.addElement(nullptr, QStringLiteral("late"), 0, "LATE");
    EXPECT_EQ(find("adc[0]"), nullptr);
    EXPECT_EQ(find("late[0]"), late);
}

// Port lookups check the port name and its bit against the pins built; findNodeByText parses its
// text and throws on a malformed one rather than returning null.
TEST_F(ResourceHierarchy, FindsPortsWithinTheirCount)
{
    const KvFitChipPort *pin2 =
        hierarchy.findNodeOfLocation(KvFitChipLocation::fromString("ovak[0].port[3].pin[2]"));
    ASSERT_NE(pin2, nullptr);
    EXPECT_EQ(pin2->displayName(), "pin2");
    EXPECT_EQ(hierarchy.findNodeByText("ovak[0].port[3].pin[3]")->displayName(), "pin3");
    EXPECT_EQ(hierarchy.findNodeByText("ovak[0].port[3].pin[9]"), nullptr);
    EXPECT_EQ(hierarchy.findNodeByText("ovak[0].port[3].pad[0]"), nullptr);
    EXPECT_EQ(hierarchy.findNodeByText("ovak[0].port[4].pin[0]"), nullptr);
    EXPECT_THROW(hierarchy.findNodeByText("ovak"), KvFitChipLocationParseException);
}

// One display query: the text, the expected display and pin display results, and how many debug
// lines the two calls must leave.
struct DisplayCase
{
    const char *text;
    const char *displayName;
    const char *pinDisplayName;
    int debugLines;
};

// Joins the built tree of the fixture with a parameter per case.
class ResourceDisplayNames : public ResourceHierarchy,
                             public ::testing::WithParamInterface<DisplayCase>
{
};

// displayNameOf shows an element's display name and pinDisplayNameOf the element's display name, a
// space and the port's, as in "PORT3 pin2"; any other text comes back unchanged. The capture is
// created first, so it clears earlier lines and catches those of both calls.
TEST_P(ResourceDisplayNames, ShowTheResourceOrTheText)
{
    const DisplayCase &c = GetParam();
    KvDebugCapture capture;
    EXPECT_EQ(hierarchy.displayNameOf(c.text), c.displayName);
    EXPECT_EQ(hierarchy.pinDisplayNameOf(c.text), c.pinDisplayName);
    // A malformed text leaves one line per call, naming the text.
    ASSERT_EQ(capture.lines().size(), c.debugLines) << capture.lines().join('\n').toStdString();
    for (const QString &line : capture.lines())
        EXPECT_TRUE(line.startsWith("Invalid location id ") && line.contains(c.text))
            << line.toStdString();
}

// Only the malformed text expects 2 lines, one per call; an unknown but well-formed location
// leaves none.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResourceDisplayNames,
    ::testing::Values(DisplayCase { "ovak[0].port[3]", "PORT3", "ovak[0].port[3]", 0 },
                      DisplayCase { "ovak[0].port[3].pin[2]", "ovak[0].port[3].pin[2]",
                                    "PORT3 pin2", 0 },
                      // The element exists, the port does not.
                      DisplayCase { "ovak[0].port[3].pin[7]", "ovak[0].port[3].pin[7]",
                                    "ovak[0].port[3].pin[7]", 0 },
                      DisplayCase { "nowhere[0]", "nowhere[0]", "nowhere[0]", 0 },
                      DisplayCase { "not a location", "not a location", "not a location", 2 }));

} // namespace
