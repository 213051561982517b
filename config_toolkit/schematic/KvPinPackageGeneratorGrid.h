#pragma once

#include "config_toolkit/schematic/KvPinPackageSchematicGenerator.h"

#include <string>
#include <vector>

namespace orvo::config_toolkit::schematic {

// Ball-grid packages: the body, a letter beside each row, a number above
// each column (column 1 at the right) and one ball per pin with its name.
class KvPinPackageGeneratorGrid : public KvPinPackageSchematicGenerator
{
public:
    // The largest grid drawn: the pins file sizes the loops over rows and
    // columns, so a bigger package gets no drawing rather than exhausting
    // memory. Rows past the 40th, which have no row letters, are drawn
    // without a row label.
    static constexpr int maxRows = 1024;
    static constexpr int maxColumns = 1024;

    // Throws std::runtime_error for a grid beyond the limits above.
    std::unique_ptr<KvSchematicContent> generate() override;

private:
    void drawFrame(ShapeList &shapes, double gridWidth, double gridHeight);
    std::unique_ptr<KvShapeText> makeLabel(const std::string &text, double x, double y,
                                           int horizontalAlignment, int verticalAlignment,
                                           int orientation);
    std::unique_ptr<KvShapeEllipse> makeBall(const zuv_arch::KvHwPackagePin &pin, double x,
                                             double y, double radius);
    std::unique_ptr<KvShapeText> makeBallLabel(const std::string &name, double x, double y,
                                               int horizontalAlignment, int verticalAlignment,
                                               int orientation, double extent);
};

// The 40 row names, A to AY without I, O, Q, S, X and Z.
const std::vector<std::string> &gridRowLabels();

// Font size of a ball text n characters wide.
double ballLabelFontSize(int n);

} // namespace orvo::config_toolkit::schematic
