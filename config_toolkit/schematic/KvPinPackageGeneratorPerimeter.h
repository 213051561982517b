#pragma once

#include "config_toolkit/schematic/KvPinPackageSchematicGenerator.h"

namespace orvo::config_toolkit::schematic {

// Pins on the edges of the body, numbered counter-clockwise from the top of
// the left side: outside the outline for the two leaded layouts, inside it
// for every other layout type.
class KvPinPackageGeneratorPerimeter : public KvPinPackageSchematicGenerator
{
public:
    std::unique_ptr<KvSchematicContent> generate() override;

private:
    std::unique_ptr<KvShapePolygon> makePinRect(const zuv_arch::KvHwPackagePin &pin, double x,
                                                double y, double width, double height);
    std::unique_ptr<KvShapeText> makePinName(const zuv_arch::KvHwPackagePin &pin, double x,
                                             double y, int horizontalAlignment,
                                             int verticalAlignment, int orientation);
    std::unique_ptr<KvShapeEllipse> makePinOneMarker(double x, double y, double radius);
};

} // namespace orvo::config_toolkit::schematic
