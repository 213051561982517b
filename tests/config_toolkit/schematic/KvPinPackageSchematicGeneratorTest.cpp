/*
 * Tests for the pin package schematic generator and for the hardware location name's text forms.
 * ProbeLayout overrides generate() to draw a known set of shapes: either a row of bodies plus one
 * component holding the first body and a pin text, or only the legend. probe() initializes it
 * against a fixture-built package, so the tests can check the base generator's shared id counter,
 * style numbering, per-shape style choice, pin colours, legend layout, tooltips, resource names
 * and edge helpers against numbers traced from that known output. Each test builds its own
 * PinPackageFixture, so no state carries from one test to the next.
 */
#include "KvPinPackageFixtures.h"

#include "config_toolkit/zuv_arch/KvHwLocationName.h"

#include <gtest/gtest.h>

#include <set>

using namespace orvo::config_toolkit::schematic;
using namespace kvtest;
using orvo::config_toolkit::zuv_arch::KvHwLocationName;

namespace {

// A layout that draws what a test asks for: `shapeCount` bodies, then one
// component over the first two with the given resources; or the legend.
class ProbeLayout : public KvPinPackageSchematicGenerator
{
public:
    // Number of bodies drawn before the component; with the default five, the component takes id
    // "5" and the pin text "6".
    int shapeCount = 5;
    bool legendOnly = false;
    // Resource names given to the component; shapeStyles matches the requested names against these
    // exactly, with no case folding.
    std::vector<std::string> resources { "a", "B" };

    std::unique_ptr<KvSchematicContent> generate() override
    {
        ShapeList shapes;
        std::vector<KvSchematicComponent> components;
        if (legendOnly) {
            // Only the legend's circles, texts and frame are drawn here; LegendTest checks their
            // positions for these arguments.
            drawLegend(345, 0, shapes);
        } else {
            for (int i = 0; i < shapeCount; ++i)
                shapes.push_back(makeBody(0, 0, 10 + (i % 2), 10));
            // The component id is taken after the bodies and before the pin text, which is what
            // puts the component at "5" between bodies "0"–"4" and pin "6".
            std::string componentId = newId();
            auto pin = makePinText("x", 30, 0, 0, 0, 0, 0, -1);
            components.emplace_back(std::move(componentId),
                                    std::vector<std::string> { shapes[0]->id, pin->id },
                                    resources, std::string(), false);
            // The pin is moved into the list only after its id has been read for the component;
            // moving it first would leave pin empty at that read.
            shapes.push_back(std::move(pin));
        }
        return std::make_unique<KvSchematicContent>(std::move(components),
                                                    std::vector<KvSchematicWire>(),
                                                    std::move(shapes));
    }
};

// Sets the mode flag before initialize, since the tests read the drawn content straight
// afterwards; "DEV" is the device name that makeTitle later shows.
std::unique_ptr<ProbeLayout> probe(const orvo::config_toolkit::devicedb::KvPinPackage &package,
                                   bool legendOnly = false)
{
    auto generator = std::make_unique<ProbeLayout>();
    generator->legendOnly = legendOnly;
    generator->initialize("DEV", package, testPortName, testPortNumberName);
    return generator;
}

} // namespace

// toStringWithPin appends ":index" only once connectionIndex has been set; until then it equals
// toString.
TEST(HwLocationNameTest, WritesBothTextForms)
{
    KvHwLocationName name(QStringLiteral("B"), 0, QStringLiteral("S"), 3);
    EXPECT_EQ(name.toString(), QStringLiteral("B[0].S[3]"));
    EXPECT_EQ(name.toStringWithPin(), QStringLiteral("B[0].S[3]"));
    name.connectionIndex = 0;
    EXPECT_EQ(name.toStringWithPin(), QStringLiteral("B[0].S[3]:0"));
    name.connectionIndex = 1;
    EXPECT_EQ(name.toStringWithPin(), QStringLiteral("B[0].S[3]:1"));
    // A block name that looks like a placeholder stays as it is.
    name.block = QStringLiteral("%2");
    EXPECT_EQ(name.toString(), QStringLiteral("%2[0].S[3]"));
}

TEST(PinPackageGeneratorTest, ShapesAndComponentsShareOneCounter)
{
    PinPackageFixture fixture;
    const auto generator = probe(fixture.build());
    const KvSchematicContent &content = generator->schematicData();
    // Shape ids skip "5", the id the component took from the same counter.
    EXPECT_EQ(content.shapeIds, (std::vector<std::string> { "0", "1", "2", "3", "4", "6" }));
    ASSERT_EQ(content.components.size(), 1u);
    EXPECT_EQ(content.components[0].id, "5");
}

TEST(PinPackageGeneratorTest, NumbersDistinctStylesInStyleOrder)
{
    PinPackageFixture fixture;
    const auto generator = probe(fixture.build());
    // Five equal body styles, and the pin text's two.
    const std::vector<KvSchematicStyle> styles = generator->styles();
    // Five identical body styles collapse into one, and the pin text adds two more, giving three.
    ASSERT_EQ(styles.size(), 3u);
    // A std::set orders the expected styles by KvStyle's operator<, the same order the ids "0",
    // "1", "2" must follow.
    std::set<KvStyle> expected { KvStyle(KvDrawStyle(KvBrush(colorWhite()), penBlack())),
                                 KvStyle(styleGreyFill()), KvStyle(styleBlackFill()) };
    auto it = expected.begin();
    for (std::size_t i = 0; i < styles.size(); ++i, ++it) {
        EXPECT_EQ(styles[i].id, std::to_string(i));
        // Equality is tested as "neither sorts before the other", because only operator< is used.
        EXPECT_FALSE(styles[i].style < *it || *it < styles[i].style) << i;
    }
}

TEST(PinPackageGeneratorTest, ShapeStylesTurnAComponentUsedByAnyOfItsNamesExactly)
{
    PinPackageFixture fixture;
    const auto generator = probe(fixture.build());
    // Finds the numbered id of a style by that same equivalence, or "?" when no entry matches.
    const auto idOf = [&](const KvStyle &style) {
        for (const KvSchematicStyle &entry : generator->styles())
            if (!(entry.style < style) && !(style < entry.style))
                return entry.id;
        return std::string("?");
    };
    const std::string body = idOf(KvStyle(KvDrawStyle(KvBrush(colorWhite()), penBlack())));
    const std::string grey = idOf(KvStyle(styleGreyFill()));
    const std::string black = idOf(KvStyle(styleBlackFill()));

    // With no names in use, each of the six shapes takes its "unused" style; the pin text "6" is
    // grey.
    const auto unused = generator->shapeStyles({});
    EXPECT_EQ(unused.size(), 6u);
    EXPECT_EQ(unused.at("0"), body);
    EXPECT_EQ(unused.at("6"), grey);

    // "a" matches the first resource and "B" the second, so either set marks the component used.
    for (const std::unordered_set<std::string> &names :
         { std::unordered_set<std::string> { "a" }, std::unordered_set<std::string> { "x", "B" } }) {
        const auto used = generator->shapeStyles(names);
        // The body has no "used" state: it takes the empty style, which no
        // shape has, and keeps its "unused" id.
        EXPECT_EQ(used.at("0"), body);
        EXPECT_EQ(used.at("6"), black);
    }
    // Letter case is not folded.
    EXPECT_EQ(generator->shapeStyles({ "A", "b" }).at("6"), grey);
}

// --- Drawing elements --------------------------------------------------------

struct PinColorCase
{
    // Pad types of a pin's pads, one pad per entry.
    std::vector<int> types;
    std::string color;
};

class PinColorTest : public ::testing::TestWithParam<PinColorCase>
{
};

TEST_P(PinColorTest, RanksThePadTypes)
{
    PinPackageFixture fixture;
    std::vector<QString> padNames;
    for (int type : GetParam().types) {
        const QString name = QStringLiteral("T%1").arg(type);
        fixture.addPad(name, type);
        padNames.push_back(name);
    }
    // Every pin also names a pad that doesn't exist; the empty case shows a pin with no known pad
    // comes out black.
    padNames.push_back(QStringLiteral("NOT_A_PAD"));
    fixture.addPin(QStringLiteral("1"), QStringLiteral("P"), padNames);
    const auto generator = probe(fixture.build());
    EXPECT_EQ(generator->pinColor(fixture.record.pins[0]), GetParam().color);
}

// The pin takes the colour of its highest-ranked pad type. For example, {13, 4} gives the same
// white as {13} alone, and {-1} gives that white too.
INSTANTIATE_TEST_SUITE_P(
    Types, PinColorTest,
    ::testing::Values(PinColorCase { { 5, 4 }, "0xFFFF00" }, PinColorCase { { 2, 0 }, "0xD3D3D3" },
                      PinColorCase { { 13 }, "0xFFFFFF" }, PinColorCase { {}, "0x000000" },
                      PinColorCase { { 3, 2 }, "0xFFA500" }, PinColorCase { { 13, 4 }, "0xFFFFFF" },
                      PinColorCase { { 6, 12, 1 }, "0xD3D3D3" }, PinColorCase { { -1 }, "0xFFFFFF" }));

struct LegendCase
{
    const char *name;
    std::vector<std::vector<int>> pinTypes; // one list per pin
    std::vector<std::string> labels;
    // y of the frame's third point. Each row adds 55: three entries end at 55, four at 110 and
    // seven at 165.
    double frameBottom;
};

class LegendTest : public ::testing::TestWithParam<LegendCase>
{
};

TEST_P(LegendTest, ListsTheColoursInOrderThreeARow)
{
    PinPackageFixture fixture;
    int n = 0;
    for (const std::vector<int> &types : GetParam().pinTypes) {
        std::vector<QString> padNames;
        for (int type : types) {
            // n counts pads across all pins, so pad names stay unique.
            const QString name = QStringLiteral("PAD%1").arg(n++);
            fixture.addPad(name, type);
            padNames.push_back(name);
        }
        fixture.addPin(QString::number(n), QStringLiteral("P"), padNames);
    }
    const auto generator = probe(fixture.build(), true);
    const KvSchematicContent &content = generator->schematicData();
    const std::size_t entries = GetParam().labels.size();
    // Each legend entry is a circle plus a text with consecutive ids, and the frame comes after
    // them.
    ASSERT_EQ(content.shapeIds.size(), 2 * entries + 1);
    for (std::size_t k = 0; k < entries; ++k) {
        const auto &circle = shapeAs<KvShapeEllipse>(content, std::to_string(2 * k));
        const auto &text = shapeAs<KvShapeText>(content, std::to_string(2 * k + 1));
        EXPECT_EQ(text.text, GetParam().labels[k]) << k;
        // Three entries per row, 230 apart, with rows 55 apart starting at 27.5. For k = 4 this
        // gives x = 230 and y = 82.5, so the circle sits at (250, 67.5).
        const double x = (k % 3) * 230.0;
        const double y = 27.5 + (k / 3) * 55.0;
        EXPECT_DOUBLE_EQ(circle.x, x + 35 - 15) << k;
        EXPECT_DOUBLE_EQ(circle.y, y - 15) << k;
        EXPECT_DOUBLE_EQ(circle.width, 30);
        EXPECT_DOUBLE_EQ(text.x, x + 70);
        EXPECT_DOUBLE_EQ(text.y, y);
        EXPECT_EQ(text.fontSize, 30);
        EXPECT_EQ(text.horizontalAlignment, KvHorizontalAlignment::LEFT);
        // Legend shapes are never part of a pin: "unused" only.
        EXPECT_EQ(circle.styles.size(), 1u);
        EXPECT_EQ(text.styles.size(), 1u);
    }
    // The frame's width is 690, three columns of 230.
    const auto &frame = shapeAs<KvShapePolygon>(content, std::to_string(2 * entries));
    ASSERT_EQ(frame.points.size(), 4u);
    EXPECT_DOUBLE_EQ(frame.points[0].x, 0);
    EXPECT_DOUBLE_EQ(frame.points[1].x, 690);
    EXPECT_DOUBLE_EQ(frame.points[2].y, GetParam().frameBottom);
}

// In every case the legend holds "No Connect", "Assigned" and "Error", with further entries for
// the pad types present; in FourEntries the fourth entry starts a second row.
INSTANTIATE_TEST_SUITE_P(
    Entries, LegendTest,
    ::testing::Values(
        LegendCase { "GpioOnly",
                     { { 5 }, { 6, 12 } },
                     { "Assigned", "Error", "GPIO" },
                     55 },
        LegendCase { "EveryKind",
                     { { 0 }, { 1 }, { 2 }, { 3 }, { 4 }, { 5 }, {}, { 7 } },
                     { "No Connect", "Assigned", "Power", "Error", "Dedicated", "SenseIO", "GPIO" },
                     165 },
        LegendCase { "NothingButANoConnect", { {} }, { "No Connect", "Assigned", "Error" }, 55 },
        LegendCase { "FourEntries", { { 4 }, { 13 } }, { "Assigned", "Error", "SenseIO", "GPIO" },
                     110 }),
    [](const ::testing::TestParamInfo<LegendCase> &info) { return std::string(info.param.name); });

// Pin 0 lists its port pin, then its fixed functions, one with a connection index; each line ends
// in a newline.
TEST(PinPackageElementsTest, TooltipListsTheFixedFunctionsPadByPad)
{
    PinPackageFixture fixture;
    fillSixteenPins(fixture, 0);
    const auto generator = probe(fixture.build());
    EXPECT_EQ(generator->pinTooltip(fixture.record.pins[0]), "P0[1]\nB[0].S[3]\ntcpwm[2].line[1]:0\n");
    EXPECT_EQ(generator->pinTooltip(fixture.record.pins[1]), "P0[2]\n");
    EXPECT_EQ(generator->pinTooltip(fixture.record.pins[15]), "NC\n");
}

TEST(PinPackageElementsTest, ResourceNamesFollowThePortPins)
{
    PinPackageFixture fixture;
    fillSixteenPins(fixture, 0);
    const auto generator = probe(fixture.build());
    // Pin 14 reaches the same port pin twice, and both names are kept.
    EXPECT_EQ(generator->portPinNames(fixture.record.pins[14]),
              (std::vector<std::string> { "ioss[0].port_1_pin[2]", "ioss[0].port_1_pin[2]" }));
    EXPECT_EQ(generator->portPinNames(fixture.record.pins[5]),
              (std::vector<std::string> { "ioss[0].port_0_pin[6]" }));
    // Pin 0 has fixed functions but no port pin resource.
    EXPECT_TRUE(generator->portPinNames(fixture.record.pins[0]).empty());
}

// An unknown type (99) is labelled "GPIO"; types 13 and -3 share priority 2.
TEST(PinPackageElementsTest, PadTypeTables)
{
    EXPECT_EQ(padTypeLabel(1), "Power");
    EXPECT_EQ(padTypeLabel(3), "Dedicated");
    EXPECT_EQ(padTypeLabel(4), "SenseIO");
    EXPECT_EQ(padTypeLabel(99), "GPIO");
    EXPECT_EQ(padTypePriority(12), 4);
    EXPECT_EQ(padTypePriority(13), 2);
    EXPECT_EQ(padTypePriority(-3), 2);
    EXPECT_EQ(padTypeColor(3), colorOrange());
}

// Each edge starts where the previous one ended: from (1, 2), a width of 10 and a height of 20
// trace the rectangle clockwise with y growing downward.
TEST(PinPackageElementsTest, EdgesRunClockwise)
{
    PinPackageFixture fixture;
    const auto generator = probe(fixture.build());
    const auto top = generator->makeTopEdge(1, 2, 10);
    const auto right = generator->makeRightEdge(1, 2, 10, 20);
    const auto bottom = generator->makeBottomEdge(1, 2, 10, 20);
    const auto left = generator->makeLeftEdge(1, 2, 20);
    const auto pts = [](const KvShapePolyline &line) {
        std::vector<double> out;
        for (const KvPoint &p : line.points) {
            out.push_back(p.x);
            out.push_back(p.y);
        }
        return out;
    };
    EXPECT_EQ(pts(*top), (std::vector<double> { 1, 2, 11, 2 }));
    EXPECT_EQ(pts(*right), (std::vector<double> { 11, 2, 11, 22 }));
    EXPECT_EQ(pts(*bottom), (std::vector<double> { 11, 22, 1, 22 }));
    EXPECT_EQ(pts(*left), (std::vector<double> { 1, 22, 1, 2 }));
    EXPECT_EQ(top->styles.size(), 1u);
    const auto title = generator->makeTitle(5, 6, 1, 1, 0);
    // The device name given to initialize, followed by empty parentheses.
    EXPECT_EQ(title->text, "DEV ()");
    EXPECT_EQ(title->fontSize, 48);
}
