/*
 * Unit tests for the schematic shape descriptor and the free helpers beside it. They cover colour
 * strings stored as fill and outline attributes, the draw style built from those attributes, and
 * the factories that turn points and size attributes into polyline, polygon, rectangle, ellipse,
 * arc and text shapes. They also cover font, alignment and angle parsing and the arc bounding box.
 * Each test builds a descriptor through the descriptor() helper, sets attributes or points, calls
 * one factory or helper and compares the result with hand-worked numbers. Factories also record
 * minX and minY from the points they count, so several tests check those next to the shape.
 */
#include "config_toolkit/schematic/KvShapeDescriptor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>

using namespace orvo::config_toolkit::schematic;

namespace {

// minX and minY hold this value while no point has been counted, so a test compares against it to
// show that a factory counted nothing.
const double kMax = std::numeric_limits<double>::max();

// Every descriptor here has id "7", tooltip "tip", z-order 3.5 and "comp" as its last argument,
// and only the kind varies, "Line" by default. The rectangle test checks that the first three
// reach the shape.
KvShapeDescriptor descriptor(const QString &kind = QStringLiteral("Line"))
{
    return KvShapeDescriptor(QStringLiteral("7"), QStringLiteral("tip"), kind, 3.5,
                             QStringLiteral("comp"));
}

// --- Colours ---------------------------------------------------------------

enum Mark { NONE, FILL, OUTLINE, BOTH };

// One colour scenario: the mark set before the brushes, the brush strings fed to setColor in
// order, and the fillcolor and outlinecolor expected afterwards, where "" means nothing was
// stored.
struct ColorCase
{
    const char *name;
    Mark mark;
    std::vector<const char *> colors; // SolidBrush values in order, the mark before the first
    const char *fill;
    const char *outline;
};

std::ostream &operator<<(std::ostream &out, const ColorCase &c) { return out << c.name; }

class ShapeDescriptorColor : public ::testing::TestWithParam<ColorCase>
{
};

// setColor writes the colour under whichever mark is set and then clears both marks, so a second
// brush with no new mark is dropped. The last two checks show the marks end false in every case,
// including NONE.
TEST_P(ShapeDescriptorColor, StoresUnderTheMarkAndClearsBoth)
{
    const ColorCase &c = GetParam();
    KvShapeDescriptor d = descriptor();
    d.inFill = c.mark == FILL || c.mark == BOTH;
    d.inOutline = c.mark == OUTLINE || c.mark == BOTH;
    for (const char *color : c.colors)
        d.setColor(QString::fromUtf8(color));
    EXPECT_EQ(d.attribute(QStringLiteral("fillcolor")), QString::fromUtf8(c.fill));
    EXPECT_EQ(d.attribute(QStringLiteral("outlinecolor")), QString::fromUtf8(c.outline));
    EXPECT_FALSE(d.inFill);
    EXPECT_FALSE(d.inOutline);
}

// Worked: "51,153,255" gives 0x33, 0x99 and 0xff, so "0x3399ff"; "256,0,x" gives 0x100, 00 and 00,
// so "0x1000000", since no part is clamped and a non-number reads as zero. Anything but exactly
// three non-empty comma parts stores nothing, and with BOTH only fillcolor receives the colour.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShapeDescriptorColor,
    ::testing::Values(
        ColorCase { "fill", FILL, { "51,153,255" }, "0x3399ff", "" },
        ColorCase { "outline", OUTLINE, { "51,153,255" }, "", "0x3399ff" },
        ColorCase { "fill wins over outline", BOTH, { "51,153,255" }, "0x3399ff", "" },
        ColorCase { "no mark stores nothing", NONE, { "51,153,255" }, "", "" },
        ColorCase { "second brush without a new mark", FILL, { "1,2,3", "4,5,6" }, "0x010203", "" },
        ColorCase { "parts trimmed", FILL, { " 51 , 153 ,255 " }, "0x3399ff", "" },
        ColorCase {
            "no limit to two digits, a word reads 00", FILL, { "256,0,x" }, "0x1000000", "" },
        ColorCase { "two parts", FILL, { "1,2" }, "", "" },
        ColorCase { "empty part dropped", OUTLINE, { "1,,2" }, "", "" },
        ColorCase { "four parts", FILL, { "1,2,3,4" }, "", "" }),
    [](const auto &info) {
        // Test names may hold only letters, digits and underscores, so every other character of
        // the case name becomes '_'.
        std::string name = info.param.name;
        for (char &ch : name)
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

// --- The file's look --------------------------------------------------------

struct DescriptorStyleCase
{
    const char *name;
    const char *fill;
    const char *outline;
    const char *weight;
    KvDrawStyle expected;
};

std::ostream &operator<<(std::ostream &out, const DescriptorStyleCase &c) { return out << c.name; }

class ShapeDescriptorStyle : public ::testing::TestWithParam<DescriptorStyleCase>
{
};

// toStyle puts one draw style into all four variants (normal, selected, error, selectable), so
// each variant is compared with the same expected brush and pen.
TEST_P(ShapeDescriptorStyle, SameDrawStyleInAllFourVariants)
{
    const DescriptorStyleCase &c = GetParam();
    KvShapeDescriptor d = descriptor();
    // An empty string in a case means the attribute is left unset, not set to "".
    if (*c.fill)
        d.setAttribute(QStringLiteral("fillcolor"), QString::fromUtf8(c.fill));
    if (*c.outline)
        d.setAttribute(QStringLiteral("outlinecolor"), QString::fromUtf8(c.outline));
    if (*c.weight)
        d.setAttribute(QStringLiteral("weight"), QString::fromUtf8(c.weight));
    const KvStyle style = d.toStyle();
    for (const KvDrawStyle *variant :
         { &style.normal, &style.selected, &style.error, &style.selectable }) {
        EXPECT_EQ(variant->brush.color, c.expected.brush.color);
        EXPECT_EQ(variant->pen.color, c.expected.pen.color);
        EXPECT_EQ(variant->pen.width, c.expected.pen.width);
    }
}

// The cases show the pen needs both outlinecolor and weight. An outline without weight gives an
// empty pen of width 0, and a weight that is not a number gives width 0 with the colour kept. A
// lone outline, a lone weight or no attribute at all, each without a fill, gives styleSetNone's
// normal look.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShapeDescriptorStyle,
    ::testing::Values(DescriptorStyleCase { "fill and pen", "0x3399ff", "0x000000", "2",
                                  KvDrawStyle(KvBrush("0x3399ff"), KvPen("0x000000", 2)) },
                      DescriptorStyleCase { "fill, outline without weight", "0x3399ff", "0x000000", "",
                                  KvDrawStyle(KvBrush("0x3399ff"), KvPen("", 0)) },
                      DescriptorStyleCase { "pen only", "", "0x000000", "1.5",
                                  KvDrawStyle(KvBrush(""), KvPen("0x000000", 1.5)) },
                      DescriptorStyleCase { "weight not a number", "", "0x000000", "thick",
                                  KvDrawStyle(KvBrush(""), KvPen("0x000000", 0)) },
                      DescriptorStyleCase { "outline alone", "", "0x000000", "", styleSetNone().normal },
                      DescriptorStyleCase { "weight alone", "", "", "2", styleSetNone().normal },
                      DescriptorStyleCase { "nothing", "", "", "", styleSetNone().normal }),
    [](const auto &info) { return "case" + std::to_string(info.index); });

// --- Factories --------------------------------------------------------------

TEST(ShapeDescriptor, RectangleIsFourCornersAndOnlyItsFirstPointCounts)
{
    // The second point (1, 2) lies below and left of the first, so minX 10 and minY 20 prove that
    // only the first point is counted.
    KvShapeDescriptor d = descriptor(QStringLiteral("Rectangle"));
    d.addPoint({ 10, 20 }, false);
    d.addPoint({ 1, 2 }, false);
    d.setAttribute(QStringLiteral("width"), QStringLiteral("30"));
    d.setAttribute(QStringLiteral("height"), QStringLiteral("40"));
    const auto shape = d.makeRectangle();
    ASSERT_EQ(shape->shapeType(), KvShapeType::POLYGON);
    const auto &points = static_cast<const KvShapePolygon &>(*shape).points;
    ASSERT_EQ(points.size(), 4u);
    // Worked: the corner (10, 20) plus width 30 and height 40 gives x 40 and y 60, with the
    // corners listed from the start point round the box.
    const double expected[4][2] = { { 10, 20 }, { 40, 20 }, { 40, 60 }, { 10, 60 } };
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(points[i].x, expected[i][0]);
        EXPECT_EQ(points[i].y, expected[i][1]);
    }
    EXPECT_EQ(d.minX, 10);
    EXPECT_EQ(d.minY, 20);
    // The common fields, texts as UTF-8.
    EXPECT_EQ(shape->id, "7");
    EXPECT_EQ(shape->tooltip, "tip");
    EXPECT_EQ(shape->zOrder, 3.5);
}

TEST(ShapeDescriptor, PolylineAndPolygonCountEveryPoint)
{
    // A polyline with no points is still made, with an empty point list, and it leaves minX at
    // kMax.
    KvShapeDescriptor empty = descriptor();
    const auto none = empty.makePolyline();
    EXPECT_EQ(none->shapeType(), KvShapeType::POLYLINE);
    EXPECT_TRUE(static_cast<const KvShapePolyline &>(*none).points.empty());
    EXPECT_EQ(empty.minX, kMax);

    KvShapeDescriptor d = descriptor(QStringLiteral("ClosedShape"));
    // The tags hold a non-ASCII character to show that they reach the shape's std::string as UTF-8
    // bytes.
    d.tags = QString::fromUtf8("wl:a[0] \xC2\xB5");
    d.addPoint({ 5, 9 }, false);
    // The second argument marks a solder dot, and only this point sets it, hence one entry in
    // solderDots. Its y of -3 becomes minY, so every polygon point counts, not just the first.
    d.addPoint({ 7, -3 }, true);
    const auto shape = d.makePolygon();
    EXPECT_EQ(shape->shapeType(), KvShapeType::POLYGON);
    EXPECT_EQ(static_cast<const KvShapePolygon &>(*shape).points.size(), 2u);
    EXPECT_EQ(shape->tags, "wl:a[0] \xC2\xB5");
    EXPECT_EQ(d.minX, 5);
    EXPECT_EQ(d.minY, -3);
    EXPECT_EQ(d.solderDots.size(), 1u);
}

TEST(ShapeDescriptor, EllipseBoxAtItsFirstPoint)
{
    KvShapeDescriptor d = descriptor(QStringLiteral("Ellipse"));
    d.addPoint({ 4, 6 }, false);
    d.setAttribute(QStringLiteral("width"), QStringLiteral("8"));
    d.setAttribute(QStringLiteral("height"), QStringLiteral("2"));
    // The ellipse box takes the first point as its corner and width and height unchanged, and that
    // point sets minX.
    const auto shape = d.makeEllipse();
    const auto &e = static_cast<const KvShapeEllipse &>(*shape);
    EXPECT_EQ(std::vector<double>({ e.x, e.y, e.width, e.height }),
              std::vector<double>({ 4, 6, 8, 2 }));
    EXPECT_EQ(d.minX, 4);
}

TEST(ShapeDescriptor, ArcStoresTheEllipseBoxAndCountsNoPoint)
{
    KvShapeDescriptor d = descriptor(QStringLiteral("Arc"));
    d.addPoint({ 180, 60 }, false);
    d.setAttribute(QStringLiteral("width"), QStringLiteral("10"));
    d.setAttribute(QStringLiteral("height"), QStringLiteral("5"));
    d.setAttribute(QStringLiteral("start"), QStringLiteral("180"));
    d.setAttribute(QStringLiteral("sweep"), QStringLiteral("180"));
    // Worked: point (180, 60) with width 10, height 5, start 180 and sweep 180 yields box (180,
    // 55, 10, 10), matching the lower-half case of arcBoundingBox below. The arc factory leaves
    // minX and minY at kMax.
    const auto shape = d.makeArc();
    const auto &a = static_cast<const KvShapeArc &>(*shape);
    EXPECT_EQ(std::vector<double>({ a.x, a.y, a.width, a.height, a.startAngle, a.spanAngle }),
              std::vector<double>({ 180, 55, 10, 10, 180, 180 }));
    EXPECT_EQ(d.minX, kMax);
    EXPECT_EQ(d.minY, kMax);
}

TEST(ShapeDescriptor, FactoriesWithoutAFirstPointThrowOutOfRange)
{
    using Factory = std::unique_ptr<KvShape> (KvShapeDescriptor::*)();
    // Text and Font are set so that makeText passes its own checks and reaches the point. Each
    // factory must throw std::out_of_range when the descriptor holds no point.
    for (const Factory factory :
         { &KvShapeDescriptor::makeRectangle, &KvShapeDescriptor::makeEllipse,
           &KvShapeDescriptor::makeArc, &KvShapeDescriptor::makeText }) {
        KvShapeDescriptor d = descriptor();
        d.setAttribute(QStringLiteral("Text"), QStringLiteral("t"));
        d.setAttribute(QStringLiteral("Font"), QStringLiteral("Arial"));
        EXPECT_THROW((d.*factory)(), std::out_of_range);
    }
}

// One makeText scenario: the text, font, alignment and Vertical strings and whether a 40 by 10
// size is set. It also holds whether a shape is expected, and the expected anchor, font size,
// extent, alignments and orientation.
struct TextCase
{
    const char *name;
    const char *text;
    const char *font;
    const char *alignment;
    const char *vertical;
    bool size; // width 40, height 10
    bool made;
    double x, y, fontSize, extent;
    KvHorizontalAlignment horizontal;
    KvVerticalAlignment verticalAlignment;
    KvTextOrientation orientation;
};

std::ostream &operator<<(std::ostream &out, const TextCase &c) { return out << c.name; }

class ShapeDescriptorText : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(ShapeDescriptorText, AnchorAlignmentAndExtent)
{
    const TextCase &c = GetParam();
    KvShapeDescriptor d = descriptor(QStringLiteral("Annotation"));
    d.addPoint({ 100, 50 }, false);
    d.setAttribute(QStringLiteral("Text"), QString::fromUtf8(c.text));
    d.setAttribute(QStringLiteral("Font"), QString::fromUtf8(c.font));
    d.setAttribute(QStringLiteral("TextAlignment"), QString::fromUtf8(c.alignment));
    d.setAttribute(QStringLiteral("Vertical"), QString::fromUtf8(c.vertical));
    if (c.size) {
        d.setAttribute(QStringLiteral("width"), QStringLiteral("40"));
        d.setAttribute(QStringLiteral("height"), QStringLiteral("10"));
    }
    // With no text or no font makeText returns null, and the remaining fields of those cases go
    // unused.
    const auto shape = d.makeText();
    if (!c.made) {
        EXPECT_EQ(shape, nullptr);
        return;
    }
    ASSERT_NE(shape, nullptr);
    const auto &t = static_cast<const KvShapeText &>(*shape);
    EXPECT_EQ(t.text, c.text);
    EXPECT_EQ(t.x, c.x);
    EXPECT_EQ(t.y, c.y);
    EXPECT_EQ(t.fontSize, c.fontSize);
    EXPECT_EQ(t.extent, c.extent);
    EXPECT_EQ(t.horizontalAlignment, c.horizontal);
    EXPECT_EQ(t.verticalAlignment, c.verticalAlignment);
    EXPECT_EQ(t.orientation, c.orientation);
    // The point before alignment is what counts for the origin.
    EXPECT_EQ(d.minX, 100);
    EXPECT_EQ(d.minY, 50);
}

using H = KvHorizontalAlignment;
using V = KvVerticalAlignment;
using O = KvTextOrientation;

// Worked from point (100, 50) and size 40 by 10: centred text gets x 100 + 40/2 = 120, y 50 + 10/2
// = 55 and extent 40. Vertical centred text gets y 45 and the height 10 as extent, and TopRight
// gives x 140. Without a size the point stays and extent is -1. Vertical is matched against "true"
// regardless of case, so "yes" stays left to right.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShapeDescriptorText,
    ::testing::Values(TextCase { "centred", "A", "Arial, 8pt", "", "", true, true, 120, 55, 8, 40,
                                 H::CENTER, V::MIDDLE, O::LEFT_RIGHT },
                      TextCase { "centred vertical", "A", "Arial, 8pt", "", "true", true, true, 120,
                                 45, 8, 10, H::CENTER, V::MIDDLE, O::BOTTOM_UP },
                      TextCase { "top right", "A", "Arial", "TopRight", "", true, true, 140, 50, 10,
                                 40, H::RIGHT, V::TOP, O::LEFT_RIGHT },
                      TextCase { "left bottom vertical", "A", "Arial", "LeftBottom", "TRUE", true,
                                 true, 140, 50, 10, 10, H::LEFT, V::BOTTOM, O::BOTTOM_UP },
                      TextCase { "no size keeps the point", "A", "Arial, 8pt", "Right", "", false,
                                 true, 100, 50, 8, -1, H::RIGHT, V::MIDDLE, O::LEFT_RIGHT },
                      TextCase { "vertical only when true", "A", "Arial", "", "yes", false, true,
                                 100, 50, 10, -1, H::CENTER, V::MIDDLE, O::LEFT_RIGHT },
                      TextCase { "no text", "", "Arial", "", "", true, false, 0, 0, 0, 0, H::LEFT,
                                 V::TOP, O::LEFT_RIGHT },
                      TextCase { "no font", "A", "", "", "", true, false, 0, 0, 0, 0, H::LEFT,
                                 V::TOP, O::LEFT_RIGHT }),
    [](const auto &info) { return "case" + std::to_string(info.index); });

// --- Text properties ------------------------------------------------------------

TEST(ShapeDescriptor, FontSizeFromThePartWithPoints)
{
    // The expected sizes: a part of the form number-then-pt gives that number, the earliest such
    // part winning. No part mentioning pt gives 10. A part with other text next to the number, as
    // in "12pt bold" or "x12pt", gives 0. An empty part between commas does not stop "Arial,, 9pt"
    // giving 9.
    const std::pair<const char *, double> cases[] = {
        { "Courier New, 12pt, bold", 12 },
        { "Arial, 8pt", 8 },
        { "Arial", 10 },
        { "12pt bold", 0 },
        { "12", 10 },
        { "", 10 },
        { "Arial,, 9pt", 9 },
        { "7pt, 12pt", 7 },
        { "x12pt", 0 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(parseFontSize(QString::fromUtf8(c.first)), c.second) << c.first;
}

TEST(ShapeDescriptor, AlignmentsFromOneText)
{
    // Matching ignores case, and a missing word gives CENTER or MIDDLE. Where both words of one
    // axis appear, the test expects Left over Right and Bottom over Top.
    struct
    {
        const char *text;
        H horizontal;
        V vertical;
    } const cases[] = {
        { "TopRight", H::RIGHT, V::TOP },     { "", H::CENTER, V::MIDDLE },
        { "LeftBottom", H::LEFT, V::BOTTOM }, { "bottomleft", H::LEFT, V::BOTTOM },
        { "RightLeft", H::LEFT, V::MIDDLE },  { "TopBottom", H::CENTER, V::BOTTOM },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(parseHorizontalAlignment(QString::fromUtf8(c.text)), c.horizontal) << c.text;
        EXPECT_EQ(parseVerticalAlignment(QString::fromUtf8(c.text)), c.vertical) << c.text;
    }
}

TEST(ShapeDescriptor, AlignOffsetByCode)
{
    // The first argument is a code: 0 and 3 keep the base, 1 adds half the size (10 + 4/2 = 12),
    // and 2 adds the whole size (10 + 4 = 14).
    EXPECT_EQ(alignOffset(0, 10, 4), 10);
    EXPECT_EQ(alignOffset(1, 10, 4), 12);
    EXPECT_EQ(alignOffset(2, 10, 4), 14);
    EXPECT_EQ(alignOffset(3, 10, 4), 10);
}

TEST(ShapeDescriptor, OwnerNameByKind)
{
    // ownerName reads "name" for an Instance and "effectiveName" for a Wire. For any other kind it
    // is empty even when name is set.
    KvShapeDescriptor instance = descriptor(QStringLiteral("Instance"));
    instance.setAttribute(QStringLiteral("name"), QStringLiteral("u1"));
    instance.setAttribute(QStringLiteral("effectiveName"), QStringLiteral("n"));
    EXPECT_EQ(instance.ownerName(), QStringLiteral("u1"));
    KvShapeDescriptor wire = descriptor(QStringLiteral("Wire"));
    wire.setAttribute(QStringLiteral("name"), QStringLiteral("u1"));
    wire.setAttribute(QStringLiteral("effectiveName"), QStringLiteral("clk"));
    EXPECT_EQ(wire.ownerName(), QStringLiteral("clk"));
    KvShapeDescriptor line = descriptor();
    line.setAttribute(QStringLiteral("name"), QStringLiteral("u1"));
    EXPECT_TRUE(line.ownerName().isEmpty());
    // Reading an absent attribute returns a null string and does not insert the key, as the count
    // of 0 shows.
    EXPECT_TRUE(line.attribute(QStringLiteral("absent")).isNull());
    EXPECT_EQ(line.attributes.count(QStringLiteral("absent")), 0u);
}

// --- Arc geometry --------------------------------------------------------------

TEST(ShapeDescriptor, NearestArcAngle)
{
    // The cases pin the result for a span that crosses zero, in both orders, and for one that does
    // not.
    EXPECT_EQ(nearestArcAngle(350, 10, 0), 0);
    EXPECT_EQ(nearestArcAngle(350, 10, 180), 10); // a tie goes to the end
    EXPECT_EQ(nearestArcAngle(10, 350, 90), 10);
    EXPECT_EQ(nearestArcAngle(80, 100, 0), 80);
}

TEST(ShapeDescriptor, WrapAngleIntoHalfATurnAroundTheReference)
{
    // The result lies in the half-open turn (reference - 180, reference + 180]. So -200 + 360 =
    // 160, 540 - 360 = 180 lands on the closed end, and with reference 270 the value 0 becomes
    // 360.
    EXPECT_EQ(wrapAngle(-200, 0), 160);
    EXPECT_EQ(wrapAngle(540, 0), 180);
    EXPECT_EQ(wrapAngle(350, 270), 350);
    EXPECT_EQ(wrapAngle(0, 270), 360);
    // Far out and not finite: answered at once, never turn by turn.
    const double far = wrapAngle(1e300, 90);
    EXPECT_GE(far, -90);
    EXPECT_LE(far, 270);
    EXPECT_TRUE(std::isinf(wrapAngle(std::numeric_limits<double>::infinity(), 0)));
}

struct ArcCase
{
    const char *name;
    double x, y, w, h, start, sweep;
    double ex, ey, ew, eh;
    bool exact;
};

std::ostream &operator<<(std::ostream &out, const ArcCase &c) { return out << c.name; }

class ShapeDescriptorArcBox : public ::testing::TestWithParam<ArcCase>
{
};

TEST_P(ShapeDescriptorArcBox, EllipseOfTheDrawnArc)
{
    const ArcCase &c = GetParam();
    // All four box values must be finite in every case. The exact flag asks for equality where the
    // box comes out untouched, and a 1e-9 tolerance where it is computed.
    const QRectF box = arcBoundingBox(c.x, c.y, c.w, c.h, c.start, c.sweep);
    const double got[] = { box.x(), box.y(), box.width(), box.height() };
    const double expected[] = { c.ex, c.ey, c.ew, c.eh };
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(std::isfinite(got[i])) << i;
        if (c.exact)
            EXPECT_EQ(got[i], expected[i]) << i;
        else
            EXPECT_NEAR(got[i], expected[i], 1e-9) << i;
    }
}

// Worked: the quarter (10, 20, 5, 5) from 0 sweeping 90 becomes (5, 20, 10, 10), and both
// upper-half cases of size 10 by 5 become 10 by 10. Sweeps of 0, 360 and -720 leave the given box,
// and so does a 1e-300 sweep whose computed box would not be finite.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShapeDescriptorArcBox,
    ::testing::Values(ArcCase { "quarter", 10, 20, 5, 5, 0, 90, 5, 20, 10, 10, false },
                      ArcCase { "upper half", 0, 0, 10, 5, 0, 180, 0, 0, 10, 10, false },
                      ArcCase { "upper half clockwise", 0, 0, 10, 5, 180, -180, 0, 0, 10, 10,
                                false },
                      ArcCase { "lower half", 180, 60, 10, 5, 180, 180, 180, 55, 10, 10, true },
                      // Ends that meet: the file's box stays.
                      ArcCase { "sweep 0", 3, 4, 5, 6, 30, 0, 3, 4, 5, 6, true },
                      ArcCase { "sweep 0 at 0", 3, 4, 5, 6, 0, 0, 3, 4, 5, 6, true },
                      ArcCase { "whole turn", 3, 4, 5, 6, 45, 360, 3, 4, 5, 6, true },
                      ArcCase { "two turns back", 3, 4, 5, 6, 0, -720, 3, 4, 5, 6, true },
                      ArcCase { "ends too close for a finite box", 3, 4, 1e300, 1e300, 0, 1e-300, 3,
                                4, 1e300, 1e300, true }),
    [](const auto &info) { return "case" + std::to_string(info.index); });

} // namespace
