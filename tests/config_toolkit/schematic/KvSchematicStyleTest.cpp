/*
 * Tests the equality and ordering of draw styles and four-state styles, the style constructors,
 * the named colour and style constants, and how KvSchematicContent stores shapes with repeated
 * ids. Table cases fix the comparison keys of KvDrawStyle and their order, including near-equal
 * and NaN widths. A brute-force check over every combination of awkward widths and colours proves
 * the ordering is a strict weak ordering, which std::map needs.
 */
#include "config_toolkit/schematic/KvSchematicContent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

using namespace orvo::config_toolkit::schematic;

namespace {

const double kStyleNaN = std::numeric_limits<double>::quiet_NaN();

// Shorthand for a draw style made from a brush colour, a pen colour and a pen width.
KvDrawStyle draw(std::string brush, std::string pen, double width)
{
    return KvDrawStyle(KvBrush(std::move(brush)), KvPen(std::move(pen), width));
}

// Expected results in both directions: equality is checked both ways round, and each direction of
// less-than separately, so all three false describes an unordered tie.
struct DrawCase
{
    const char *name;
    KvDrawStyle a, b;
    bool equal, aLess, bLess;
};

std::ostream &operator<<(std::ostream &out, const DrawCase &c) { return out << c.name; }

// Read in order, the cases fix the keys: pen colour, then pen width, then brush colour. Colours
// compare as unsigned bytes, with the empty string first. Widths 1 and 1+1e-13 are equal yet still
// ordered by value, and NaN widths are never equal, tie with each other and sort after every
// number.
const DrawCase kDrawCases[] = {
    { "same", draw("0x000000", "0x808080", 1), draw("0x000000", "0x808080", 1), true, false,
      false },
    { "widths 1 and 1+1e-13 equal, ordered by value", draw("", "0x808080", 1),
      draw("", "0x808080", 1 + 1e-13), true, true, false },
    { "widths 0 and 1e-300 differ", draw("", "", 0), draw("", "", 1e-300), false, true, false },
    { "widths 1 and 1.01 differ", draw("", "p", 1), draw("", "p", 1.01), false, true, false },
    { "empty brush colour first", draw("", "p", 1), draw("0x000000", "p", 1), false, true, false },
    { "pen colours as bytes", draw("", "0x808080", 1), draw("", "0xFF3232", 1), false, true,
      false },
    { "empty pen colour first", draw("z", "", 9), draw("", "0x000000", 0), false, true, false },
    { "pen colour before width", draw("", "0x000000", 5), draw("", "0x808080", 1), false, true,
      false },
    { "width before brush", draw("0xFFFFFF", "p", 1), draw("", "p", 2), false, true, false },
    { "bytes above 0x7f after ASCII", draw("", "\xC2\xB5", 1), draw("", "z", 1), false, false,
      true },
    { "NaN widths tie", draw("", "p", kStyleNaN), draw("", "p", kStyleNaN), false, false, false },
    { "NaN after every number", draw("", "p", 1e300), draw("", "p", kStyleNaN), false, true,
      false },
    { "NaN then brush decides", draw("a", "p", kStyleNaN), draw("b", "p", kStyleNaN), false, true,
      false },
};

class DrawStyleTable : public ::testing::TestWithParam<DrawCase>
{
};

TEST_P(DrawStyleTable, EqualityAndOrdering)
{
    const DrawCase &c = GetParam();
    EXPECT_EQ(c.a == c.b, c.equal);
    EXPECT_EQ(c.b == c.a, c.equal);
    EXPECT_EQ(c.a < c.b, c.aLess);
    EXPECT_EQ(c.b < c.a, c.bLess);
}

INSTANTIATE_TEST_SUITE_P(DrawStyles, DrawStyleTable, ::testing::ValuesIn(kDrawCases));

// Generators key maps by the ordering: it must be a strict weak ordering for
// every width, NaN and infinities included.
TEST(DrawStyle, OrderingIsStrictWeakForEveryWidth)
{
    // Nine widths times two pen colours times two brush colours gives 36 styles, with both NaN
    // signs, both zero signs and both infinities.
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<KvDrawStyle> all;
    for (const double w : { kStyleNaN, -kStyleNaN, 0.0, -0.0, 1.0, 1 + 1e-13, -inf, inf, 1e-300 })
        for (const char *pen : { "", "0x808080" })
            for (const char *brush : { "", "0xFF3232" })
                all.push_back(draw(brush, pen, w));
    // Two styles are incomparable when neither is less; std::map needs this relation to be
    // transitive as well.
    auto incomparable = [](const KvDrawStyle &x, const KvDrawStyle &y) {
        return !(x < y) && !(y < x);
    };
    // Checks irreflexivity, asymmetry, transitivity and transitivity of incomparability over all
    // 36^3 triples.
    for (const auto &a : all) {
        EXPECT_FALSE(a < a);
        for (const auto &b : all) {
            if (a < b) {
                EXPECT_FALSE(b < a);
            }
            for (const auto &c : all) {
                if (a < b && b < c) {
                    EXPECT_TRUE(a < c);
                }
                if (incomparable(a, b) && incomparable(b, c)) {
                    EXPECT_TRUE(incomparable(a, c));
                }
            }
        }
    }
    // Both NaN-width inserts land on one key, and the finite width sorts before it, so the map
    // holds two entries and begin() holds 3.
    std::map<KvDrawStyle, int> keyed;
    keyed[draw("", "p", kStyleNaN)] = 1;
    keyed[draw("", "p", kStyleNaN)] = 2;
    keyed[draw("", "p", 1)] = 3;
    EXPECT_EQ(keyed.size(), 2u);
    EXPECT_EQ(keyed.begin()->second, 3);
}

// Ordering expectations for two four-state styles.
struct StyleCase
{
    const char *name;
    KvStyle a, b;
    bool aLess, bLess;
};

std::ostream &operator<<(std::ostream &out, const StyleCase &c) { return out << c.name; }

// kLow and kHigh differ only in pen colour, so kLow < kHigh.
const KvDrawStyle kLow = draw("", "0x000000", 1);
const KvDrawStyle kHigh = draw("", "0xFFFFFF", 1);

// The cases fix the comparison order as error first, then normal, then selected, then selectable;
// a later state counts only when all earlier ones are equal.
const StyleCase kStyleCases[] = {
    { "equal", KvStyle(kLow), KvStyle(kLow), false, false },
    { "error decides alone", KvStyle(kHigh, kHigh, kLow, kHigh), KvStyle(kLow, kLow, kHigh, kLow),
      true, false },
    { "normal after error", KvStyle(kHigh, kLow, kLow, kLow), KvStyle(kLow, kHigh, kLow, kHigh),
      false, true },
    { "selected after normal", KvStyle(kLow, kLow, kLow, kHigh), KvStyle(kLow, kHigh, kLow, kLow),
      true, false },
    { "selectable last", KvStyle(kLow, kLow, kLow, kHigh), KvStyle(kLow, kLow, kLow, kLow), false,
      true },
};

class StyleTable : public ::testing::TestWithParam<StyleCase>
{
};

TEST_P(StyleTable, Ordering)
{
    const StyleCase &c = GetParam();
    EXPECT_EQ(c.a < c.b, c.aLess);
    EXPECT_EQ(c.b < c.a, c.bLess);
}

INSTANTIATE_TEST_SUITE_P(Styles, StyleTable, ::testing::ValuesIn(kStyleCases));

TEST(Style, Constructors)
{
    // With three draw styles, the first is expected as selectable, the second as selected and the
    // third as error.
    const KvStyle three(kLow, kHigh, styleRedFill());
    EXPECT_EQ(three.selectable, kLow);
    EXPECT_EQ(three.selected, kHigh);
    EXPECT_EQ(three.error, styleRedFill());
    // A default style has styleNone in all four states.
    const KvStyle none;
    for (const KvDrawStyle *d : { &none.normal, &none.selected, &none.error, &none.selectable })
        EXPECT_EQ(*d, styleNone());
    const KvSchematicStyle plain;
    EXPECT_TRUE(plain.id.empty());
    EXPECT_EQ(plain.style.normal, styleNone());
    // Four draw styles fill normal, selected, error and selectable, in that order.
    const KvSchematicStyle four("3", kLow, kHigh, styleGreyFill(), styleBlackFill());
    EXPECT_EQ(four.id, "3");
    EXPECT_EQ(four.style.normal, kLow);
    EXPECT_EQ(four.style.selected, kHigh);
    EXPECT_EQ(four.style.error, styleGreyFill());
    EXPECT_EQ(four.style.selectable, styleBlackFill());
}

TEST(Style, SharedConstants)
{
    // Colours are 0x-prefixed upper-case hex strings.
    EXPECT_EQ(colorBlack(), "0x000000");
    EXPECT_EQ(colorGreen(), "0x72ED72");
    EXPECT_EQ(colorGrey(), "0x808080");
    EXPECT_EQ(colorLightGrey(), "0xD3D3D3");
    EXPECT_EQ(colorOrange(), "0xFFA500");
    EXPECT_EQ(colorRed(), "0xFF3232");
    EXPECT_EQ(colorWhite(), "0xFFFFFF");
    EXPECT_EQ(colorYellow(), "0xFFFF00");
    EXPECT_EQ(brushRed().color, colorRed());
    EXPECT_EQ(brushGrey().color, colorGrey());
    EXPECT_EQ(brushGreen().color, colorGreen());
    EXPECT_EQ(brushBlack().color, colorBlack());
    EXPECT_EQ(noBrush().color, "");
    EXPECT_EQ(penGrey().color, colorGrey());
    EXPECT_EQ(penGrey().width, 1);
    EXPECT_EQ(penBlack().color, colorBlack());
    EXPECT_EQ(penBlack().width, 1);
    EXPECT_EQ(noPen().color, "");
    EXPECT_EQ(noPen().width, 0);
    EXPECT_EQ(styleRedFill(), KvDrawStyle(brushRed(), penGrey()));
    EXPECT_EQ(styleGreyFill(), KvDrawStyle(brushGrey(), noPen()));
    EXPECT_EQ(styleBlackFill(), KvDrawStyle(brushBlack(), noPen()));
    EXPECT_EQ(styleNone(), KvDrawStyle());
    // styleSetNone is a four-state set whose error and selectable states are styleNone.
    EXPECT_EQ(styleSetNone().error, styleNone());
    EXPECT_EQ(styleSetNone().selectable, styleNone());
    // One object per constant.
    EXPECT_EQ(&styleNone(), &styleNone());
}

TEST(SchematicContent, RepeatedIdKeepsTheLaterShapeAndTheIdTwice)
{
    std::vector<std::unique_ptr<KvShape>> shapes;
    // Three shapes, two with id s: the map keeps the later one under s, while shapeIds keeps every
    // id in input order.
    shapes.push_back(std::make_unique<KvShapeEllipse>("s", "first", 0, "", 0, 0, 1));
    shapes.push_back(std::make_unique<KvShapeEllipse>("t", "", 0, "", 0, 0, 1));
    shapes.push_back(std::make_unique<KvShapeEllipse>("s", "second", 0, "", 0, 0, 1));
    const KvSchematicContent content({}, {}, std::move(shapes));
    EXPECT_EQ(content.shapeIds, (std::vector<std::string> { "s", "t", "s" }));
    ASSERT_EQ(content.shapes.size(), 2u);
    EXPECT_EQ(content.shapes.at("s")->tooltip, "second");

    const KvSchematicContent copy = content;
    EXPECT_EQ(copy.shapes.at("s").get(), content.shapes.at("s").get()); // shared, not copied
}

} // namespace
