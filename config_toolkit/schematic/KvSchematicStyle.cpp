/*
 * Defines the value types of drawing styles: a brush colour, a pen colour and width, and a KvStyle
 * of four draw-style variants. Equality and strict orderings let these styles be sorted and
 * merged, and a fixed palette of named constants is provided. Colours are strings compared as
 * text; widths compare exactly in the orderings but fuzzily in ==. Each constant is a function
 * that returns a function-local static built on the first call.
 */
#include "config_toolkit/schematic/KvSchematicStyle.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace orvo::config_toolkit::schematic {

namespace {

// Qt's fuzzy comparison of doubles, without pulling Qt into the records.
bool fuzzyEqual(double a, double b)
{
    // Relative tolerance of one part in 10^12 of the smaller magnitude. 1 and 1 + 1e-13 match (0.1
    // <= 1), but 1 and 1.01 do not. Zero matches only an exact zero, and a NaN matches nothing,
    // itself included.
    return std::abs(a - b) * 1000000000000. <= std::min(std::abs(a), std::abs(b));
}

// A total order of widths: numbers by value, NaN after all of them.
bool widthLess(double a, double b)
{
    // Two NaNs are neither less than the other, so they sort as equals after every number.
    if (std::isnan(a))
        return false;
    if (std::isnan(b))
        return true;
    return a < b;
}

bool penLess(const KvPen &a, const KvPen &b)
{
    // Colour text decides first, then width, so a grey pen of width 2 sorts after a grey pen of
    // width 1.
    if (a.color != b.color)
        return a.color < b.color;
    return widthLess(a.width, b.width);
}

} // namespace

KvBrush::KvBrush(std::string color) : color(std::move(color)) { }

KvPen::KvPen(std::string color, double width) : color(std::move(color)), width(width) { }

KvDrawStyle::KvDrawStyle(KvBrush brush, KvPen pen)
    : brush(std::move(brush)), pen(std::move(pen)) { }

bool operator==(const KvDrawStyle &a, const KvDrawStyle &b)
{
    // Colours must match as text, letter case included; only the pen width is compared fuzzily.
    return a.brush.color == b.brush.color && a.pen.color == b.pen.color
        && fuzzyEqual(a.pen.width, b.pen.width);
}

bool operator!=(const KvDrawStyle &a, const KvDrawStyle &b) { return !(a == b); }

bool operator<(const KvDrawStyle &a, const KvDrawStyle &b)
{
    // Pen first; the brush colour decides only when neither pen is less.
    if (penLess(a.pen, b.pen))
        return true;
    if (penLess(b.pen, a.pen))
        return false;
    return a.brush.color < b.brush.color;
}

// All four variants default to styleNone.
KvStyle::KvStyle() : KvStyle(styleNone()) { }

KvStyle::KvStyle(KvDrawStyle normal, KvDrawStyle selected, KvDrawStyle error,
                 KvDrawStyle selectable)
    : normal(std::move(normal)), selected(std::move(selected)), error(std::move(error)),
      selectable(std::move(selectable))
{ }

// The selectable variant copies normal, so normal is copied into both slots, not moved.
KvStyle::KvStyle(KvDrawStyle normal, KvDrawStyle selected, KvDrawStyle error)
    : KvStyle(normal, std::move(selected), std::move(error), normal)
{ }

KvStyle::KvStyle(const KvDrawStyle &all) : KvStyle(all, all, all, all) { }

bool operator<(const KvStyle &a, const KvStyle &b)
{
    // Compared in the order error, normal, selected, selectable, which is not member order.
    // Changing this list changes where styles fall wherever they are sorted.
    const KvDrawStyle KvStyle::*order[] = { &KvStyle::error, &KvStyle::normal, &KvStyle::selected,
                                            &KvStyle::selectable };
    for (const auto variant : order) {
        if (a.*variant < b.*variant)
            return true;
        if (b.*variant < a.*variant)
            return false;
    }
    // All four variants are equivalent, so neither style is less, as a strict order requires.
    return false;
}

// The default record draws nothing in any variant.
KvSchematicStyle::KvSchematicStyle() : style(styleSetNone()) { }

KvSchematicStyle::KvSchematicStyle(std::string id, KvDrawStyle normal, KvDrawStyle selected,
                                   KvDrawStyle error, KvDrawStyle selectable)
    : style(std::move(normal), std::move(selected), std::move(error), std::move(selectable)),
      id(std::move(id))
{ }

// Function-local statics: made once, safely, by whichever caller comes first.
#define KV_SCHEMATIC_CONSTANT(type, name, ...)                                                     \
    const type &name()                                                                             \
    {                                                                                              \
        static const type value { __VA_ARGS__ };                                                   \
        return value;                                                                              \
    }

// Constants that use other constants call their accessors. Each one is built on first use, so none
// depends on the order in which namespace-scope statics are initialized.
KV_SCHEMATIC_CONSTANT(std::string, colorBlack, "0x000000")
KV_SCHEMATIC_CONSTANT(std::string, colorGreen, "0x72ED72")
KV_SCHEMATIC_CONSTANT(std::string, colorGrey, "0x808080")
KV_SCHEMATIC_CONSTANT(std::string, colorLightGrey, "0xD3D3D3")
KV_SCHEMATIC_CONSTANT(std::string, colorOrange, "0xFFA500")
KV_SCHEMATIC_CONSTANT(std::string, colorRed, "0xFF3232")
KV_SCHEMATIC_CONSTANT(std::string, colorWhite, "0xFFFFFF")
KV_SCHEMATIC_CONSTANT(std::string, colorYellow, "0xFFFF00")

KV_SCHEMATIC_CONSTANT(KvBrush, brushRed, colorRed())
KV_SCHEMATIC_CONSTANT(KvBrush, brushGrey, colorGrey())
KV_SCHEMATIC_CONSTANT(KvBrush, brushGreen, colorGreen())
KV_SCHEMATIC_CONSTANT(KvBrush, brushBlack, colorBlack())
KV_SCHEMATIC_CONSTANT(KvBrush, noBrush, std::string())

KV_SCHEMATIC_CONSTANT(KvPen, penGrey, colorGrey(), 1)
KV_SCHEMATIC_CONSTANT(KvPen, penBlack, colorBlack(), 1)
KV_SCHEMATIC_CONSTANT(KvPen, noPen, std::string(), 0)

KV_SCHEMATIC_CONSTANT(KvDrawStyle, styleRedFill, brushRed(), penGrey())
KV_SCHEMATIC_CONSTANT(KvDrawStyle, styleGreyFill, brushGrey(), noPen())
KV_SCHEMATIC_CONSTANT(KvDrawStyle, styleBlackFill, brushBlack(), noPen())
KV_SCHEMATIC_CONSTANT(KvDrawStyle, styleNone, noBrush(), noPen())

KV_SCHEMATIC_CONSTANT(KvStyle, styleSetNone, styleNone())

KV_SCHEMATIC_CONSTANT(std::string, colorLightBlue, "0x3399FF")
KV_SCHEMATIC_CONSTANT(std::string, colorBlue, "0x3333FF")
KV_SCHEMATIC_CONSTANT(std::string, colorDarkGreen, "0x339933")

KV_SCHEMATIC_CONSTANT(KvBrush, brushLightBlue, colorLightBlue())
KV_SCHEMATIC_CONSTANT(KvBrush, brushWhite, colorWhite())

KV_SCHEMATIC_CONSTANT(KvPen, penBlue, colorBlue(), 1)
KV_SCHEMATIC_CONSTANT(KvPen, penBlueWide, colorBlue(), 2)
KV_SCHEMATIC_CONSTANT(KvPen, penDarkGreen, colorDarkGreen(), 1)
KV_SCHEMATIC_CONSTANT(KvPen, penDarkGreenWide, colorDarkGreen(), 2)
KV_SCHEMATIC_CONSTANT(KvPen, penGreyWide, colorGrey(), 2)
KV_SCHEMATIC_CONSTANT(KvPen, penRed, colorRed(), 1)
KV_SCHEMATIC_CONSTANT(KvPen, penRedWide, colorRed(), 2)

KV_SCHEMATIC_CONSTANT(KvDrawStyle, styleSelectableOutline, brushWhite(), penBlue())
KV_SCHEMATIC_CONSTANT(KvDrawStyle, styleSelectedFill, brushLightBlue(), penBlack())
KV_SCHEMATIC_CONSTANT(KvDrawStyle, styleIdleFill, brushWhite(), penGrey())
KV_SCHEMATIC_CONSTANT(KvDrawStyle, styleUsedFill, brushGreen(), penGrey())
KV_SCHEMATIC_CONSTANT(KvDrawStyle, styleIdleWide, brushWhite(), penGreyWide())
KV_SCHEMATIC_CONSTANT(KvDrawStyle, styleRedSolid, brushRed(), penRed())
KV_SCHEMATIC_CONSTANT(KvDrawStyle, styleBlueSolid, KvBrush(colorBlue()), penBlue())
KV_SCHEMATIC_CONSTANT(KvDrawStyle, styleGreySolid, brushGrey(), penGrey())
KV_SCHEMATIC_CONSTANT(KvDrawStyle, styleDarkGreenSolid, KvBrush(colorDarkGreen()), penDarkGreen())
KV_SCHEMATIC_CONSTANT(KvDrawStyle, styleRedOutline, brushGreen(), penRed())
KV_SCHEMATIC_CONSTANT(KvDrawStyle, styleRedOutlineWide, brushGreen(), penRedWide())
KV_SCHEMATIC_CONSTANT(KvDrawStyle, styleBlueLine, brushBlack(), penBlue())
KV_SCHEMATIC_CONSTANT(KvDrawStyle, styleBlueLineWide, brushBlack(), penBlueWide())
KV_SCHEMATIC_CONSTANT(KvDrawStyle, styleDarkGreenLine, brushBlack(), penDarkGreen())
KV_SCHEMATIC_CONSTANT(KvDrawStyle, styleDarkGreenLineWide, brushBlack(), penDarkGreenWide())

#undef KV_SCHEMATIC_CONSTANT

const std::string &schematicUsedState()
{
    // The state keys handed to the style lookup. A reference to the static stays valid for the
    // whole run of the program.
    static const std::string state("used");
    return state;
}

const std::string &schematicUnusedState()
{
    static const std::string state("unused");
    return state;
}

} // namespace orvo::config_toolkit::schematic
