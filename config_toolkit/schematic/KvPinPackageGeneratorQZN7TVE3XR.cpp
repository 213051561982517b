/*
 * Draws the ring-layout module package. collectRings groups the pins by the first letter of their
 * position. buildRing then fills each of rings A, B, C and E to fixed per-side counts, taking D
 * pins as corners, and throws std::runtime_error on a shortfall or a surplus. generate sizes the
 * body from ring A, adds the body, title and legend, then has drawRing centre each ring in it. One
 * shared iterator walks each ring's list, so buildRing's order is the drawing order.
 */
#include "KvPinPackageGeneratorQZN7TVE3XR.h"

#include "config_toolkit/devicedb/KvPinPackage.h"
#include "config_toolkit/zuv_arch/KvHwPins.h"

#include <QString>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace orvo::config_toolkit::schematic {

using zuv_arch::KvHwPackagePin;

namespace {

// Ring index 0 to 3 is the position in these arrays, outermost first; each letter is the position
// prefix of that ring's pins.
const char moduleRingLetters[] = "ABCE";
const int moduleRingHorizontalPins[] = { 15, 10, 6, 6 };
// With corners, ring A holds 2*15 + 2*14 + 4 = 62 pins, B 42 and C 20; E, with no vertical pins,
// is two rows of 6.
const int moduleRingVerticalPins[] = { 14, 9, 2, 0 };

bool isCornerRing(int ring) { return ring <= 2; } // A, B and C
bool isTallSideRing(int ring) { return ring == 2; } // C
double moduleSideLength(int ring) { return isTallSideRing(ring) ? 90 : 40; }

} // namespace

// Up to 9 characters gives 30, then a falling parabola: 10 characters give m = 1 and 0.04 - 2.05 +
// 30 = 27.99; 19 characters give m = 10 and size 13.5.
double moduleTextFontSize(int n)
{
    if (n <= 9)
        return 30;
    // The curve is lowest at m = 2.05 / 0.08; past that point it would grow
    // again, so longer names keep the lowest size.
    const double m = std::min(double(n - 9), 2.05 / 0.08);
    return std::max(0.04 * m * m - 2.05 * m + 30, 0.1);
}

// Corner rings add 2 because drawRing draws the corners as the ends of the top and bottom rows:
// ring A gives 17, ring E 6.
int KvPinPackageGeneratorQZN7TVE3XR::ringSidePins(int ring)
{
    return moduleRingHorizontalPins[ring] + (isCornerRing(ring) ? 2 : 0);
}

// n pins 40 wide with a gap between neighbours; ring A: 16 * 20 + 17 * 40 = 1000.
double KvPinPackageGeneratorQZN7TVE3XR::ringWidth(int ring)
{
    const int n = ringSidePins(ring);
    return (n - 1) * spacing + 40 * n;
}

// Two 90-high rows, each vertical pin plus one gap, and one more gap; ring A: 14 * 60 + 20 + 180 =
// 1040.
double KvPinPackageGeneratorQZN7TVE3XR::ringHeight(int ring)
{
    return moduleRingVerticalPins[ring] * (spacing + moduleSideLength(ring)) + spacing + 180;
}

// The corner queue is shared across rings, so ring A takes the first four D pins, B the next four
// and C the last four.
void KvPinPackageGeneratorQZN7TVE3XR::takeCorner(int ring, PinQueue &corners, PinList &out)
{
    if (!isCornerRing(ring))
        return;
    if (corners.empty())
        throw std::runtime_error("The ring has fewer corner pins than expected.");
    out.push_back(corners.front());
    corners.pop_front();
}

void KvPinPackageGeneratorQZN7TVE3XR::takeSide(int count, PinQueue &group, PinList &out)
{
    for (int i = 0; i < count; ++i) {
        if (group.empty())
            throw std::runtime_error("The ring has fewer pins than expected.");
        out.push_back(group.front());
        group.pop_front();
    }
}

// Order per side: a corner (rings A to C only), then that side's pins, with horizontal counts on
// sides 0 and 2 and vertical counts on 1 and 3.
KvPinPackageGeneratorQZN7TVE3XR::PinList
KvPinPackageGeneratorQZN7TVE3XR::buildRing(int ring, PinQueue group, PinQueue &corners)
{
    PinList list;
    for (int side = 0; side < 4; ++side) {
        takeCorner(ring, corners, list);
        takeSide(side % 2 == 0 ? moduleRingHorizontalPins[ring] : moduleRingVerticalPins[ring],
                 group, list);
    }
    if (!group.empty())
        throw std::runtime_error("The ring has more pins than expected.");
    return list;
}

std::map<char, KvPinPackageGeneratorQZN7TVE3XR::PinList>
KvPinPackageGeneratorQZN7TVE3XR::collectRings() const
{
    // An empty position keys as '\0'; only A, B, C and E are read later, so pins under any other
    // key are not drawn.
    std::map<char, std::vector<const KvHwPackagePin *>> groups;
    PinQueue corners;
    for (const KvHwPackagePin &pin : package().pins()) {
        const char letter = pin.position.isEmpty() ? '\0' : pin.position.at(0).toLatin1();
        if (letter == 'D')
            corners.push_back(&pin);
        else
            groups[letter].push_back(&pin);
    }
    // QString order is lexical, so A10 sorts before A2; the D corners keep package order.
    for (auto &group : groups)
        std::stable_sort(group.second.begin(), group.second.end(),
                         [](const KvHwPackagePin *a, const KvHwPackagePin *b) {
                             return a->position < b->position;
                         });
    std::map<char, PinList> rings;
    for (int ring = 0; ring < 4; ++ring) {
        const char letter = moduleRingLetters[ring];
        const auto group = groups.find(letter);
        PinQueue pins;
        // A missing letter leaves the queue empty, and buildRing then throws, since every ring
        // expects pins.
        if (group != groups.end())
            pins.assign(group->second.begin(), group->second.end());
        rings[letter] = buildRing(ring, std::move(pins), corners);
    }
    if (!corners.empty())
        throw std::runtime_error("There are more corner pins than expected.");
    return rings;
}

std::vector<KvPoint> KvPinPackageGeneratorQZN7TVE3XR::pinRectangle(KvPoint center, double width,
                                                                  double height)
{
    return { { center.x - width / 2, center.y - height / 2 },
             { center.x - width / 2, center.y + height / 2 },
             { center.x + width / 2, center.y + height / 2 },
             { center.x + width / 2, center.y - height / 2 } };
}

// Upright means 40 by 90 with the name reading bottom-up, otherwise 90 by 40. The rectangle and
// text form one component holding the pin's port names, so shapeStyles recolours both together.
void KvPinPackageGeneratorQZN7TVE3XR::drawPin(const KvHwPackagePin &pin, KvPoint center,
                                              bool upright,
                                              std::vector<KvSchematicComponent> &components,
                                              ShapeList &shapes)
{
    std::string tooltip = pinTooltip(pin);
    auto rect = std::make_unique<KvShapePolygon>(
        newId(), std::move(tooltip), 0, std::string(),
        upright ? pinRectangle(center, 40, 90) : pinRectangle(center, 90, 40));
    applyPinStyle(*rect, pinColor(pin));
    std::unique_ptr<KvShape> text = makePinText(
        pin.name.toStdString(), moduleTextFontSize(int(pin.name.size())), center.x, center.y,
        int(KvHorizontalAlignment::CENTER), int(KvVerticalAlignment::MIDDLE),
        int(upright ? KvTextOrientation::BOTTOM_UP : KvTextOrientation::LEFT_RIGHT), 90);
    std::vector<std::string> resources = portPinNames(pin);
    components.emplace_back(newId(), std::vector<std::string> { rect->id, text->id },
                            std::move(resources), std::string(), false);
    shapes.push_back(std::move(rect));
    shapes.push_back(std::move(text));
}

// Advances the caller's iterator with no bounds check; buildRing guarantees exactly 2 * nH + 2 *
// nV pins.
void KvPinPackageGeneratorQZN7TVE3XR::drawSide(int count, bool upright, KvPoint start,
                                               KvPoint step, PinList::const_iterator &next,
                                               std::vector<KvSchematicComponent> &components,
                                               ShapeList &shapes)
{
    for (int i = 0; i < count; ++i, ++next)
        drawPin(**next, { start.x + step.x * i, start.y + step.y * i }, upright, components,
                shapes);
}

void KvPinPackageGeneratorQZN7TVE3XR::drawRing(int ring, const PinList &pins,
                                               double outlineWidth, double outlineHeight,
                                               std::vector<KvSchematicComponent> &components,
                                               ShapeList &shapes)
{
    const double w = ringWidth(ring);
    const double h = ringHeight(ring);
    // Centring gives all rings one centre; ring A, 1000 by 1040 in the 1120 by 1160 outline,
    // starts at 60, 60.
    const double l = (outlineWidth - w) / 2;
    const double t = (outlineHeight - h) / 2;
    const double r = l + w;
    const double b = t + h;
    const int nH = ringSidePins(ring);
    const int nV = moduleRingVerticalPins[ring];
    const bool tall = isTallSideRing(ring);
    const double lenV = moduleSideLength(ring);
    PinList::const_iterator next = pins.begin();
    // Bottom row from right to left, consuming corner, side pins and corner as one row; centres
    // sit 45 above the edge, so 90-high pins touch it.
    drawSide(nH, true, { r - 20, b - 45 }, { -(40 + spacing), 0 }, next, components, shapes);
    // Left side toward smaller y, starting one gap above the bottom row; ring C's upright pins are
    // 40 wide, hence 20 in rather than 45.
    drawSide(nV, tall, { l + (tall ? 20 : 45), b - 90 - spacing - lenV / 2 },
             { 0, -(spacing + lenV) }, next, components, shapes);
    // Top row from left to right, then the right side toward larger y.
    drawSide(nH, true, { l + 20, t + 45 }, { 40 + spacing, 0 }, next, components, shapes);
    drawSide(nV, tall, { r - (tall ? 20 : 45), t + 90 + spacing + lenV / 2 },
             { 0, spacing + lenV }, next, components, shapes);
}

std::unique_ptr<KvSchematicContent> KvPinPackageGeneratorQZN7TVE3XR::generate()
{
    const std::map<char, PinList> rings = collectRings();
    const double outlineWidth = ringWidth(0) + 120;
    const double outlineHeight = ringHeight(0) + 120;
    ShapeList shapes;
    shapes.push_back(makeBody(0, 0, outlineWidth, outlineHeight));
    shapes.push_back(makeTitle(outlineWidth / 2, outlineHeight + spacing,
                               int(KvHorizontalAlignment::CENTER), int(KvVerticalAlignment::TOP),
                               int(KvTextOrientation::LEFT_RIGHT)));
    drawLegend(outlineWidth / 2, outlineHeight + 150, shapes);
    std::vector<KvSchematicComponent> components;
    // Outermost first; at() cannot miss, as collectRings fills all four letters or throws.
    for (int ring = 0; ring < 4; ++ring)
        drawRing(ring, rings.at(moduleRingLetters[ring]), outlineWidth, outlineHeight, components,
                 shapes);
    return std::make_unique<KvSchematicContent>(std::move(components),
                                                std::vector<KvSchematicWire>(), std::move(shapes));
}

} // namespace orvo::config_toolkit::schematic
