/*
 * Turns a drawing and its style list into compact JSON text with QJsonDocument. schematicToJson
 * writes the components, the shapes in shapeIds order and the wires, one object per record, each
 * built by a helper. schematicStylesToJson writes one object per style with its four draw-style
 * variants. QJsonObject keeps its keys sorted, so the order of the insert calls has no effect on
 * the output.
 */
#include "config_toolkit/schematic/KvSchematicJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace orvo::config_toolkit::schematic {

namespace {

QString text(const std::string &s) { return QString::fromStdString(s); }

QJsonArray textArray(const std::vector<std::string> &texts)
{
    QJsonArray array;
    for (const std::string &t : texts)
        array.append(text(t));
    return array;
}

// The tooltips of a component's shapes, each added unless it equals all that
// was gathered before it, joined by "<br>".
QString componentTooltip(const KvSchematicContent &content, const KvSchematicComponent &component)
{
    // Each tooltip is compared with the whole text gathered so far, not with each earlier tooltip,
    // so only a repeat of a single gathered tooltip is dropped. Tooltips A, A, B, A give
    // "A<br>B<br>A".
    QString gathered;
    for (const std::string &id : component.shapeIds) {
        const auto found = content.shapes.find(id);
        // Ids with no shape, or with a null shape, add nothing.
        if (found == content.shapes.end() || !found->second)
            continue;
        const QString tooltip = text(found->second->tooltip).trimmed();
        if (tooltip.isEmpty())
            continue;
        if (tooltip != gathered.trimmed()) {
            gathered += tooltip;
            gathered += QLatin1Char('\n');
        }
    }
    // trimmed drops the trailing newline, and newlines inside a tooltip also become <br>.
    return gathered.trimmed().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

QJsonObject componentObject(const KvSchematicContent &content,
                            const KvSchematicComponent &component)
{
    QJsonObject object;
    object.insert(QStringLiteral("componentType"),
                  component.isSwitch ? QStringLiteral("switch") : QStringLiteral("component"));
    object.insert(QStringLiteral("id"), text(component.id));
    object.insert(QStringLiteral("resource"), textArray(component.resources));
    object.insert(QStringLiteral("shapeID"), textArray(component.shapeIds));
    object.insert(QStringLiteral("tooltip"), componentTooltip(content, component));
    return object;
}

QJsonObject wireObject(const KvSchematicWire &wire)
{
    QJsonObject object;
    object.insert(QStringLiteral("effectiveName"), text(wire.effectiveName));
    object.insert(QStringLiteral("id"), text(wire.id));
    QJsonArray shapeIds;
    // The line shape always comes first. The dot ids follow in unordered_set iteration order,
    // which follows neither insertion nor sort order.
    shapeIds.append(text(wire.shapeId));
    for (const std::string &dot : wire.dotShapeIds)
        shapeIds.append(text(dot));
    object.insert(QStringLiteral("shapeID"), shapeIds);
    return object;
}

QString horizontalText(KvHorizontalAlignment code)
{
    switch (code) {
    case KvHorizontalAlignment::LEFT:
        return QStringLiteral("LEFT");
    case KvHorizontalAlignment::CENTER:
        return QStringLiteral("CENTER");
    case KvHorizontalAlignment::RIGHT:
        return QStringLiteral("RIGHT");
    }
    // Reached only for a value outside the three enumerators, which becomes an empty string in the
    // output.
    return QString(QLatin1String(""));
}

QString verticalText(KvVerticalAlignment code)
{
    switch (code) {
    case KvVerticalAlignment::TOP:
        return QStringLiteral("TOP");
    case KvVerticalAlignment::MIDDLE:
        return QStringLiteral("MIDDLE");
    case KvVerticalAlignment::BOTTOM:
        return QStringLiteral("BOTTOM");
    }
    return QString(QLatin1String(""));
}

QString orientationText(KvTextOrientation code)
{
    switch (code) {
    case KvTextOrientation::LEFT_RIGHT:
        return QStringLiteral("LEFT_RIGHT");
    case KvTextOrientation::TOP_DOWN:
        return QStringLiteral("TOP_DOWN");
    case KvTextOrientation::BOTTOM_UP:
        return QStringLiteral("BOTTOM_UP");
    }
    return QString(QLatin1String(""));
}

// Used by ellipse, arc and image; text shapes carry only x and y.
void insertBox(QJsonObject &object, double x, double y, double width, double height)
{
    object.insert(QStringLiteral("height"), height);
    object.insert(QStringLiteral("width"), width);
    object.insert(QStringLiteral("x"), x);
    object.insert(QStringLiteral("y"), y);
}

// Points keep their order, and each becomes an object with x and y.
QJsonArray pointArray(const std::vector<KvPoint> &points)
{
    QJsonArray array;
    for (const KvPoint &p : points) {
        QJsonObject point;
        point.insert(QStringLiteral("x"), p.x);
        point.insert(QStringLiteral("y"), p.y);
        array.append(point);
    }
    return array;
}

QJsonObject shapeObject(const std::string &id, const KvShape *shape)
{
    QJsonObject object;
    object.insert(QStringLiteral("id"), text(id));
    // A listed id without a shape still yields an object that holds only its id.
    if (!shape)
        return object;
    // Each static_cast relies on shapeType() matching the object's real type. A type with no case
    // here leaves the object with only its id.
    switch (shape->shapeType()) {
    case KvShapeType::ELLIPSE: {
        const auto &e = static_cast<const KvShapeEllipse &>(*shape);
        object.insert(QStringLiteral("shapeType"), QStringLiteral("ellipse"));
        insertBox(object, e.x, e.y, e.width, e.height);
        break;
    }
    case KvShapeType::ARC: {
        const auto &a = static_cast<const KvShapeArc &>(*shape);
        object.insert(QStringLiteral("shapeType"), QStringLiteral("arc"));
        insertBox(object, a.x, a.y, a.width, a.height);
        object.insert(QStringLiteral("spanAngle"), a.spanAngle);
        object.insert(QStringLiteral("startAngle"), a.startAngle);
        break;
    }
    case KvShapeType::POLYGON:
    // Polygon and polyline are read through the same KvShapePolyline type and differ only in the
    // shapeType text.
    case KvShapeType::POLYLINE: {
        const auto &p = static_cast<const KvShapePolyline &>(*shape);
        object.insert(QStringLiteral("shapeType"),
                      shape->shapeType() == KvShapeType::POLYGON ? QStringLiteral("polygon")
                                                                 : QStringLiteral("polyline"));
        object.insert(QStringLiteral("points"), pointArray(p.points));
        break;
    }
    case KvShapeType::TEXT: {
        const auto &t = static_cast<const KvShapeText &>(*shape);
        object.insert(QStringLiteral("shapeType"), QStringLiteral("text"));
        object.insert(QStringLiteral("fontSize"), t.fontSize);
        object.insert(QStringLiteral("horizontalAlignment"), horizontalText(t.horizontalAlignment));
        object.insert(QStringLiteral("orientation"), orientationText(t.orientation));
        object.insert(QStringLiteral("text"), text(t.text));
        object.insert(QStringLiteral("verticalAlignment"), verticalText(t.verticalAlignment));
        object.insert(QStringLiteral("x"), t.x);
        object.insert(QStringLiteral("y"), t.y);
        break;
    }
    case KvShapeType::IMAGE: {
        const auto &i = static_cast<const KvShapeImage &>(*shape);
        object.insert(QStringLiteral("shapeType"), QStringLiteral("image"));
        insertBox(object, i.x, i.y, i.width, i.height);
        object.insert(QStringLiteral("path"), text(i.path));
        break;
    }
    }
    return object;
}

QJsonValue drawStyleValue(const KvDrawStyle &style)
{
    QJsonObject object;
    // A style equal to styleNone becomes an empty object. Pen widths compare fuzzily and zero
    // matches only zero, so empty colours with width 0 give {}, while empty colours with width 1
    // give {"brush":null,"pen":null}.
    if (style == styleNone())
        return object;
    // An empty colour means no brush and is written as JSON null, not omitted.
    if (style.brush.color.empty()) {
        object.insert(QStringLiteral("brush"), QJsonValue::Null);
    } else {
        QJsonObject brush;
        brush.insert(QStringLiteral("color"), text(style.brush.color));
        object.insert(QStringLiteral("brush"), brush);
    }
    if (style.pen.color.empty()) {
        object.insert(QStringLiteral("pen"), QJsonValue::Null);
    } else {
        QJsonObject pen;
        pen.insert(QStringLiteral("color"), text(style.pen.color));
        // The width is written only when the pen has a colour.
        pen.insert(QStringLiteral("width"), style.pen.width);
        object.insert(QStringLiteral("pen"), pen);
    }
    return object;
}

// The writer's UTF-8 bytes as they are: each character is encoded once.
std::string compact(const QJsonDocument &document)
{
    const QByteArray bytes = document.toJson(QJsonDocument::Compact);
    // The byte count is converted to std::size_t for the string constructor.
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

} // namespace

std::string schematicToJson(const KvSchematicData &data)
{
    QJsonArray components;
    for (const KvSchematicComponent &component : data.components)
        components.append(componentObject(data, component));
    QJsonArray shapes;
    // A repeated id stands twice in shapeIds, so its shape is written twice.
    for (const std::string &id : data.shapeIds) {
        const auto found = data.shapes.find(id);
        shapes.append(shapeObject(id, found == data.shapes.end() ? nullptr : found->second.get()));
    }
    QJsonArray wires;
    for (const KvSchematicWire &wire : data.wires)
        wires.append(wireObject(wire));
    QJsonObject root;
    root.insert(QStringLiteral("components"), components);
    root.insert(QStringLiteral("shapes"), shapes);
    root.insert(QStringLiteral("wires"), wires);
    return compact(QJsonDocument(root));
}

std::string schematicStylesToJson(const KvSchematicData &data)
{
    QJsonArray styles;
    // Styles are written in the order of data.styles, and each variant goes through
    // drawStyleValue.
    for (const KvSchematicStyle &style : data.styles) {
        QJsonObject object;
        object.insert(QStringLiteral("id"), text(style.id));
        object.insert(QStringLiteral("styleError"), drawStyleValue(style.style.error));
        object.insert(QStringLiteral("styleNormal"), drawStyleValue(style.style.normal));
        object.insert(QStringLiteral("styleSelectable"), drawStyleValue(style.style.selectable));
        object.insert(QStringLiteral("styleSelected"), drawStyleValue(style.style.selected));
        styles.append(object);
    }
    return compact(QJsonDocument(styles));
}

} // namespace orvo::config_toolkit::schematic
