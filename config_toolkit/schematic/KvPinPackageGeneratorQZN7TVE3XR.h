#pragma once

#include "config_toolkit/schematic/KvPinPackageSchematicGenerator.h"

#include <deque>
#include <map>
#include <vector>

namespace orvo::config_toolkit::schematic {

// The one module package whose pins lie in four concentric rings, A
// (outermost), B, C and E, with the D pins at the corners of rings A to C.
// The ring sizes are fixed here, so the package must fill them exactly.
class KvPinPackageGeneratorQZN7TVE3XR : public KvPinPackageSchematicGenerator
{
public:
    using PinList = std::vector<const zuv_arch::KvHwPackagePin *>;
    using PinQueue = std::deque<const zuv_arch::KvHwPackagePin *>;

    // Throws std::runtime_error when the pins do not fill the rings.
    std::unique_ptr<KvSchematicContent> generate() override;

    static int ringSidePins(int ring); // pins drawn on a horizontal side
    static double ringWidth(int ring);
    static double ringHeight(int ring);

private:
    std::map<char, PinList> collectRings() const;
    static PinList buildRing(int ring, PinQueue group, PinQueue &corners);
    static void takeCorner(int ring, PinQueue &corners, PinList &out);
    static void takeSide(int count, PinQueue &group, PinList &out);
    void drawRing(int ring, const PinList &pins, double outlineWidth, double outlineHeight,
                  std::vector<KvSchematicComponent> &components, ShapeList &shapes);
    void drawSide(int count, bool upright, KvPoint start, KvPoint step,
                  PinList::const_iterator &next, std::vector<KvSchematicComponent> &components,
                  ShapeList &shapes);
    void drawPin(const zuv_arch::KvHwPackagePin &pin, KvPoint center, bool upright,
                 std::vector<KvSchematicComponent> &components, ShapeList &shapes);
    static std::vector<KvPoint> pinRectangle(KvPoint center, double width, double height);
};

// Font size of a pin name of n characters. Long names keep the smallest
// size rather than growing again.
double moduleTextFontSize(int n);

} // namespace orvo::config_toolkit::schematic
