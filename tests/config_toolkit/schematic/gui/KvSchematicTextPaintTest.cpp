// Texts painted by the test painter stand where a viewer shows them: their
// box against the anchor by both alignments, in their reading direction, at
// their font size in drawing units. Each case paints one text and looks at
// where its ink falls around the anchor; the pictures are kept with a red
// cross on the anchor.
#include "common/KvSchematicPainter.h"
#include "common/KvTestArtifacts.h"

#include "config_toolkit/schematic/KvSchematicContent.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace orvo::config_toolkit::schematic;

namespace {

constexpr double anchorX = 150;
constexpr double anchorY = 150;
constexpr double fontSize = 40;

// Where the tops of the glyphs face on the page.
enum class Up { Page, Left, Right };

struct TextCase
{
    const char *name;
    KvHorizontalAlignment horizontal;
    KvVerticalAlignment vertical;
    KvTextOrientation orientation;
    bool left, right, above, below; // ink expected on that side of the anchor
    Up up;
};

void PrintTo(const TextCase &c, std::ostream *os) { *os << c.name; }

// Dark pixels of the black text; the grey background and the red cross are
// not ink.
bool isInk(const QColor &c) { return std::max({ c.red(), c.green(), c.blue() }) < 0xC0; }

class TextPaint : public ::testing::TestWithParam<TextCase>
{
protected:
    // One text of capital T's (the bar marks the glyphs' tops) at the anchor,
    // inside an invisible 300 x 300 frame, with a red cross on the anchor.
    static KvSchematicData drawing(const TextCase &c)
    {
        std::vector<std::unique_ptr<KvShape>> shapes;
        shapes.push_back(std::make_unique<KvShapePolygon>(
            "frame", "", 0, "",
            std::vector<KvPoint> { { 0, 0 }, { 300, 0 }, { 300, 300 }, { 0, 300 } }));
        shapes.push_back(std::make_unique<KvShapeText>("text", "", 0, "", anchorX, anchorY, "TTTT",
                                                       c.horizontal, c.vertical, c.orientation,
                                                       fontSize));
        shapes.push_back(std::make_unique<KvShapePolyline>(
            "crossH", "", 0, "",
            std::vector<KvPoint> { { anchorX - 6, anchorY }, { anchorX + 6, anchorY } }));
        shapes.push_back(std::make_unique<KvShapePolyline>(
            "crossV", "", 0, "",
            std::vector<KvPoint> { { anchorX, anchorY - 6 }, { anchorX, anchorY + 6 } }));
        const KvDrawStyle red(KvBrush(), KvPen("0xFF0000", 0.5));
        std::vector<KvSchematicStyle> styles { KvSchematicStyle("anchor", red, red, red, red) };
        return KvSchematicData(KvSchematicContent({}, {}, std::move(shapes)), std::move(styles),
                               { { "crossH", "anchor" }, { "crossV", "anchor" } });
    }
};

TEST_P(TextPaint, InkFallsByAlignmentAndOrientation)
{
    const TextCase &c = GetParam();
    const KvSchematicData data = drawing(c);
    const kvtest::KvSchematicPainter painter(data, data.shapeStyles);
    const QImage image = painter.paint();
    kvtest::saveArtifactImage(
        image, QStringLiteral("schematic/text_%1.png").arg(QString::fromLatin1(c.name)));

    // Ink beside the anchor lines; the pixel next to a line may hold the
    // blended edge of a glyph that touches it.
    const QPoint a = painter.pixelAt(anchorX, anchorY);
    int left = 0, right = 0, above = 0, below = 0;
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!isInk(image.pixelColor(x, y)))
                continue;
            ink |= QRect(x, y, 1, 1);
            left += x < a.x() - 1;
            right += x > a.x() + 1;
            above += y < a.y() - 1;
            below += y > a.y() + 1;
        }
    }
    ASSERT_FALSE(ink.isEmpty());
    const auto side = [](int count, bool expected) { return expected ? count > 50 : count == 0; };
    EXPECT_TRUE(side(left, c.left)) << "ink left of the anchor: " << left;
    EXPECT_TRUE(side(right, c.right)) << "ink right of the anchor: " << right;
    EXPECT_TRUE(side(above, c.above)) << "ink above the anchor: " << above;
    EXPECT_TRUE(side(below, c.below)) << "ink below the anchor: " << below;

    // Four capitals are far longer along the reading direction than across
    // it; across, a capital's height is most of the em, which is the font
    // size in drawing units.
    const bool upright = c.up != Up::Page;
    const double along = (upright ? ink.height() : ink.width()) / kvtest::KvSchematicPainter::scale;
    const double capital =
        (upright ? ink.width() : ink.height()) / kvtest::KvSchematicPainter::scale;
    EXPECT_GT(along, 2 * capital);
    EXPECT_GT(capital, 0.55 * fontSize);
    EXPECT_LT(capital, 0.85 * fontSize);

    // The bars of the T's, on the side their tops face, hold more ink than
    // the stems' feet on the other side.
    QRect headBand = ink, footBand = ink;
    const int quarter = (upright ? ink.width() : ink.height()) / 4;
    if (c.up == Up::Page) {
        headBand.setBottom(ink.top() + quarter);
        footBand.setTop(ink.bottom() - quarter);
    } else if (c.up == Up::Left) {
        headBand.setRight(ink.left() + quarter);
        footBand.setLeft(ink.right() - quarter);
    } else {
        headBand.setLeft(ink.right() - quarter);
        footBand.setRight(ink.left() + quarter);
    }
    const auto count = [&image](const QRect &band) {
        int n = 0;
        for (int y = band.top(); y <= band.bottom(); ++y)
            for (int x = band.left(); x <= band.right(); ++x)
                n += isInk(image.pixelColor(x, y));
        return n;
    };
    EXPECT_GT(count(headBand), 2 * count(footBand));
}

using H = KvHorizontalAlignment;
using V = KvVerticalAlignment;
using O = KvTextOrientation;

INSTANTIATE_TEST_SUITE_P(
    Texts, TextPaint,
    ::testing::Values(
        // name, alignments, orientation, ink left/right/above/below, glyph tops
        TextCase { "left_top", H::LEFT, V::TOP, O::LEFT_RIGHT, false, true, false, true, Up::Page },
        TextCase { "center_middle", H::CENTER, V::MIDDLE, O::LEFT_RIGHT, true, true, true, true,
                   Up::Page },
        TextCase { "right_bottom", H::RIGHT, V::BOTTOM, O::LEFT_RIGHT, true, false, true, false,
                   Up::Page },
        // A name on the right-hand side of a package body.
        TextCase { "right_middle", H::RIGHT, V::MIDDLE, O::LEFT_RIGHT, true, false, true, true,
                   Up::Page },
        // A name above a pin of the bottom row: centred on the pin, standing on
        // the anchor.
        TextCase { "bottom_up_center_bottom", H::CENTER, V::BOTTOM, O::BOTTOM_UP, true, true, true,
                   false, Up::Left },
        TextCase { "top_down_left_top", H::LEFT, V::TOP, O::TOP_DOWN, false, true, false, true,
                   Up::Right }),
    [](const ::testing::TestParamInfo<TextCase> &info) { return std::string(info.param.name); });

} // namespace
