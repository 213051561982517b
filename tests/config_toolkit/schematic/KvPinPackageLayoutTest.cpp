/*
 * Tests the geometry of the perimeter, grid and module package-diagram generators and the factory
 * that chooses among them. Each test fills a PinPackageFixture, builds the package and calls
 * makePackageDiagram, then looks up shapes by string id with shapeAs. It measures them with boxOf
 * and centreOf. Ids are handed out in drawing order, so several tests work out an id from the
 * number of legend entries and pins drawn before it. Inputs the generators reject are expected to
 * make the factory return a null generator.
 */
#include "KvPinPackageFixtures.h"

#include "config_toolkit/schematic/KvPinPackageGeneratorGrid.h"
#include "config_toolkit/schematic/KvPinPackageGeneratorPerimeter.h"
#include "config_toolkit/schematic/KvPinPackageGeneratorQZN7TVE3XR.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace orvo::config_toolkit::schematic;
using namespace kvtest;

namespace {

// A box with its smallest x and y as the corner and w and h as its extent.
struct Rect
{
    double x, y, w, h;
};

// The bounding box of a polygon.
Rect boxOf(const KvShapePolyline &polygon)
{
    // The bounds start at ±1e300, so the first point replaces all four; a polygon without points
    // would give a width and height of -2e300.
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const KvPoint &p : polygon.points) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return { x0, y0, x1 - x0, y1 - y0 };
}

KvPoint centreOf(const KvShapeEllipse &circle)
{
    // For example, a ball 80 wide whose left edge is at 220 has its centre at x 260.
    return { circle.x + circle.width / 2, circle.y + circle.height / 2 };
}

} // namespace

// --- Perimeter -----------------------------------------------------------------

struct PerimeterPinCase
{
    int layout;
    int pin; // 1-based
    Rect rect;
    // Used for both the number text and the name text of the pin (see the name check below).
    KvTextOrientation numberOrientation;
    KvPoint nameAnchor;
    KvHorizontalAlignment nameAlignment;
};

class PerimeterPinTest : public ::testing::TestWithParam<PerimeterPinCase>
{
};

// The 16-pin package draws seven legend entries (ids 0 to 14), the body,
// the title and the marker (15 to 17); each pin then takes four ids.
TEST_P(PerimeterPinTest, PlacesThePinOnItsSide)
{
    const PerimeterPinCase &c = GetParam();
    PinPackageFixture fixture;
    fillSixteenPins(fixture, c.layout);
    const auto generator = makePackageDiagram(fixture.build());
    ASSERT_NE(generator, nullptr);
    const KvSchematicContent &content = generator->schematicData();
    // Ids 0 to 17 go to the legend, body, title and marker, so pin n starts at 18 + 4 × (n − 1).
    // For pin 5 that gives rectangle 34, number 35, name 36 and component 37.
    const int base = 18 + 4 * (c.pin - 1);
    const Rect rect = boxOf(shapeAs<KvShapePolygon>(content, std::to_string(base)));
    EXPECT_DOUBLE_EQ(rect.x, c.rect.x);
    EXPECT_DOUBLE_EQ(rect.y, c.rect.y);
    EXPECT_DOUBLE_EQ(rect.w, c.rect.w);
    EXPECT_DOUBLE_EQ(rect.h, c.rect.h);
    const auto &number = shapeAs<KvShapeText>(content, std::to_string(base + 1));
    // The number text is the pin's position string, which for this package is its 1-based index.
    EXPECT_EQ(number.text, std::to_string(c.pin));
    // The number is anchored at the centre of the pin's rectangle.
    EXPECT_DOUBLE_EQ(number.x, c.rect.x + c.rect.w / 2);
    EXPECT_DOUBLE_EQ(number.y, c.rect.y + c.rect.h / 2);
    EXPECT_EQ(number.orientation, c.numberOrientation);
    EXPECT_EQ(number.extent, 80);
    const auto &name = shapeAs<KvShapeText>(content, std::to_string(base + 2));
    EXPECT_DOUBLE_EQ(name.x, c.nameAnchor.x);
    EXPECT_DOUBLE_EQ(name.y, c.nameAnchor.y);
    EXPECT_EQ(name.horizontalAlignment, c.nameAlignment);
    EXPECT_EQ(name.orientation, c.numberOrientation);
    // Components are stored in pin order. Each component takes the fourth id of its pin and lists
    // the pin's other three ids.
    const KvSchematicComponent &component = content.components[std::size_t(c.pin - 1)];
    EXPECT_EQ(component.id, std::to_string(base + 3));
    EXPECT_EQ(component.shapeIds,
              (std::vector<std::string> { std::to_string(base), std::to_string(base + 1),
                                          std::to_string(base + 2) }));
}

INSTANTIATE_TEST_SUITE_P(
    Pins, PerimeterPinTest,
    ::testing::Values(
        PerimeterPinCase { 0, 1, { 20, 350, 80, 50 }, KvTextOrientation::LEFT_RIGHT, { 120, 375 },
                           KvHorizontalAlignment::LEFT },
        PerimeterPinCase { 0, 5, { 350, 860, 50, 80 }, KvTextOrientation::BOTTOM_UP, { 375, 840 },
                           KvHorizontalAlignment::CENTER },
        PerimeterPinCase { 0, 9, { 860, 560, 80, 50 }, KvTextOrientation::LEFT_RIGHT, { 840, 585 },
                           KvHorizontalAlignment::RIGHT },
        PerimeterPinCase { 0, 13, { 560, 20, 50, 80 }, KvTextOrientation::BOTTOM_UP, { 585, 120 },
                           KvHorizontalAlignment::CENTER },
        PerimeterPinCase { 0, 16, { 350, 20, 50, 80 }, KvTextOrientation::BOTTOM_UP, { 375, 120 },
                           KvHorizontalAlignment::CENTER },
        PerimeterPinCase { 1, 1, { 20, 350, 80, 50 }, KvTextOrientation::LEFT_RIGHT, { 120, 375 },
                           KvHorizontalAlignment::LEFT },
        PerimeterPinCase { 1, 9, { 860, 560, 80, 50 }, KvTextOrientation::LEFT_RIGHT, { 840, 585 },
                           KvHorizontalAlignment::RIGHT }));

struct PerimeterFrameCase
{
    int layout;
    Rect outline;
    double legendTop;
    KvPoint marker;
};

class PerimeterFrameTest : public ::testing::TestWithParam<PerimeterFrameCase>
{
};

TEST_P(PerimeterFrameTest, DrawsBodyLegendMarkerAndOutline)
{
    const PerimeterFrameCase &c = GetParam();
    PinPackageFixture fixture;
    fillSixteenPins(fixture, c.layout);
    const auto generator = makePackageDiagram(fixture.build(), "SYN");
    ASSERT_NE(generator, nullptr);
    const KvSchematicContent &content = generator->schematicData();
    // Legend frame, body, title, marker.
    const Rect frame = boxOf(shapeAs<KvShapePolygon>(content, "14"));
    EXPECT_DOUBLE_EQ(frame.y, c.legendTop);
    // The legend frame stays centred at x 480 in both layouts, even though the body's outline
    // differs between them.
    EXPECT_DOUBLE_EQ(frame.x + frame.w / 2, 480); // W0 / 2 + 100 either way
    EXPECT_DOUBLE_EQ(frame.h, 165);
    const Rect body = boxOf(shapeAs<KvShapePolygon>(content, "15"));
    EXPECT_DOUBLE_EQ(body.x, c.outline.x);
    EXPECT_DOUBLE_EQ(body.y, c.outline.y);
    EXPECT_DOUBLE_EQ(body.w, c.outline.w);
    EXPECT_DOUBLE_EQ(body.h, c.outline.h);
    const auto &title = shapeAs<KvShapeText>(content, "16");
    // The title is the device name followed by the package record's name in parentheses.
    EXPECT_EQ(title.text, "SYN (QFN16)");
    EXPECT_DOUBLE_EQ(title.x, 480);
    EXPECT_DOUBLE_EQ(title.y, 480);
    const KvPoint marker = centreOf(shapeAs<KvShapeEllipse>(content, "17"));
    EXPECT_DOUBLE_EQ(marker.x, c.marker.x);
    EXPECT_DOUBLE_EQ(marker.y, c.marker.y);
    // Shapes: legend, body, title, marker, rectangle and number per pin,
    // names, then the four edges, made last.
    ASSERT_EQ(content.shapeIds.size(), 18u + 48u + 4u);
    // shapeIds is in drawing order, not id order. Each pin's rectangle and number come first
    // (indices 18 to 49), then the 16 names (from index 50, which holds pin 1's name "20"), then
    // the edges from index 66.
    EXPECT_EQ(content.shapeIds[18], "18");
    EXPECT_EQ(content.shapeIds[19], "19");
    EXPECT_EQ(content.shapeIds[20], "22");
    EXPECT_EQ(content.shapeIds[50], "20");
    // The pins use ids 18 to 81, so the four edges take ids 82 to 85; 82 is the top edge and 85
    // the left edge.
    EXPECT_EQ(content.shapeIds[66], "82");
    const auto &top = shapeAs<KvShapePolyline>(content, "82");
    EXPECT_DOUBLE_EQ(top.points[0].x, c.outline.x);
    EXPECT_DOUBLE_EQ(top.points[1].x, c.outline.x + c.outline.w);
    const auto &left = shapeAs<KvShapePolyline>(content, "85");
    // The left edge starts at the bottom of the outline.
    EXPECT_DOUBLE_EQ(left.points[0].y, c.outline.y + c.outline.h);
    EXPECT_EQ(content.components.size(), 16u);
}

INSTANTIATE_TEST_SUITE_P(Layouts, PerimeterFrameTest,
                         ::testing::Values(PerimeterFrameCase { 0, { 100, 100, 760, 760 }, 1060,
                                                                { 150, 150 } },
                                           PerimeterFrameCase { 1, { 20, 20, 920, 920 }, 980,
                                                                { 70, 70 } }));

TEST(PerimeterLayoutTest, TwoSidedPackageUsesTheLeftAndRightSides)
{
    PinPackageFixture fixture;
    fillTwoSided(fixture);
    const auto generator = makePackageDiagram(fixture.build());
    ASSERT_NE(generator, nullptr);
    const KvSchematicContent &content = generator->schematicData();
    // Legend of three entries: ids 0 to 6; body 7, title 8, marker 9.
    const Rect body = boxOf(shapeAs<KvShapePolygon>(content, "7"));
    EXPECT_DOUBLE_EQ(body.w, 480);
    EXPECT_DOUBLE_EQ(body.h, 1040);
    // Pins 1 to 8 run down the left side from y 350 in steps of 70. Pins 9 to 16 run up the right
    // side, so pin 9 sits at 840 and pin 16 at 840 − 490 = 350.
    for (int i = 1; i <= 16; ++i) {
        const Rect rect = boxOf(shapeAs<KvShapePolygon>(content, std::to_string(10 + 4 * (i - 1))));
        if (i <= 8) {
            EXPECT_DOUBLE_EQ(rect.x, 20) << i;
            EXPECT_DOUBLE_EQ(rect.y, 350 + 70 * (i - 1)) << i;
        } else {
            EXPECT_DOUBLE_EQ(rect.x, 580) << i;
            EXPECT_DOUBLE_EQ(rect.y, 840 - 70 * (i - 9)) << i;
        }
    }
}

TEST(PerimeterLayoutTest, SkipsEmptyPositionsAndPlacesTextsThatAreNoNumberAtZero)
{
    PinPackageFixture fixture;
    fixture.record.x = 4;
    fixture.record.y = 4;
    // A pin with an empty position is not drawn, which is why only two components are expected.
    fixture.addPin(QString(), QStringLiteral("HIDDEN"), {});
    fixture.addPin(QStringLiteral("pad"), QStringLiteral("ZERO"), {});
    // A position far beyond the package: placed along the top side in
    // double arithmetic, without overflow.
    fixture.addPin(QStringLiteral("99999999"), QStringLiteral("FAR"), {});
    const auto generator = makePackageDiagram(fixture.build());
    ASSERT_NE(generator, nullptr);
    const KvSchematicContent &content = generator->schematicData();
    ASSERT_EQ(content.components.size(), 2u);
    // The non-numeric position "pad" is placed as position 0, one step of 70 above pin 1's y of
    // 350, so its top is at 280. It is the first drawn pin, so its rectangle takes id 10.
    const Rect zero = boxOf(shapeAs<KvShapePolygon>(content, "10"));
    EXPECT_DOUBLE_EQ(zero.y, 280);
    // The far pin's expected x is far below the int range, about −7e9, so it only matches if the
    // generator computes positions in double.
    const Rect far = boxOf(shapeAs<KvShapePolygon>(content, "14"));
    EXPECT_DOUBLE_EQ(far.x, 860.0 - 300.0 - 70.0 * (99999999.0 - 13.0));
    EXPECT_DOUBLE_EQ(far.y, 20);
}

// --- Grid --------------------------------------------------------------------


TEST(GridLayoutTest, DrawsTheFrameOfAThreeByTwoGrid)
{
    PinPackageFixture fixture;
    fillGrid(fixture);
    const auto generator = makePackageDiagram(fixture.build());
    ASSERT_NE(generator, nullptr);
    const KvSchematicContent &content = generator->schematicData();
    // In the grid layout the body takes id 0 and the title id 1; the title is anchored below the
    // body with top alignment.
    const Rect body = boxOf(shapeAs<KvShapePolygon>(content, "0"));
    EXPECT_DOUBLE_EQ(body.x, 0);
    EXPECT_DOUBLE_EQ(body.y, 60);
    EXPECT_DOUBLE_EQ(body.w, 320);
    EXPECT_DOUBLE_EQ(body.h, 220);
    const auto &title = shapeAs<KvShapeText>(content, "1");
    EXPECT_DOUBLE_EQ(title.x, 160);
    EXPECT_DOUBLE_EQ(title.y, 300);
    EXPECT_EQ(title.verticalAlignment, KvVerticalAlignment::TOP);
    const struct
    {
        const char *id, *text;
        double x, y;
    } labels[] = { { "2", "A", 340, 120 }, { "3", "B", 340, 220 }, { "4", "1", 260, 40 },
                   { "5", "2", 160, 40 },  { "6", "3", 60, 40 } };
    for (const auto &label : labels) {
        const auto &text = shapeAs<KvShapeText>(content, label.id);
        EXPECT_EQ(text.text, label.text);
        EXPECT_DOUBLE_EQ(text.x, label.x) << label.text;
        EXPECT_DOUBLE_EQ(text.y, label.y) << label.text;
        EXPECT_EQ(text.fontSize, 48);
    }
    // Legend: Assigned, Error, GPIO (No Connect too: pins without pads).
    const Rect legend = boxOf(shapeAs<KvShapePolygon>(content, "15"));
    // The legend is centred under the body at x 160, half its 320 width.
    EXPECT_DOUBLE_EQ(legend.y, 370);
    EXPECT_DOUBLE_EQ(legend.x + legend.w / 2, 160);
}

struct BallCase
{
    std::size_t pin; // index among the drawn pins
    KvPoint centre;
    std::string text;
    double fontSize;
};

class GridBallTest : public ::testing::TestWithParam<BallCase>
{
};

TEST_P(GridBallTest, PlacesTheBallAndFitsItsName)
{
    PinPackageFixture fixture;
    fillGrid(fixture);
    const auto generator = makePackageDiagram(fixture.build());
    ASSERT_NE(generator, nullptr);
    const KvSchematicContent &content = generator->schematicData();
    // The remaining components follow the fixture's order: A1, B3, AA10, A2, ZZ1.
    ASSERT_EQ(content.components.size(), 5u); // the one-character position is left out
    const KvSchematicComponent &component = content.components[GetParam().pin];
    ASSERT_EQ(component.shapeIds.size(), 2u);
    const auto &ball = shapeAs<KvShapeEllipse>(content, component.shapeIds[0]);
    const auto &text = shapeAs<KvShapeText>(content, component.shapeIds[1]);
    EXPECT_DOUBLE_EQ(centreOf(ball).x, GetParam().centre.x);
    EXPECT_DOUBLE_EQ(centreOf(ball).y, GetParam().centre.y);
    EXPECT_DOUBLE_EQ(ball.width, 80);
    EXPECT_EQ(text.text, GetParam().text);
    EXPECT_DOUBLE_EQ(text.fontSize, GetParam().fontSize);
    EXPECT_EQ(text.extent, 80);
    // Each ball and each name carries two styles.
    EXPECT_EQ(ball.styles.size(), 2u);
    EXPECT_EQ(text.styles.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Balls, GridBallTest,
    ::testing::Values(BallCase { 0, { 260, 120 }, "VDD", 22 },
                      BallCase { 1, { 60, 220 }, "P2_0_X", 20 },
                      // AA: row 20, column 10.
                      BallCase { 2, { 320 - 1000 + 40, 2120 }, "ABCDEFGHIJ", 12 },
                      BallCase { 3, { 160, 120 }, "ABCD_\nEFGH_\nIJKL", 120.0 / 7 },
                      // Not a row name: row -1; a leading empty part adds no line.
                      BallCase { 4, { 260, 20 }, "LEADING_\nXY", 12 }));

TEST(GridLayoutTest, RowsPastTheFortiethHaveNoLabelAndHugeGridsNone)
{
    PinPackageFixture fixture;
    fixture.record.layout = 4;
    fixture.record.x = 1;
    fixture.record.y = 64;
    fixture.addPin(QStringLiteral("AY1"), QStringLiteral("LAST"), {});
    const auto generator = makePackageDiagram(fixture.build());
    ASSERT_NE(generator, nullptr);
    const KvSchematicContent &content = generator->schematicData();
    // Body, title, 40 row labels, one column label.
    const auto &lastRow = shapeAs<KvShapeText>(content, "41");
    EXPECT_EQ(lastRow.text, "AY");
    EXPECT_EQ(shapeAs<KvShapeText>(content, "42").text, "1");
    const auto &ball =
        shapeAs<KvShapeEllipse>(content, content.components.at(0).shapeIds.at(0));
    // AY is row index 39, so its ball centre is at 100 × 39 + 120 = 4020, even though the grid has
    // no label beyond that row.
    EXPECT_DOUBLE_EQ(centreOf(ball).y, 100 * 39 + 120);

    // A grid that is too large in either direction, whether 2e9 or just 1025 in one direction,
    // makes the factory return no generator. The grid at exactly maxColumns by maxRows is still
    // accepted.
    for (const std::pair<int, int> &extent :
         { std::pair<int, int> { 3, 2000000000 }, std::pair<int, int> { 2000000000, 3 },
           std::pair<int, int> { 1025, 1 }, std::pair<int, int> { 1, 1025 } }) {
        PinPackageFixture huge;
        huge.record.layout = 4;
        huge.record.x = extent.first;
        huge.record.y = extent.second;
        EXPECT_EQ(makePackageDiagram(huge.build()), nullptr) << extent.first << " " << extent.second;
    }
    PinPackageFixture largest;
    largest.record.layout = 4;
    largest.record.x = KvPinPackageGeneratorGrid::maxColumns;
    largest.record.y = KvPinPackageGeneratorGrid::maxRows;
    EXPECT_NE(makePackageDiagram(largest.build()), nullptr);
}

// --- Module ------------------------------------------------------------------

namespace {

struct ModuleRunCase
{
    // first is an index into content.components; the run's pins are drawn one after another from
    // there.
    std::size_t first; // index of the first drawn pin of the run
    int count;
    // An upright pin's rectangle is 40 wide with text reading bottom-up; otherwise the rectangle
    // is 90 wide with text reading left to right.
    bool upright;
    KvPoint start;
    KvPoint step;
};

} // namespace

class ModuleRunTest : public ::testing::TestWithParam<ModuleRunCase>
{
};

TEST_P(ModuleRunTest, DrawsTheRun)
{
    PinPackageFixture fixture;
    fillModule(fixture);
    const auto generator = makePackageDiagram(fixture.build());
    ASSERT_NE(generator, nullptr);
    const KvSchematicContent &content = generator->schematicData();
    ASSERT_EQ(content.components.size(), 136u);
    const ModuleRunCase &c = GetParam();
    for (int i = 0; i < c.count; ++i) {
        const KvSchematicComponent &component = content.components[c.first + std::size_t(i)];
        const Rect rect = boxOf(shapeAs<KvShapePolygon>(content, component.shapeIds[0]));
        EXPECT_DOUBLE_EQ(rect.x + rect.w / 2, c.start.x + c.step.x * i) << i;
        EXPECT_DOUBLE_EQ(rect.y + rect.h / 2, c.start.y + c.step.y * i) << i;
        EXPECT_DOUBLE_EQ(rect.w, c.upright ? 40 : 90);
        const auto &text = shapeAs<KvShapeText>(content, component.shapeIds[1]);
        EXPECT_EQ(text.orientation,
                  c.upright ? KvTextOrientation::BOTTOM_UP : KvTextOrientation::LEFT_RIGHT);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ModuleRunTest,
    ::testing::Values(ModuleRunCase { 0, 17, true, { 1040, 1055 }, { -60, 0 } }, // A bottom
                      ModuleRunCase { 17, 14, false, { 105, 970 }, { 0, -60 } }, // A left
                      ModuleRunCase { 31, 17, true, { 80, 105 }, { 60, 0 } }, // A top
                      ModuleRunCase { 48, 14, false, { 1015, 190 }, { 0, 60 } }, // A right
                      ModuleRunCase { 62 + 42 + 8, 2, true, { 350, 635 }, { 0, -110 } }, // C left
                      ModuleRunCase { 62 + 42 + 18, 2, true, { 770, 525 }, { 0, 110 } }, // C right
                      ModuleRunCase { 124, 6, true, { 710, 635 }, { -60, 0 } }, // E bottom
                      ModuleRunCase { 130, 6, true, { 410, 525 }, { 60, 0 } })); // E top

TEST(ModuleLayoutTest, OrdersRingsByPositionTextWithCornersFromTheQueue)
{
    PinPackageFixture fixture;
    fillModule(fixture);
    // A pin whose position letter belongs to no ring adds no component, so the count stays at 136.
    fixture.addPin(QStringLiteral("F1"), QStringLiteral("F1"), {}); // not drawn
    const auto generator = makePackageDiagram(fixture.build(), "MOD");
    ASSERT_NE(generator, nullptr);
    const KvSchematicContent &content = generator->schematicData();
    ASSERT_EQ(content.components.size(), 136u);
    // The ids are body and title, seven legend ids, then a rectangle and a text for each of the
    // 136 pins.
    EXPECT_EQ(content.shapeIds.size(), 2u + 7u + 272u);
    const auto nameOf = [&](std::size_t i) {
        return shapeAs<KvShapeText>(content, content.components[i].shapeIds[1]).text;
    };
    // Within a ring, pins are sorted by their position text, so A10 follows A1. Corner pins are
    // taken one by one from the D queue at indices 0, 16, 31 and 47 of ring A.
    EXPECT_EQ(nameOf(0), "D1");
    EXPECT_EQ(nameOf(1), "A1");
    EXPECT_EQ(nameOf(2), "A10");
    EXPECT_EQ(nameOf(16), "D2");
    EXPECT_EQ(nameOf(31), "D3");
    EXPECT_EQ(nameOf(47), "D4");
    // Each ring takes the next four corners, so ring B starts with D5 and ring C with D9. Ring E
    // takes no corner.
    EXPECT_EQ(nameOf(62), "D5"); // ring B's first corner
    EXPECT_EQ(nameOf(104), "D9"); // ring C's
    EXPECT_EQ(nameOf(124), "E1");
    const Rect body = boxOf(shapeAs<KvShapePolygon>(content, "0"));
    EXPECT_DOUBLE_EQ(body.w, 1120);
    EXPECT_DOUBLE_EQ(body.h, 1160);
    const auto &title = shapeAs<KvShapeText>(content, "1");
    EXPECT_EQ(title.text, "MOD (QZN7TVE3XR)");
    EXPECT_DOUBLE_EQ(title.y, 1180);
    // The legend uses ids 2 to 8, and its frame has the last of them, id 8.
    const Rect legend = boxOf(shapeAs<KvShapePolygon>(content, "8"));
    EXPECT_DOUBLE_EQ(legend.y, 1310);
    // Rectangle, text, component.
    EXPECT_EQ(content.components[0].id, "11");
    EXPECT_EQ(content.components[0].shapeIds, (std::vector<std::string> { "9", "10" }));
}

struct RingFailureCase
{
    const char *name;
    std::function<void(PinPackageFixture &)> fill;
    const char *message;
};

class ModuleRingFailureTest : public ::testing::TestWithParam<RingFailureCase>
{
};

TEST_P(ModuleRingFailureTest, GenerateRefusesAndTheFactoryReturnsNothing)
{
    PinPackageFixture fixture;
    GetParam().fill(fixture);
    const auto &package = fixture.build();
    KvPinPackageGeneratorQZN7TVE3XR generator;
    // initialize reports a ring that does not match the expected pin counts by throwing
    // std::runtime_error with the message below. The factory turns the same failure into a null
    // generator.
    try {
        generator.initialize("MOD", package, testPortName, testPortNumberName);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error &error) {
        EXPECT_STREQ(error.what(), GetParam().message);
    }
    EXPECT_EQ(makePackageDiagram(package), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Rings, ModuleRingFailureTest,
    ::testing::Values(
        RingFailureCase { "OneEPinShort", [](PinPackageFixture &f) { fillModule(f, 58, 38, 16, 11); },
                          "The ring has fewer pins than expected." },
        RingFailureCase { "ElevenDPins",
                          [](PinPackageFixture &f) { fillModule(f, 58, 38, 16, 12, 11); },
                          "The ring has fewer corner pins than expected." },
        RingFailureCase { "ThirteenDPins",
                          [](PinPackageFixture &f) { fillModule(f, 58, 38, 16, 12, 13); },
                          "There are more corner pins than expected." },
        RingFailureCase { "ExtraBPin", [](PinPackageFixture &f) { fillModule(f, 58, 39); },
                          "The ring has more pins than expected." }),
    [](const ::testing::TestParamInfo<RingFailureCase> &info) { return std::string(info.param.name); });

TEST(ModuleLayoutTest, FontSizeShrinksWithTheNameAndHoldsItsMinimum)
{
    EXPECT_DOUBLE_EQ(moduleTextFontSize(9), 30);
    EXPECT_NEAR(moduleTextFontSize(10), 27.99, 1e-9);
    EXPECT_NEAR(moduleTextFontSize(20), 12.29, 1e-9);
    // The floor is 30 − 2.05² / 0.16 = 3.734375. Names of 35 and 60 characters both get it.
    const double lowest = 30 - 2.05 * 2.05 / 0.16;
    EXPECT_NEAR(moduleTextFontSize(35), lowest, 1e-9);
    EXPECT_NEAR(moduleTextFontSize(60), lowest, 1e-9);
    // The size never grows with a longer name anywhere from 10 to 200 characters.
    for (int n = 10; n < 200; ++n)
        EXPECT_LE(moduleTextFontSize(n + 1), moduleTextFontSize(n)) << n;
}

// --- Factory -----------------------------------------------------------------

struct FactoryCase
{
    int layout;
    const char *name;
    // Selects which generator class the test expects, and for perimeter layouts which body inset
    // it expects.
    const char *kind; // perimeter-outer, perimeter-inner, grid, module
};

class FactoryTest : public ::testing::TestWithParam<FactoryCase>
{
};

TEST_P(FactoryTest, ChoosesTheLayoutByType)
{
    PinPackageFixture fixture;
    fillModule(fixture);
    // The fixture starts with the module's pins and then overrides the layout and name. This shows
    // that the record's fields, not its pins, choose the generator.
    fixture.record.layout = GetParam().layout;
    fixture.record.name = QString::fromLatin1(GetParam().name);
    fixture.record.x = 4;
    fixture.record.y = 4;
    const auto generator = makePackageDiagram(fixture.build());
    ASSERT_NE(generator, nullptr);
    const std::string kind = GetParam().kind;
    if (kind == "grid") {
        EXPECT_NE(dynamic_cast<KvPinPackageGeneratorGrid *>(generator.get()), nullptr);
    } else if (kind == "module") {
        EXPECT_NE(dynamic_cast<KvPinPackageGeneratorQZN7TVE3XR *>(generator.get()), nullptr);
    } else {
        ASSERT_NE(dynamic_cast<KvPinPackageGeneratorPerimeter *>(generator.get()), nullptr);
        // No pad types: three legend entries (ids 0 to 6), then the body.
        const Rect body = boxOf(shapeAs<KvShapePolygon>(generator->schematicData(), "7"));
        EXPECT_DOUBLE_EQ(body.x, kind == "perimeter-outer" ? 100 : 20);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, FactoryTest,
    ::testing::Values(FactoryCase { 0, "QZN7TVE3XR", "perimeter-outer" },
                      FactoryCase { 1, "P", "perimeter-inner" },
                      FactoryCase { 2, "P", "perimeter-outer" },
                      FactoryCase { 3, "P", "perimeter-inner" }, FactoryCase { 4, "P", "grid" },
                      FactoryCase { 5, "QZN7TVE3XR", "module" },
                      FactoryCase { 5, "qzn7tve3xr", "perimeter-inner" },
                      FactoryCase { 7, "QZN7TVE3XR", "perimeter-inner" },
                      FactoryCase { -1, "P", "perimeter-inner" }));

TEST(FactoryTest, AnEmptyPortNameWithPortPinsGivesNoGenerator)
{
    PinPackageFixture fixture;
    fillSixteenPins(fixture, 0);
    const auto &package = fixture.build();
    // The sixteen-pin package has pads on port pins, so it needs a port-name function; an empty
    // one yields no generator.
    EXPECT_EQ(createPinPackageSchematicGenerator("D", package, {}, testPortNumberName), nullptr);

    PinPackageFixture noPorts;
    noPorts.record.x = 1;
    noPorts.addPin(QStringLiteral("1"), QStringLiteral("A"), {});
    // A package with no pads needs neither name function, so both may be empty.
    EXPECT_NE(createPinPackageSchematicGenerator("D", noPorts.build(), {}, {}), nullptr);
}
