/*
 * Builds each kind of shape through a factory, checks the type it reports and its geometry, moves
 * it by an offset and checks the geometry again. The `geometry` helper flattens a shape's numeric
 * fields into one vector so that a single `EXPECT_EQ` compares them all. Each `ShapeCase` pairs a
 * factory with the expected vectors before and after the move. Two further tests check that a move
 * leaves the non-geometry fields alone, and that setting one style key twice keeps a single entry.
 */
#include "config_toolkit/schematic/KvShape.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace orvo::config_toolkit::schematic;

namespace {

// Every geometry field of a shape, in one comparable list.
std::vector<double> geometry(const KvShape &shape)
{
    // The static casts depend on `shapeType()` matching the concrete class that the factory built.
    switch (shape.shapeType()) {
    case KvShapeType::ELLIPSE: {
        const auto &e = static_cast<const KvShapeEllipse &>(shape);
        return { e.x, e.y, e.width, e.height };
    }
    case KvShapeType::ARC: {
        const auto &a = static_cast<const KvShapeArc &>(shape);
        return { a.x, a.y, a.width, a.height, a.startAngle, a.spanAngle };
    }
    // Polygons are read through the polyline type, so both kinds flatten to x,y pairs in point
    // order.
    case KvShapeType::POLYGON:
    case KvShapeType::POLYLINE: {
        std::vector<double> out;
        for (const KvPoint &p : static_cast<const KvShapePolyline &>(shape).points) {
            out.push_back(p.x);
            out.push_back(p.y);
        }
        return out;
    }
    case KvShapeType::TEXT: {
        const auto &t = static_cast<const KvShapeText &>(shape);
        // The enums are turned into doubles so they fit the same list; the table expects RIGHT,
        // MIDDLE and BOTTOM_UP to read as 2, 1 and 2.
        return { t.x,
                 t.y,
                 t.fontSize,
                 t.extent,
                 double(t.horizontalAlignment),
                 double(t.verticalAlignment),
                 double(t.orientation) };
    }
    case KvShapeType::IMAGE: {
        const auto &i = static_cast<const KvShapeImage &>(shape);
        return { i.x, i.y, i.width, i.height };
    }
    }
    // A type not handled above yields an empty vector, which can match only the cases whose
    // expected lists are empty.
    return {};
}

// `built` is the geometry straight after `make`, and `moved` is the geometry after `move(dx, dy)`.
struct ShapeCase
{
    const char *name;
    std::function<std::unique_ptr<KvShape>()> make;
    KvShapeType type;
    std::vector<double> built;
    double dx, dy;
    std::vector<double> moved;
};

// Lets gtest print a failing case by its name instead of as raw bytes.
std::ostream &operator<<(std::ostream &out, const ShapeCase &c) { return out << c.name; }

// In the first case, a single radius of 15 about (10, 20) gives the box (-5, 5, 30, 30). Moving it
// by (1, -2) gives (-4, 3) and keeps the size.
const ShapeCase kShapeCases[] = {
    { "circle form",
      [] { return std::make_unique<KvShapeEllipse>("c", "", 0, "", 10, 20, 15); },
      KvShapeType::ELLIPSE,
      { -5, 5, 30, 30 },
      1,
      -2,
      { -4, 3, 30, 30 } },
    { "ellipse box",
      [] { return std::make_unique<KvShapeEllipse>("e", "", 0, "", 1, 2, 3, 4); },
      KvShapeType::ELLIPSE,
      { 1, 2, 3, 4 },
      0,
      0,
      { 1, 2, 3, 4 } },
    { "arc moves its box only",
      [] { return std::make_unique<KvShapeArc>("a", "", 0, "", 1, 2, 3, 4, 45, 90); },
      KvShapeType::ARC,
      { 1, 2, 3, 4, 45, 90 },
      10,
      20,
      { 11, 22, 3, 4, 45, 90 } },
    { "polyline moves every point",
      [] {
          return std::make_unique<KvShapePolyline>("l", "", 0, "",
                                                   std::vector<KvPoint> { { 0, 0 }, { 1, 2 } });
      },
      KvShapeType::POLYLINE,
      { 0, 0, 1, 2 },
      0.5,
      -1,
      { 0.5, -1, 1.5, 1 } },
    { "empty polyline stays empty",
      [] { return std::make_unique<KvShapePolyline>("l", "", 0, "", std::vector<KvPoint>()); },
      KvShapeType::POLYLINE,
      {},
      3,
      4,
      {} },
    { "polygon has code 2",
      [] {
          return std::make_unique<KvShapePolygon>(
              "p", "", 0, "", std::vector<KvPoint> { { 1, 1 }, { 2, 1 }, { 1, 2 } });
      },
      KvShapeType::POLYGON,
      { 1, 1, 2, 1, 1, 2 },
      -1,
      -1,
      { 0, 0, 1, 0, 0, 1 } },
    { "empty polygon stays empty",
      [] { return std::make_unique<KvShapePolygon>("p", "", 0, "", std::vector<KvPoint>()); },
      KvShapeType::POLYGON,
      {},
      3,
      4,
      {} },
    { "text without extent",
      [] {
          return std::make_unique<KvShapeText>(
              "t", "", 0, "", 5, 6, "T", KvHorizontalAlignment::RIGHT, KvVerticalAlignment::MIDDLE,
              KvTextOrientation::BOTTOM_UP, 8);
      },
      KvShapeType::TEXT,
      { 5, 6, 8, -1, 2, 1, 2 },
      1,
      1,
      { 6, 7, 8, -1, 2, 1, 2 } },
    { "text with extent",
      [] {
          return std::make_unique<KvShapeText>(
              "t", "", 0, "", 0, 0, "T", KvHorizontalAlignment::LEFT, KvVerticalAlignment::TOP,
              KvTextOrientation::LEFT_RIGHT, 8, 42);
      },
      KvShapeType::TEXT,
      { 0, 0, 8, 42, 0, 0, 0 },
      0,
      0,
      { 0, 0, 8, 42, 0, 0, 0 } },
    { "image",
      [] { return std::make_unique<KvShapeImage>("i", "", 0, "", "a.png", 1, 2, 3, 4); },
      KvShapeType::IMAGE,
      { 1, 2, 3, 4 },
      -1,
      -2,
      { 0, 0, 3, 4 } },
};

class ShapeTable : public ::testing::TestWithParam<ShapeCase>
{
};

// Each run calls `make` for a fresh shape, so one case's move never leaks into another.
TEST_P(ShapeTable, BuildsTypesAndMoves)
{
    const ShapeCase &c = GetParam();
    const std::unique_ptr<KvShape> shape = c.make();
    EXPECT_EQ(shape->shapeType(), c.type);
    EXPECT_EQ(geometry(*shape), c.built);
    // Moving by (0, 0) in some cases checks that a zero offset leaves the geometry exactly as
    // built.
    shape->move(c.dx, c.dy);
    EXPECT_EQ(geometry(*shape), c.moved);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeTable, ::testing::ValuesIn(kShapeCases));

TEST(Shape, CommonFieldsAndTextSurviveAMove)
{
    KvShapeText text("id", "tip", 2.5, "wl:a[0]", 0, 0, "label", KvHorizontalAlignment::LEFT,
                     KvVerticalAlignment::TOP, KvTextOrientation::LEFT_RIGHT, 8);
    // Only the identity, text and style fields are checked after the move, not the position.
    text.move(3, 4);
    EXPECT_EQ(text.id, "id");
    EXPECT_EQ(text.tooltip, "tip");
    EXPECT_EQ(text.zOrder, 2.5);
    EXPECT_EQ(text.tags, "wl:a[0]");
    EXPECT_EQ(text.text, "label");
    EXPECT_TRUE(text.styles.empty());
}

TEST(Shape, SetStyleTwiceKeepsTheSecond)
{
    KvShapeEllipse shape("s", "", 0, "", 0, 0, 1);
    shape.setStyle("used", KvStyle(styleRedFill()));
    shape.setStyle("used", KvStyle(styleGreyFill()));
    // `ASSERT` stops the test here, so the `at` below runs only when the map holds exactly one
    // entry.
    ASSERT_EQ(shape.styles.size(), 1u);
    // The later `setStyle` call replaced the red fill under the same key rather than adding a
    // second entry.
    EXPECT_EQ(shape.styles.at("used").normal, styleGreyFill());
    EXPECT_EQ(shape.styles.count("unused"), 0u);
}

} // namespace
