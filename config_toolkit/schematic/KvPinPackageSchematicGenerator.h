#pragma once

#include "config_toolkit/schematic/IKvSchematicGenerator.h"
#include "config_toolkit/schematic/KvSchematicContent.h"
#include "config_toolkit/schematic/KvSchematicStyle.h"
#include "config_toolkit/schematic/KvSchematicStyleTable.h"
#include "config_toolkit/schematic/KvShape.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orvo::config_toolkit {
namespace devicedb {
class KvPinPackage;
}
namespace zuv_arch {
struct KvHwPackagePin;
}

namespace schematic {

// The package diagram of a device: its pin package with the pins around or
// under it, each pin coloured by its pads and turning green when in use.
// Drawn once, by a layout's generate(), when the factory initializes it;
// afterwards every query is const.
class KvPinPackageSchematicGenerator : public IKvSchematicGenerator
{
public:
    using PortNameFunction = std::function<std::string(int port, int portPin)>;
    using PortNumberNameFunction = std::function<std::string(int port)>;
    using ShapeList = std::vector<std::unique_ptr<KvShape>>;
    using LegendEntries = std::map<KvStyle, std::string>;

    // Stores the inputs, draws and numbers the styles. Every exception of
    // the layout passes to the caller.
    void initialize(std::string deviceName, const devicedb::KvPinPackage &pinPackage,
                    PortNameFunction portName, PortNumberNameFunction portNumberName);

    const KvSchematicContent &schematicData() const override;
    std::vector<KvSchematicStyle> styles() const override;
    // Names are compared as given: a pin package's resource names are not
    // folded to lower case.
    std::unordered_map<std::string, std::string>
    shapeStyles(const std::unordered_set<std::string> &usedNames) const override;

    virtual std::unique_ptr<KvSchematicContent> generate() = 0;

    // The elements every layout draws with.
    std::string pinColor(const zuv_arch::KvHwPackagePin &pin) const;
    std::string pinTooltip(const zuv_arch::KvHwPackagePin &pin) const;
    std::vector<std::string> portPinNames(const zuv_arch::KvHwPackagePin &pin) const;
    LegendEntries legendEntries() const;
    void drawLegend(double centerX, double topY, ShapeList &shapes);
    void drawLegendEntry(double x, double y, const KvStyle &style, const std::string &label,
                         ShapeList &shapes);
    std::unique_ptr<KvShapePolygon> makeBody(double x, double y, double width, double height);
    std::unique_ptr<KvShapeText> makeTitle(double x, double y, int horizontalAlignment,
                                           int verticalAlignment, int orientation);
    std::unique_ptr<KvShapeText> makePinText(const std::string &text, double fontSize, double x,
                                             double y, int horizontalAlignment,
                                             int verticalAlignment, int orientation, double extent);
    std::unique_ptr<KvShapePolyline> makeTopEdge(double x, double y, double width);
    std::unique_ptr<KvShapePolyline> makeRightEdge(double x, double y, double width, double height);
    std::unique_ptr<KvShapePolyline> makeBottomEdge(double x, double y, double width,
                                                    double height);
    std::unique_ptr<KvShapePolyline> makeLeftEdge(double x, double y, double height);

protected:
    KvPinPackageSchematicGenerator() = default;

    // The decimal text of the counter, which then advances; shapes and
    // components share it, so no two of them have the same id.
    std::string newId();

    const devicedb::KvPinPackage &package() const { return *m_pinPackage; }

    // A shape's style in the "unused" state, or in both states for the
    // figures and texts that belong to a pin's component.
    static void applyPinStyle(KvShape &shape, const std::string &pinColor);
    static void applyPinTextStyle(KvShape &shape);
    static void applyBodyStyle(KvShape &shape);
    static void applyLineStyle(KvShape &shape);
    static void applyLabelStyle(KvShape &shape);

    static constexpr double spacing = 20;

private:
    std::unique_ptr<KvShapePolyline> makeLine(KvPoint from, KvPoint to);

    std::string m_deviceName;
    const devicedb::KvPinPackage *m_pinPackage = nullptr;
    PortNumberNameFunction m_portNumberName;
    PortNameFunction m_portName;
    std::unique_ptr<KvSchematicContent> m_content;
    KvSchematicStyleTable m_styleTable;
    int m_nextId = 0;
};

// Colour, legend label and rank (lower wins on a pin with several pads) of
// a KvHwPad::PadType.
std::string padTypeColor(int padType);
std::string padTypeLabel(int padType);
int padTypePriority(int padType);

// The package diagram of the device, or null when it cannot be drawn.
// `portName` names a port pin (port, pin), `portNumberName` a whole port.
std::unique_ptr<KvPinPackageSchematicGenerator>
createPinPackageSchematicGenerator(std::string deviceName, const devicedb::KvPinPackage &pinPackage,
                                   std::function<std::string(int, int)> portName,
                                   std::function<std::string(int)> portNumberName);

} // namespace schematic
} // namespace orvo::config_toolkit
