/*
 * Shared state and drawing helpers of the package layouts. The factory picks a layout. initialize
 * stores the device name, pin package and port-name functions, calls that layout's generate(),
 * then numbers the content's styles; the const queries only read those results. Pins take the
 * colour of their best-ranked pad type, and every shape and component takes a fresh id from one
 * counter. shapeStyles gives each shape its unused or used style depending on whether its
 * component's resources are among the names in use.
 */
#include "KvPinPackageSchematicGenerator.h"

#include "KvPinPackageGeneratorGrid.h"
#include "KvPinPackageGeneratorPerimeter.h"
#include "KvPinPackageGeneratorQZN7TVE3XR.h"

#include "config_toolkit/devicedb/KvPinPackage.h"
#include "config_toolkit/zuv_arch/KvHwPins.h"

#include <QCoreApplication>

#include <set>

namespace orvo::config_toolkit::schematic {

using zuv_arch::KvHwPackagePin;

namespace {

// Looks the text up in the QObject translation context; with no translation loaded it comes back
// unchanged.
std::string trPinPackageLabel(const char *text)
{
    return QCoreApplication::translate("QObject", text).toStdString();
}

KvStyle legendStyle(const std::string &color)
{
    return KvStyle(KvDrawStyle(KvBrush(color), penGrey()));
}

} // namespace

// The members are set before generate(), which reads them, and the style table is built last from
// the finished content; if generate() throws, m_content stays unset and the exception leaves here.
void KvPinPackageSchematicGenerator::initialize(std::string deviceName,
                                                const devicedb::KvPinPackage &pinPackage,
                                                PortNameFunction portName,
                                                PortNumberNameFunction portNumberName)
{
    m_deviceName = std::move(deviceName);
    m_pinPackage = &pinPackage;
    m_portName = std::move(portName);
    m_portNumberName = std::move(portNumberName);
    m_content = generate();
    m_styleTable = KvSchematicStyleTable(*m_content);
}

// Valid only after initialize has succeeded; m_content is null before that.
const KvSchematicContent &KvPinPackageSchematicGenerator::schematicData() const
{
    return *m_content;
}

std::vector<KvSchematicStyle> KvPinPackageSchematicGenerator::styles() const
{
    return m_styleTable.styles();
}

std::unordered_map<std::string, std::string>
KvPinPackageSchematicGenerator::shapeStyles(const std::unordered_set<std::string> &usedNames) const
{
    std::unordered_map<std::string, std::string> result;
    const auto assign = [&](const std::string &shapeId, const std::string &state) {
        // A style that is not numbered leaves the shape out.
        std::string id;
        if (m_styleTable.styleIdOf(*m_content, shapeId, state, id) && !id.empty())
            result[shapeId] = id;
    };
    // At most one entry per shape.
    result.reserve(m_content->shapeIds.size());
    for (const std::string &id : m_content->shapeIds)
        assign(id, schematicUnusedState());
    // The second pass overwrites, with the used-state style, the shapes of each component that has
    // any resource in usedNames. A component without resources never matches, and a failed lookup
    // leaves the unused style in place.
    for (const KvSchematicComponent &component : m_content->components) {
        bool used = false;
        for (const std::string &resource : component.resources) {
            if (usedNames.count(resource) > 0) {
                used = true;
                break;
            }
        }
        if (!used)
            continue;
        for (const std::string &id : component.shapeIds)
            assign(id, schematicUsedState());
    }
    return result;
}

// Post-increment: ids run "0", "1" and so on for each generator.
std::string KvPinPackageSchematicGenerator::newId() { return std::to_string(m_nextId++); }

// --- Pad types ---------------------------------------------------------------

std::string padTypeColor(int padType)
{
    // 0 and 1 share a colour, as do 2 and 3; 4 has its own, and any other value, negatives
    // included, is white.
    switch (padType) {
    case 0:
    case 1:
        return colorLightGrey();
    case 2:
    case 3:
        return colorOrange();
    case 4:
        return colorYellow();
    default:
        return colorWhite();
    }
}

std::string padTypeLabel(int padType)
{
    // Grouped as in padTypeColor, so each colour has one label.
    switch (padType) {
    case 0:
    case 1:
        return trPinPackageLabel("Power");
    case 2:
    case 3:
        return trPinPackageLabel("Dedicated");
    case 4:
        return trPinPackageLabel("SenseIO");
    default:
        return trPinPackageLabel("GPIO");
    }
}

int padTypePriority(int padType)
{
    // Lower rank wins. Types 5 to 12 rank last; a value outside 0 to 12 ranks 2, level with types
    // 2 and 3, and so beats types 5 to 12.
    if (padType == 0 || padType == 1)
        return 1;
    if (padType == 2 || padType == 3)
        return 2;
    if (padType == 4)
        return 3;
    if (padType >= 5 && padType <= 12)
        return 4;
    return 2;
}

// --- Pins --------------------------------------------------------------------

std::string KvPinPackageSchematicGenerator::pinColor(const KvHwPackagePin &pin) const
{
    const std::set<int> types = m_pinPackage->padTypes(pin);
    // A pin with no pad types is drawn black, the legend's No Connect colour.
    if (types.empty())
        return colorBlack();
    int bestRank = 9999;
    int bestType = 5;
    // Types come in ascending order and only a strictly lower rank replaces the best, so ties keep
    // the smaller type: {4, 7} gives rank 3 and yellow, while {3, 13} ties at 2 and gives orange.
    for (int type : types) {
        const int rank = padTypePriority(type);
        if (rank < bestRank) {
            bestRank = rank;
            bestType = type;
        }
    }
    return padTypeColor(bestType);
}

std::string KvPinPackageSchematicGenerator::pinTooltip(const KvHwPackagePin &pin) const
{
    // The name, then one line per fixed function location, each line ending in a newline.
    std::string text = pin.name.toStdString() + "\n";
    for (const zuv_arch::KvHwPadFunction &function : m_pinPackage->fixedFunctions(pin))
        text += function.location.toStringWithPin().toStdString() + "\n";
    return text;
}

std::vector<std::string>
KvPinPackageSchematicGenerator::portPinNames(const KvHwPackagePin &pin) const
{
    std::vector<std::string> names;
    // One name per (port, pin) pair in ports() order; a pin with no ports yields none, so its
    // component is never marked used.
    for (const std::pair<int, int> &port : m_pinPackage->ports(pin))
        names.push_back(m_portName(port.first, port.second));
    return names;
}

// --- Legend ------------------------------------------------------------------

KvPinPackageSchematicGenerator::LegendEntries KvPinPackageSchematicGenerator::legendEntries() const
{
    // Keyed by style, so entries come out in KvStyle order rather than insertion order, and a
    // later label for an equal style replaces the earlier one.
    LegendEntries entries;
    entries[legendStyle(colorGreen())] = "Assigned";
    std::set<int> types;
    std::string noConnectColor;
    // Unions the pad types of all pins; the first pin with none sets the no-connect colour.
    for (const KvHwPackagePin &pin : m_pinPackage->pins()) {
        const std::set<int> pinTypes = m_pinPackage->padTypes(pin);
        if (!pinTypes.empty())
            types.insert(pinTypes.begin(), pinTypes.end());
        else if (noConnectColor.empty())
            noConnectColor = pinColor(pin);
    }
    std::set<std::string> colors;
    // Ascending types and the insert check label a shared colour by its smallest type: 5 and 9
    // give one GPIO entry.
    for (int type : types) {
        const std::string color = padTypeColor(type);
        if (colors.insert(color).second)
            entries[legendStyle(color)] = padTypeLabel(type);
    }
    if (!noConnectColor.empty())
        entries[legendStyle(noConnectColor)] = trPinPackageLabel("No Connect");
    // Assigned and Error are always present; No Connect appears only when some pin lacks pad
    // types.
    entries[KvStyle(styleRedFill())] = trPinPackageLabel("Error");
    return entries;
}

void KvPinPackageSchematicGenerator::drawLegend(double centerX, double topY, ShapeList &shapes)
{
    // A 690-wide frame centred on centerX, holding three 230-wide columns.
    const double left = centerX - 345;
    const double right = centerX + 345;
    const LegendEntries entries = legendEntries();
    int k = 0;
    for (const auto &entry : entries) {
        // Entry k goes to column k % 3 and row k / 3, centred in a 55-high row: the fourth entry
        // (k = 3) starts row two at topY + 82.5.
        drawLegendEntry(left + (k % 3) * 230, topY + 27.5 + (k / 3) * 55, entry.first, entry.second,
                        shapes);
        ++k;
    }
    const int n = int(entries.size());
    // One 55-high row per started group of three: 5 entries give (5 - 1) / 3 = 1 extra row and a
    // bottom at topY + 110.
    const double bottom = topY + 55 + ((n - 1) / 3) * 55;
    auto frame = std::make_unique<KvShapePolygon>(
        newId(), std::string(), 0, std::string(),
        std::vector<KvPoint> {
            { left, topY }, { right, topY }, { right, bottom }, { left, bottom } });
    applyLineStyle(*frame);
    shapes.push_back(std::move(frame));
}

void KvPinPackageSchematicGenerator::drawLegendEntry(double x, double y, const KvStyle &style,
                                                     const std::string &label, ShapeList &shapes)
{
    // A swatch of radius 15 centred 35 in; the label starts 70 in, left-aligned, at font size 30.
    auto circle =
        std::make_unique<KvShapeEllipse>(newId(), std::string(), 0, std::string(), x + 35, y, 15);
    circle->setStyle(schematicUnusedState(), style);
    shapes.push_back(std::move(circle));
    auto text = std::make_unique<KvShapeText>(
        newId(), std::string(), 0, std::string(), x + 70, y, label, KvHorizontalAlignment::LEFT,
        KvVerticalAlignment::MIDDLE, KvTextOrientation::LEFT_RIGHT, 30, -1);
    applyLabelStyle(*text);
    shapes.push_back(std::move(text));
}

// --- Body, title, texts and edges --------------------------------------------

std::unique_ptr<KvShapePolygon>
KvPinPackageSchematicGenerator::makeBody(double x, double y, double width, double height)
{
    auto body = std::make_unique<KvShapePolygon>(
        newId(), std::string(), 0, std::string(),
        std::vector<KvPoint> {
            { x, y }, { x + width, y }, { x + width, y + height }, { x, y + height } });
    applyBodyStyle(*body);
    return body;
}

std::unique_ptr<KvShapeText> KvPinPackageSchematicGenerator::makeTitle(double x, double y,
                                                                       int horizontalAlignment,
                                                                       int verticalAlignment,
                                                                       int orientation)
{
    // Reads as the device name followed by the package name in parentheses.
    const std::string text = m_deviceName + " (" + m_pinPackage->name().toStdString() + ")";
    auto title = std::make_unique<KvShapeText>(newId(), std::string(), 0, std::string(), x, y, text,
                                               KvHorizontalAlignment(horizontalAlignment),
                                               KvVerticalAlignment(verticalAlignment),
                                               KvTextOrientation(orientation), 48, -1);
    applyLabelStyle(*title);
    return title;
}

std::unique_ptr<KvShapeText>
KvPinPackageSchematicGenerator::makePinText(const std::string &text, double fontSize, double x,
                                            double y, int horizontalAlignment,
                                            int verticalAlignment, int orientation, double extent)
{
    auto shape = std::make_unique<KvShapeText>(newId(), std::string(), 0, std::string(), x, y, text,
                                               KvHorizontalAlignment(horizontalAlignment),
                                               KvVerticalAlignment(verticalAlignment),
                                               KvTextOrientation(orientation), fontSize, extent);
    applyPinTextStyle(*shape);
    return shape;
}

std::unique_ptr<KvShapePolyline> KvPinPackageSchematicGenerator::makeLine(KvPoint from, KvPoint to)
{
    auto line = std::make_unique<KvShapePolyline>(newId(), std::string(), 0, std::string(),
                                                  std::vector<KvPoint> { from, to });
    applyLineStyle(*line);
    return line;
}

// The edges chain head to tail: top from left to right, right downward, bottom from right to left,
// and left back up to the start.
std::unique_ptr<KvShapePolyline> KvPinPackageSchematicGenerator::makeTopEdge(double x, double y,
                                                                             double width)
{
    return makeLine({ x, y }, { x + width, y });
}

std::unique_ptr<KvShapePolyline>
KvPinPackageSchematicGenerator::makeRightEdge(double x, double y, double width, double height)
{
    return makeLine({ x + width, y }, { x + width, y + height });
}

std::unique_ptr<KvShapePolyline>
KvPinPackageSchematicGenerator::makeBottomEdge(double x, double y, double width, double height)
{
    return makeLine({ x + width, y + height }, { x, y + height });
}

std::unique_ptr<KvShapePolyline> KvPinPackageSchematicGenerator::makeLeftEdge(double x, double y,
                                                                              double height)
{
    return makeLine({ x, y + height }, { x, y });
}

// --- Styles ------------------------------------------------------------------

void KvPinPackageSchematicGenerator::applyPinStyle(KvShape &shape, const std::string &pinColor)
{
    // Unused: a fill in the pin colour with grey or black pens, and a red fill in the third slot.
    // Used: green with a black pen in the other three slots, so an assigned pin shows green
    // whatever its pad type.
    const KvBrush brush(pinColor);
    shape.setStyle(schematicUnusedState(),
                   KvStyle(KvDrawStyle(brush, penGrey()), KvDrawStyle(brush, penBlack()),
                           styleRedFill(), KvDrawStyle(brush, penGrey())));
    const KvDrawStyle green(brushGreen(), penBlack());
    shape.setStyle(schematicUsedState(), KvStyle(green, green, styleRedFill(), green));
}

void KvPinPackageSchematicGenerator::applyPinTextStyle(KvShape &shape)
{
    // Grey while unused, black once the pin is in use.
    shape.setStyle(schematicUnusedState(), KvStyle(styleGreyFill()));
    shape.setStyle(schematicUsedState(), KvStyle(styleBlackFill()));
}

// Body, lines and labels belong to no component, so shapeStyles only ever looks up their unused
// state.
void KvPinPackageSchematicGenerator::applyBodyStyle(KvShape &shape)
{
    shape.setStyle(schematicUnusedState(), KvStyle(KvDrawStyle(KvBrush(colorWhite()), penBlack())));
}

void KvPinPackageSchematicGenerator::applyLineStyle(KvShape &shape)
{
    shape.setStyle(schematicUnusedState(), KvStyle(KvDrawStyle(noBrush(), penBlack())));
}

void KvPinPackageSchematicGenerator::applyLabelStyle(KvShape &shape)
{
    shape.setStyle(schematicUnusedState(), KvStyle(styleBlackFill()));
}

// --- Factory -----------------------------------------------------------------

std::unique_ptr<KvPinPackageSchematicGenerator>
createPinPackageSchematicGenerator(std::string deviceName, const devicedb::KvPinPackage &pinPackage,
                                   std::function<std::string(int, int)> portName,
                                   std::function<std::string(int)> portNumberName)
{
    std::unique_ptr<KvPinPackageSchematicGenerator> generator;
    try {
        // Only a special-case package named QZN7TVE3XR gets the ring layout; every other non-grid
        // layout, other special cases included, gets the perimeter one.
        const int layout = pinPackage.layout();
        if (layout == zuv_arch::KvHwPinPackage::GRID)
            generator = std::make_unique<KvPinPackageGeneratorGrid>();
        else if (layout == zuv_arch::KvHwPinPackage::SPECIAL_CASE
                 && pinPackage.name().toStdString() == "QZN7TVE3XR")
            generator = std::make_unique<KvPinPackageGeneratorQZN7TVE3XR>();
        else
            generator = std::make_unique<KvPinPackageGeneratorPerimeter>();
        // Anything thrown here, such as the ring layout's runtime_error when the pins do not fill
        // its rings, is caught below.
        generator->initialize(std::move(deviceName), pinPackage, std::move(portName),
                              std::move(portNumberName));
    } catch (...) {
        // No drawing for this device; the design manager shows none and
        // tells nobody, as for a device without a package.
        return nullptr;
    }
    return generator;
}

} // namespace orvo::config_toolkit::schematic
