/*
 * Draws a package with pins along its edges. generate sizes the body from the package dimensions,
 * then adds the legend, the body, the title and a pin-1 marker near the top-left corner. Each pin
 * is placed by its number: down the left side, left to right along the bottom, up the right side,
 * then right to left along the top. A pin gets a rectangle with its label centred inside and its
 * name toward the body's middle, all grouped as one component with its port resource names. Shapes
 * go out as legend, body, title, marker, pin rectangles and numbers, then all names, then the
 * outline.
 */
#include "KvPinPackageGeneratorPerimeter.h"

#include "config_toolkit/devicedb/KvPinPackage.h"
#include "config_toolkit/zuv_arch/KvHwPins.h"

namespace orvo::config_toolkit::schematic {

using zuv_arch::KvHwPackagePin;

std::unique_ptr<KvShapePolygon>
KvPinPackageGeneratorPerimeter::makePinRect(const KvHwPackagePin &pin, double x, double y,
                                            double width, double height)
{
    std::string tooltip = pinTooltip(pin);
    auto rect = std::make_unique<KvShapePolygon>(
        newId(), std::move(tooltip), 0, std::string(),
        std::vector<KvPoint> { { x, y }, { x + width, y }, { x + width, y + height },
                               { x, y + height } });
    applyPinStyle(*rect, pinColor(pin));
    return rect;
}

std::unique_ptr<KvShapeText>
KvPinPackageGeneratorPerimeter::makePinName(const KvHwPackagePin &pin, double x, double y,
                                            int horizontalAlignment, int verticalAlignment,
                                            int orientation)
{
    auto text = std::make_unique<KvShapeText>(
        newId(), std::string(), 0, std::string(), x, y, pin.name.toStdString(),
        KvHorizontalAlignment(horizontalAlignment), KvVerticalAlignment(verticalAlignment),
        KvTextOrientation(orientation), 30, -1);
    applyPinTextStyle(*text);
    return text;
}

std::unique_ptr<KvShapeEllipse> KvPinPackageGeneratorPerimeter::makePinOneMarker(double x,
                                                                                 double y,
                                                                                 double radius)
{
    auto marker =
        std::make_unique<KvShapeEllipse>(newId(), std::string(), 0, std::string(), x, y, radius);
    applyLabelStyle(*marker);
    return marker;
}

std::unique_ptr<KvSchematicContent> KvPinPackageGeneratorPerimeter::generate()
{
    constexpr int left = int(KvHorizontalAlignment::LEFT);
    constexpr int center = int(KvHorizontalAlignment::CENTER);
    constexpr int right = int(KvHorizontalAlignment::RIGHT);
    constexpr int top = int(KvVerticalAlignment::TOP);
    constexpr int middle = int(KvVerticalAlignment::MIDDLE);
    constexpr int bottom = int(KvVerticalAlignment::BOTTOM);
    constexpr int leftRight = int(KvTextOrientation::LEFT_RIGHT);
    constexpr int bottomUp = int(KvTextOrientation::BOTTOM_UP);

    // The pins file gives the extent and the positions: everything is
    // computed in double, where no size or pin number can overflow.
    const std::pair<int, int> dimensions = package().dimensions();
    // x is the pin count along the top and bottom, and y the count along the left and right.
    const double x = dimensions.first;
    const double y = dimensions.second;
    const double pitch = spacing + 50;
    const double margin = spacing + 80;
    // The pin span plus 250 clear at each end: x pins, each 50 wide with spacing between them,
    // take pitch times x minus spacing.
    const double bodyWidth = pitch * x - spacing + 500;
    const double bodyHeight = pitch * y - spacing + 500;
    const int layout = package().layout();
    // For layouts other than the two OUTER ones, the body grows by 160 and starts at spacing, so
    // the 80-deep pin rectangles lie inside its outline. For the OUTER layouts the body starts at
    // margin and the pins sit outside it.
    const bool hasInnerPins = layout != zuv_arch::KvHwPinPackage::PERIMETER_4_SIDE_OUTER
        && layout != zuv_arch::KvHwPinPackage::PERIMETER_2_SIDE_OUTER;
    const double d = hasInnerPins ? spacing : spacing + 80;
    const double width = hasInnerPins ? bodyWidth + 160 : bodyWidth;
    const double height = hasInnerPins ? bodyHeight + 160 : bodyHeight;

    ShapeList legend;
    drawLegend(width / 2 + d, height + d + 2 * spacing + (hasInnerPins ? 0 : 160), legend);
    std::unique_ptr<KvShape> body = makeBody(d, d, width, height);
    std::unique_ptr<KvShape> title = makeTitle(width / 2 + d, height / 2 + d, center, middle,
                                               leftRight);
    // Marks the corner where pin 1 begins the left side.
    std::unique_ptr<KvShape> marker = makePinOneMarker(d + 50, d + 50, 10);

    std::vector<KvSchematicComponent> components;
    ShapeList pinShapes;
    ShapeList names;
    // Side boundaries: x = 10 and y = 8 give a1 = 9, a2 = 19 and a3 = 27. Pins 1 to 8 go on the
    // left, 9 to 18 on the bottom, 19 to 26 on the right, and 27 onwards on the top.
    const double a1 = y + 1;
    const double a2 = x + y + 1;
    const double a3 = x + 2 * y + 1;
    for (const KvHwPackagePin &pin : package().pins()) {
        if (pin.position.isEmpty())
            continue;
        const double u = pin.position.toInt(); // 0 when no number
        double e, f, w, h, nameX, nameY;
        int numberOrientation, nameH, nameV, nameOrientation;
        // A non-numeric position gives u = 0 and falls here with k = -1, one pitch above pin 1.
        // Numbers past 2x + 2y keep stepping left along the top.
        if (u < a1) {
            const double k = u - 1;
            e = margin - 80;
            // The first rectangle's top is 250 below the pin region's start, and each later pin is
            // one pitch lower.
            f = margin + 250 + pitch * k;
            w = 80;
            h = 50;
            numberOrientation = leftRight;
            nameX = margin + spacing;
            nameY = f + 25;
            nameH = left;
            nameV = middle;
            nameOrientation = leftRight;
        } else if (u < a2) {
            const double k = u - a1;
            e = margin + 250 + pitch * k;
            f = bodyHeight + margin;
            w = 50;
            h = 80;
            numberOrientation = bottomUp;
            nameX = e + 25;
            // Bottom-aligned, spacing above the bottom pin row, and rotated to read upward.
            nameY = bodyHeight + margin - spacing;
            nameH = center;
            nameV = bottom;
            nameOrientation = bottomUp;
        } else if (u < a3) {
            const double k = u - a2;
            e = bodyWidth + margin;
            // 300 because f is the rectangle's top: the 50-high first rectangle then ends 250 from
            // the pin region's lower end, as on the left side.
            f = bodyHeight + margin - 300 - pitch * k;
            w = 80;
            h = 50;
            numberOrientation = leftRight;
            nameX = bodyWidth + margin - spacing;
            nameY = f + 25;
            nameH = right;
            nameV = middle;
            nameOrientation = leftRight;
        } else {
            const double k = u - a3;
            // Likewise 300, because e is the rectangle's left end; the first rectangle's right end
            // is 250 from the right.
            e = bodyWidth + margin - 300 - pitch * k;
            f = margin - 80;
            w = 50;
            h = 80;
            numberOrientation = bottomUp;
            nameX = e + 25;
            nameY = margin + spacing;
            nameH = center;
            nameV = top;
            nameOrientation = bottomUp;
        }
        std::unique_ptr<KvShape> rect = makePinRect(pin, e, f, w, h);
        // The label, size 30 and centred in the rectangle, is rotated with it on the bottom and
        // top sides.
        std::unique_ptr<KvShape> number = makePinText(pin.label.toStdString(), 30, e + w / 2,
                                                      f + h / 2, center, middle,
                                                      numberOrientation, 80);
        std::unique_ptr<KvShape> name = makePinName(pin, nameX, nameY, nameH, nameV,
                                                    nameOrientation);
        std::vector<std::string> resources = portPinNames(pin);
        // The ids are taken before the shapes are moved into their lists.
        components.emplace_back(newId(), std::vector<std::string> { rect->id, number->id, name->id },
                                std::move(resources), std::string(), false);
        pinShapes.push_back(std::move(rect));
        pinShapes.push_back(std::move(number));
        names.push_back(std::move(name));
    }

    // The legend list becomes the start of the output, so the legend shapes come first.
    ShapeList shapes = std::move(legend);
    shapes.push_back(std::move(body));
    shapes.push_back(std::move(title));
    shapes.push_back(std::move(marker));
    for (auto &shape : pinShapes)
        shapes.push_back(std::move(shape));
    for (auto &shape : names)
        shapes.push_back(std::move(shape));
    // The outline is drawn last, over the pins it crosses.
    shapes.push_back(makeTopEdge(d, d, width));
    shapes.push_back(makeRightEdge(d, d, width, height));
    shapes.push_back(makeBottomEdge(d, d, width, height));
    shapes.push_back(makeLeftEdge(d, d, height));
    return std::make_unique<KvSchematicContent>(std::move(components),
                                                std::vector<KvSchematicWire>(), std::move(shapes));
}

} // namespace orvo::config_toolkit::schematic
