#pragma once

#include <string>

namespace orvo::config_toolkit::schematic {

// Colours are "0x" and six hexadecimal digits; an empty colour means nothing
// (no fill, no outline).
struct KvBrush
{
    KvBrush() = default;
    explicit KvBrush(std::string color);

    std::string color;
};

struct KvPen
{
    KvPen() = default;
    KvPen(std::string color, double width);

    std::string color;
    double width = 0;
};

struct KvDrawStyle
{
    KvDrawStyle() = default;
    KvDrawStyle(KvBrush brush, KvPen pen);

    KvBrush brush;
    KvPen pen;
};

// Colours equal and pen widths equal within a relative 1e-12 (so 0 equals
// only 0).
bool operator==(const KvDrawStyle &a, const KvDrawStyle &b);
bool operator!=(const KvDrawStyle &a, const KvDrawStyle &b);
// Pen colour, then pen width, then brush colour. Generators key maps by it,
// so it must stay a strict weak ordering for every width a shape file can
// give: a NaN width sorts after every number and ties with another NaN.
bool operator<(const KvDrawStyle &a, const KvDrawStyle &b);

// How one shape looks in the editor's four display variants.
struct KvStyle
{
    KvStyle();
    KvStyle(KvDrawStyle normal, KvDrawStyle selected, KvDrawStyle error, KvDrawStyle selectable);
    // The selectable look is the normal one.
    KvStyle(KvDrawStyle normal, KvDrawStyle selected, KvDrawStyle error);
    explicit KvStyle(const KvDrawStyle &all);

    KvDrawStyle normal;
    KvDrawStyle selected;
    KvDrawStyle error;
    KvDrawStyle selectable;
};

// Variants compared in the order error, normal, selected, selectable.
bool operator<(const KvStyle &a, const KvStyle &b);

struct KvSchematicStyle
{
    KvSchematicStyle();
    KvSchematicStyle(std::string id, KvDrawStyle normal, KvDrawStyle selected, KvDrawStyle error,
                     KvDrawStyle selectable);

    KvStyle style;
    std::string id;
};

// Shared constants, made once on first use.
const std::string &colorBlack();
const std::string &colorGreen();
const std::string &colorGrey();
const std::string &colorLightGrey();
const std::string &colorOrange();
const std::string &colorRed();
const std::string &colorWhite();
const std::string &colorYellow();

const KvBrush &brushRed();
const KvBrush &brushGrey();
const KvBrush &brushGreen();
const KvBrush &brushBlack();
const KvBrush &noBrush();

const KvPen &penGrey();
const KvPen &penBlack();
const KvPen &noPen();

const KvDrawStyle &styleRedFill();
const KvDrawStyle &styleGreyFill();
const KvDrawStyle &styleBlackFill();
const KvDrawStyle &styleNone();

const KvStyle &styleSetNone();

// The two states every drawn shape has a style for: "used" when the
// resource it stands for is in use, "unused" otherwise.
const std::string &schematicUsedState();
const std::string &schematicUnusedState();

// The looks a shape file's diagram takes in the editor: the shape reader
// gives every shape a "used" and an "unused" style made of these.
const std::string &colorLightBlue();
const std::string &colorBlue();
const std::string &colorDarkGreen();

const KvBrush &brushLightBlue();
const KvBrush &brushWhite();

const KvPen &penBlue();
const KvPen &penBlueWide();
const KvPen &penDarkGreen();
const KvPen &penDarkGreenWide();
const KvPen &penGreyWide();
const KvPen &penRed();
const KvPen &penRedWide();

const KvDrawStyle &styleSelectableOutline();
const KvDrawStyle &styleSelectedFill();
const KvDrawStyle &styleIdleFill();
const KvDrawStyle &styleUsedFill();
const KvDrawStyle &styleIdleWide();
const KvDrawStyle &styleRedSolid();
const KvDrawStyle &styleBlueSolid();
const KvDrawStyle &styleGreySolid();
const KvDrawStyle &styleDarkGreenSolid();
const KvDrawStyle &styleRedOutline();
const KvDrawStyle &styleRedOutlineWide();
const KvDrawStyle &styleBlueLine();
const KvDrawStyle &styleBlueLineWide();
const KvDrawStyle &styleDarkGreenLine();
const KvDrawStyle &styleDarkGreenLineWide();

} // namespace orvo::config_toolkit::schematic
