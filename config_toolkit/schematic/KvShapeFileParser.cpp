/*
 * Receives the events of an XML shape file in document order: startElement, characters and
 * endElement, then endDocument, and then takeContent once. elementStack holds one
 * KvShapeDescriptor per open shape or ignored element, and point and property elements write into
 * the innermost one. At its end tag a shape's descriptor is popped and handed to the factory for
 * its kind, and the shape made is owned by shapes and indexed by shapesById. instanceStack keeps,
 * for each open Instance, the ids of shapes made while it was innermost; closing an Instance turns
 * them into a component, and closing a Wire adds solder dots and a wire record. endDocument moves
 * every shape so the smallest counted x and y become 0, then orders shapes by z-order.
 */
#include "config_toolkit/schematic/KvShapeFileParser.h"

#include "config_toolkit/schematic/KvSchematicText.h"

#include <QHash> // std::hash<QString>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <limits>
#include <unordered_set>
#include <utility>

namespace orvo::config_toolkit::schematic {

namespace {

using KvShapeFileFactory = std::function<std::unique_ptr<KvShape>(KvShapeDescriptor &)>;

const QString &shapeFileParsedMotif()
{
    // The state under which every parsed shape's style is stored, for both shapes and solder dots.
    static const QString state = QStringLiteral("parsed motif");
    return state;
}

const std::unordered_set<QString> &shapeFilePointElements()
{
    // Each adds a point to the innermost descriptor, whatever its kind.
    static const std::unordered_set<QString> names { QStringLiteral("Location"),
                                                     QStringLiteral("Point"),
                                                     QStringLiteral("Point1"),
                                                     QStringLiteral("Point2") };
    return names;
}

// Read but never drawn; the shapes inside them are drawn.
const std::unordered_set<QString> &shapeFileIgnoredElements()
{
    // They are pushed with zOrder -1, so shapes directly inside them start from -1. Size, Angles
    // and other properties inside them go to their own descriptor, not to an outer shape.
    static const std::unordered_set<QString> names { QStringLiteral("RoundedRectangle"),
                                                     QStringLiteral("GroupedShape"),
                                                     QStringLiteral("Image"),
                                                     QStringLiteral("SheetConnector"),
                                                     QStringLiteral("Terminal"),
                                                     QStringLiteral("TableShape"),
                                                     QStringLiteral("BezierCurve") };
    return names;
}

// The entry makes Instance a shape element at its start tag. At its end tag, endElement sends an
// Instance to finishInstance before any factory is looked up.
std::unique_ptr<KvShape> makeShapeFileNothing(KvShapeDescriptor &) { return nullptr; }
std::unique_ptr<KvShape> makeShapeFilePolyline(KvShapeDescriptor &d) { return d.makePolyline(); }
std::unique_ptr<KvShape> makeShapeFilePolygon(KvShapeDescriptor &d) { return d.makePolygon(); }
std::unique_ptr<KvShape> makeShapeFileRectangle(KvShapeDescriptor &d) { return d.makeRectangle(); }
std::unique_ptr<KvShape> makeShapeFileEllipse(KvShapeDescriptor &d) { return d.makeEllipse(); }
std::unique_ptr<KvShape> makeShapeFileArc(KvShapeDescriptor &d) { return d.makeArc(); }
std::unique_ptr<KvShape> makeShapeFileText(KvShapeDescriptor &d) { return d.makeText(); }

const std::unordered_map<QString, KvShapeFileFactory> &shapeFileFactories()
{
    // An element name found here opens a descriptor at its start tag and is made into a shape at
    // its end tag. Names found in none of the lists are skipped at both tags.
    static const std::unordered_map<QString, KvShapeFileFactory> factories {
        { QStringLiteral("Instance"), makeShapeFileNothing },
        { QStringLiteral("Wire"), makeShapeFilePolyline },
        { QStringLiteral("Line"), makeShapeFilePolyline },
        { QStringLiteral("ClosedShape"), makeShapeFilePolygon },
        { QStringLiteral("Rectangle"), makeShapeFileRectangle },
        { QStringLiteral("Ellipse"), makeShapeFileEllipse },
        { QStringLiteral("Arc"), makeShapeFileArc },
        { QStringLiteral("Annotation"), makeShapeFileText },
    };
    return factories;
}

const std::unordered_set<QString> &shapeFileSwitchComponents()
{
    // The component attribute must match one of these exactly, including case.
    static const std::unordered_set<QString> names { QStringLiteral("swhv"), QStringLiteral("swh"),
                                                     QStringLiteral("swh_darkbg") };
    return names;
}

// A net name of the form name[high:low], anywhere in the name.
const QRegularExpression &shapeFileBusPattern()
{
    // The pattern is unanchored and \w includes underscores. For example, "bus_a[7:0]" and
    // "x.data[3:0]_n" both match.
    static const QRegularExpression pattern(QStringLiteral("\\w+\\[\\d+:\\d+\\]"));
    return pattern;
}

QString shapeFileAttribute(const QXmlStreamAttributes &attributes, const char *name)
{
    // A missing attribute gives an empty string.
    return attributes.value(QLatin1String(name)).toString();
}

} // namespace

// minX and minY start at the largest double, meaning no point has been counted yet.
KvShapeFileParser::KvShapeFileParser(
    const std::unordered_map<std::string, std::string> &instanceNames,
    const std::unordered_map<std::string, std::string> &toolTips)
    : minX(std::numeric_limits<double>::max()), minY(std::numeric_limits<double>::max())
{
    // Lookups use an Instance's name in lower case, so only lower-case keys can ever be found.
    for (const auto &entry : instanceNames) {
        this->instanceNames[QString::fromStdString(entry.first)] =
            QString::fromStdString(entry.second);
    }
    for (const auto &entry : toolTips)
        this->toolTips[QString::fromStdString(entry.first)] = QString::fromStdString(entry.second);
}

KvShapeDescriptor *KvShapeFileParser::innermost()
{
    return elementStack.empty() ? nullptr : &elementStack.back();
}

// One counter serves shapes, solder dots, components and wires. Each call uses up the next decimal
// number.
QString KvShapeFileParser::takeId() { return QString::number(nextId++); }

void KvShapeFileParser::startElement(const QString &name, const QXmlStreamAttributes &attributes)
{
    // Elements are tried in order: point, property, text or tags, ignored, then shape.
    if (shapeFilePointElements().count(name)) {
        // A point outside every shape element has nothing to belong to.
        if (KvShapeDescriptor *descriptor = innermost()) {
            // A missing x or y reads as 0.
            const QPointF point(attributes.value(QLatin1String("x")).toDouble(),
                                attributes.value(QLatin1String("y")).toDouble());
            const bool solderDot =
                shapeFileAttribute(attributes, "solderDot").toUpper() == QLatin1String("TRUE");
            descriptor->addPoint(point, solderDot);
        }
        return;
    }
    // A property name is consumed even when no descriptor is open, so it can never open a shape.
    if (applyProperty(name, attributes))
        return;
    if (beginTextOrTags(name))
        return;
    if (shapeFileIgnoredElements().count(name)) {
        elementStack.emplace_back(QString(), QString(), name, -1.0, QString());
        return;
    }
    if (shapeFileFactories().count(name))
        beginShape(name, attributes);
}

bool KvShapeFileParser::applyProperty(const QString &name, const QXmlStreamAttributes &attributes)
{
    KvShapeDescriptor *descriptor = innermost();
    if (name == QLatin1String("Size")) {
        if (descriptor) {
            descriptor->setAttribute(QStringLiteral("width"), shapeFileAttribute(attributes, "width"));
            descriptor->setAttribute(QStringLiteral("height"), shapeFileAttribute(attributes, "height"));
        }
        return true;
    }
    if (name == QLatin1String("Angles")) {
        if (descriptor) {
            descriptor->setAttribute(QStringLiteral("start"), shapeFileAttribute(attributes, "start"));
            descriptor->setAttribute(QStringLiteral("sweep"), shapeFileAttribute(attributes, "sweep"));
        }
        return true;
    }
    if (name == QLatin1String("Outline")) {
        if (descriptor) {
            // The colour arrives later, from a SolidBrush inside the Outline. Only the weight
            // comes from this element.
            descriptor->setAttribute(QStringLiteral("weight"), shapeFileAttribute(attributes, "weight"));
            descriptor->inOutline = true;
        }
        return true;
    }
    if (name == QLatin1String("Fill")) {
        if (descriptor)
            descriptor->inFill = true;
        return true;
    }
    if (name == QLatin1String("SolidBrush")) {
        if (descriptor)
            descriptor->setColor(shapeFileAttribute(attributes, "color"));
        return true;
    }
    if (name == QLatin1String("TextAlignment") || name == QLatin1String("Font")
        || name == QLatin1String("Vertical")) {
        if (descriptor)
            descriptor->setAttribute(name, shapeFileAttribute(attributes, "value"));
        return true;
    }
    return false;
}

bool KvShapeFileParser::beginTextOrTags(const QString &name)
{
    // Outside every shape element the text has no owner and is ignored.
    if (name == QLatin1String("Text")) {
        // Text outside every element has no owner. Its flag stays false, so its characters are
        // dropped.
        inText = innermost() != nullptr;
        return true;
    }
    if (name == QLatin1String("ShapeTags")) {
        inTags = innermost() != nullptr;
        return true;
    }
    return false;
}

void KvShapeFileParser::beginShape(const QString &name, const QXmlStreamAttributes &attributes)
{
    // The id is taken before anything else, so shape ids increase in the order of their start
    // tags.
    const QString id = takeId();
    const KvShapeDescriptor *enclosing = innermost();
    const bool isWire = name == QLatin1String("Wire");
    const QString effectiveName = shapeFileAttribute(attributes, "effectiveName");
    // A Wire keeps its own effectiveName as written. Every other shape takes the lower-case name
    // of the enclosing Instance or Wire. Directly inside an Instance that is the Instance's own
    // name.
    const QString tooltip =
        isWire ? effectiveName : (enclosing ? enclosing->ownerName() : QString());

    double zOrder = 0;
    const QStringRef zOrderText = attributes.value(QLatin1String("zorder"));
    if (!zOrderText.isEmpty()) {
        // A zorder that is not an integer, such as "2.5", reads as 0.
        zOrder = double(zOrderText.toInt());
    } else {
        // Later siblings draw above earlier ones; a part that is missing
        // (no enclosing element, no enclosing Instance) counts 0.
        const double base = enclosing ? enclosing->zOrder : 0;
        // The count comes from the innermost open Instance, which need not be the enclosing
        // element. For example, an enclosing zOrder of 3 with two shapes already made gives 3.02.
        const std::size_t finished = instanceStack.empty() ? 0 : instanceStack.back().size();
        zOrder = base + 0.01 * double(finished);
    }

    KvShapeDescriptor descriptor(id, tooltip, name, zOrder, shapeFileAttribute(attributes, "component"));
    if (name == QLatin1String("Instance")) {
        descriptor.setAttribute(QStringLiteral("name"),
                                asciiLower(shapeFileAttribute(attributes, "name")));
        // This list is pushed after the zOrder is computed, so an Instance is ordered among the
        // shapes of the Instance around it.
        instanceStack.emplace_back();
    } else if (isWire) {
        descriptor.setAttribute(QStringLiteral("effectiveName"), asciiLower(effectiveName));
    }
    elementStack.push_back(std::move(descriptor));
}

void KvShapeFileParser::characters(const QString &text)
{
    KvShapeDescriptor *descriptor = innermost();
    if (!descriptor)
        return;
    // Each chunk replaces the one before.
    if (inText)
        descriptor->setAttribute(QStringLiteral("Text"), text);
    if (inTags)
        descriptor->tags = text;
}

void KvShapeFileParser::endElement(const QString &name)
{
    if (name == QLatin1String("Text")) {
        inText = false;
        return;
    }
    if (name == QLatin1String("ShapeTags")) {
        inTags = false;
        return;
    }
    if (shapeFileIgnoredElements().count(name)) {
        // Assumes the top of the stack is this ignored element's descriptor, which holds while
        // tags are properly nested.
        if (!elementStack.empty())
            elementStack.pop_back();
        return;
    }
    const auto factory = shapeFileFactories().find(name);
    // An end tag whose start opened no descriptor, or an unknown name, returns here.
    if (factory == shapeFileFactories().end() || elementStack.empty())
        return;
    KvShapeDescriptor descriptor = std::move(elementStack.back());
    elementStack.pop_back();

    if (name == QLatin1String("Instance")) {
        finishInstance(descriptor);
        return;
    }
    // A drawn shape belongs to the Instance around it; without one it is
    // dropped before it is made (its id stays used).
    if (instanceStack.empty())
        return;

    // The factory may count points toward the origin. Text lacking a text or font returns nothing
    // before counting any point.
    std::unique_ptr<KvShape> shape = factory->second(descriptor);
    // The minima are folded in before the null check. Points a factory counted still move the
    // drawing even when no shape is made.
    minX = std::min(minX, descriptor.minX);
    minY = std::min(minY, descriptor.minY);
    if (!shape)
        return;
    shape->setStyle(shapeFileParsedMotif().toStdString(), descriptor.toStyle());
    // The id joins the innermost Instance. It later receives that Instance's tooltip and raises
    // the zOrder of the shapes that follow.
    instanceStack.back().push_back(shape->id);
    KvShape *made = shape.get();
    shapes.push_back(std::move(shape));
    // shapesById holds plain pointers. Ownership stays with the unique_ptr in shapes.
    shapesById[made->id] = made;
    if (name == QLatin1String("Wire"))
        finishWire(descriptor, made->id);
}

void KvShapeFileParser::finishInstance(KvShapeDescriptor &descriptor)
{
    std::vector<std::string> ids;
    // Any nested Instance has already popped its own list, so the top of the stack is this
    // Instance's list. Shapes in nested Instances stay in their own components.
    if (!instanceStack.empty()) {
        ids = std::move(instanceStack.back());
        instanceStack.pop_back();
    }
    const QString name = descriptor.ownerName();

    std::vector<std::string> resources;
    const auto resource = instanceNames.find(name);
    // A mapped value that is empty adds no resource.
    if (resource != instanceNames.end() && !resource->second.isEmpty())
        resources.push_back(resource->second.toStdString());

    const auto tooltip = toolTips.find(name);
    if (tooltip != toolTips.end() && !tooltip->second.isEmpty()) {
        const std::string text = tooltip->second.toStdString();
        // The mapped tooltip replaces the tooltip of each shape made directly in this Instance.
        for (const std::string &id : ids) {
            const auto shape = shapesById.find(id);
            if (shape != shapesById.end())
                shape->second->tooltip = text;
        }
    }

    const bool isSwitch = shapeFileSwitchComponents().count(descriptor.component) > 0;
    // The component's id is taken after the ids of all its shapes.
    components.emplace_back(takeId().toStdString(), std::move(ids), std::move(resources),
                            descriptor.tags.toStdString(), isSwitch);
}

void KvShapeFileParser::finishWire(KvShapeDescriptor &descriptor, const std::string &lineId)
{
    const KvStyle style = descriptor.toStyle();
    std::unordered_set<std::string> dots;
    for (const QPointF &point : descriptor.solderDots) {
        const std::string id = takeId().toStdString();
        // Each dot is a circle of radius 1.5 centred on the point. It sits one z-level above the
        // wire and has no tooltip or tags. Dots count neither toward the origin nor toward any
        // Instance's list.
        auto dot = std::make_unique<KvShapeEllipse>(id, std::string(), descriptor.zOrder + 1,
                                                    std::string(), point.x(), point.y(), 1.5);
        dot->setStyle(shapeFileParsedMotif().toStdString(), style);
        shapesById[id] = dot.get();
        shapes.push_back(std::move(dot));
        dots.insert(id);
    }
    const QString name = descriptor.attribute(QStringLiteral("effectiveName"));
    const bool isBus = shapeFileBusPattern().match(name).hasMatch();
    // A record with the wire's own id, its lower-case name, the bus flag, the id of its line and
    // the ids of its dots.
    wires.emplace_back(takeId().toStdString(), name.toStdString(), isBus, lineId, std::move(dots));
}

void KvShapeFileParser::endDocument()
{
    // An axis no factory contributed to has no origin to move to.
    const double none = std::numeric_limits<double>::max();
    // For example, minX 12 and minY -3 move every shape by (-12, 3), solder dots included.
    const double dx = minX == none ? 0 : -minX;
    const double dy = minY == none ? 0 : -minY;
    if (dx != 0 || dy != 0) {
        for (const auto &shape : shapes)
            shape->move(dx, dy);
    }
    // Stable: shapes of equal z-order keep the order the file gives them.
    std::stable_sort(shapes.begin(), shapes.end(),
                     [](const std::unique_ptr<KvShape> &a, const std::unique_ptr<KvShape> &b) {
                         return a->zOrder < b->zOrder;
                     });
}

KvSchematicContent KvShapeFileParser::takeContent()
{
    // The index is cleared first, since its pointers refer to the shapes being handed over.
    shapesById.clear();
    return KvSchematicContent(std::move(components), std::move(wires), std::move(shapes));
}

} // namespace orvo::config_toolkit::schematic
