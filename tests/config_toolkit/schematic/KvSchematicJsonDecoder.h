/*
 * Parses the JSON a schematic writer produced and checks it field by field against the
 * KvSchematicData it came from. parseStrict turns the text into a document; expectDrawingOf walks
 * its components, shapes and wires, handing each shape to expectShape, which picks the fields to
 * check from the shape's type. expectStylesOf checks the style array the same way through
 * expectDrawStyle. The small helpers report mismatches as gtest failures; an ASSERT inside one of
 * them returns only from that helper, so checks in the caller continue.
 */
#pragma once

// Reads a written drawing or style text back and compares it with the data
// it was written from, numbers exactly (a number that is not finite must be
// null). The product only writes JSON; reading it back is the test's own job.

#include "config_toolkit/schematic/KvSchematicContent.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace kvtest {

using namespace orvo::config_toolkit::schematic;

// A strict parse; the error text and offset on failure.
inline QJsonDocument parseStrict(const std::string &json)
{
    // fromJson fills this in; on failure it also returns a null document, so the caller's isObject
    // or isArray check fails too.
    QJsonParseError error;
    // The byte array is built with an explicit length, so the whole string is parsed even if it
    // contains a NUL byte.
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray(json.data(), int(json.size())), &error);
    // On failure the message gives Qt's reason, the byte offset and the full text, so a bad writer
    // output can be located.
    EXPECT_EQ(error.error, QJsonParseError::NoError)
        << error.errorString().toStdString() << " at offset " << error.offset << " in " << json;
    return document;
}

// A value that is not a string fails the expectation; QJsonValue::toString then returns an empty
// string, so the caller's comparison usually fails as well.
inline std::string str(const QJsonValue &v)
{
    EXPECT_TRUE(v.isString());
    return v.toString().toStdString();
}

// JSON has no form for infinity or NaN, so a non-finite expected value must have been written as
// null.
inline void expectNumber(const QJsonValue &v, double expected, const char *what)
{
    if (!std::isfinite(expected)) {
        EXPECT_TRUE(v.isNull()) << what;
        return;
    }
    ASSERT_TRUE(v.isDouble()) << what;
    // Exact: the writer's shortest form must read back to the same double.
    EXPECT_EQ(v.toDouble(), expected) << what;
}

// Compares the exact key set: a missing key and an extra key both fail, and key order is ignored.
inline void expectKeys(const QJsonObject &o, std::set<QString> keys)
{
    const QStringList have = o.keys();
    EXPECT_EQ(std::set<QString>(have.begin(), have.end()), keys);
}

// The length is asserted first, so indexing the expected vector stays in range.
inline void expectTexts(const QJsonValue &v, const std::vector<std::string> &expected)
{
    ASSERT_TRUE(v.isArray());
    const QJsonArray a = v.toArray();
    ASSERT_EQ(std::size_t(a.size()), expected.size());
    for (int i = 0; i < a.size(); ++i)
        EXPECT_EQ(str(a[i]), expected[std::size_t(i)]);
}

// Maps enum code 0, 1 or 2 to the given name, for example vertical alignment 1 gives "MIDDLE"; any
// other code gives "".
inline const char *alignmentText(int code, const char *a, const char *b, const char *c)
{
    return code == 0 ? a : code == 1 ? b : code == 2 ? c : "";
}

inline void expectShape(const QJsonObject &o, const std::string &id, const KvShape &shape)
{
    EXPECT_EQ(str(o["id"]), id);
    const QString type = o["shapeType"].toString();
    // Position and size checks shared by ellipse, arc and image, which all have an x, y, width and
    // height box.
    auto box = [&](double x, double y, double w, double h) {
        expectNumber(o["x"], x, "x");
        expectNumber(o["y"], y, "y");
        expectNumber(o["width"], w, "width");
        expectNumber(o["height"], h, "height");
    };
    // Each static_cast relies on shapeType() matching the object's concrete class.
    switch (shape.shapeType()) {
    case KvShapeType::ELLIPSE: {
        const auto &e = static_cast<const KvShapeEllipse &>(shape);
        EXPECT_EQ(type, "ellipse");
        expectKeys(o, { "height", "id", "shapeType", "width", "x", "y" });
        box(e.x, e.y, e.width, e.height);
        break;
    }
    case KvShapeType::ARC: {
        const auto &a = static_cast<const KvShapeArc &>(shape);
        EXPECT_EQ(type, "arc");
        expectKeys(o,
                   { "height", "id", "shapeType", "spanAngle", "startAngle", "width", "x", "y" });
        box(a.x, a.y, a.width, a.height);
        expectNumber(o["startAngle"], a.startAngle, "startAngle");
        expectNumber(o["spanAngle"], a.spanAngle, "spanAngle");
        break;
    }
    // Polygon and polyline share the KvShapePolyline layout; only the shapeType text tells them
    // apart.
    case KvShapeType::POLYGON:
    case KvShapeType::POLYLINE: {
        const auto &p = static_cast<const KvShapePolyline &>(shape);
        EXPECT_EQ(type, shape.shapeType() == KvShapeType::POLYGON ? "polygon" : "polyline");
        expectKeys(o, { "id", "points", "shapeType" });
        const QJsonArray points = o["points"].toArray();
        // The point count is asserted before p.points is indexed.
        ASSERT_EQ(std::size_t(points.size()), p.points.size());
        for (int i = 0; i < points.size(); ++i) {
            const QJsonObject point = points[i].toObject();
            expectKeys(point, { "x", "y" });
            expectNumber(point["x"], p.points[std::size_t(i)].x, "point x");
            expectNumber(point["y"], p.points[std::size_t(i)].y, "point y");
        }
        break;
    }
    // A text shape has an anchor point and a font size but no width or height.
    case KvShapeType::TEXT: {
        const auto &t = static_cast<const KvShapeText &>(shape);
        EXPECT_EQ(type, "text");
        expectKeys(o,
                   { "fontSize", "horizontalAlignment", "id", "orientation", "shapeType", "text",
                     "verticalAlignment", "x", "y" });
        expectNumber(o["x"], t.x, "x");
        expectNumber(o["y"], t.y, "y");
        expectNumber(o["fontSize"], t.fontSize, "fontSize");
        EXPECT_EQ(str(o["text"]), t.text);
        EXPECT_EQ(str(o["horizontalAlignment"]),
                  alignmentText(int(t.horizontalAlignment), "LEFT", "CENTER", "RIGHT"));
        EXPECT_EQ(str(o["verticalAlignment"]),
                  alignmentText(int(t.verticalAlignment), "TOP", "MIDDLE", "BOTTOM"));
        EXPECT_EQ(str(o["orientation"]),
                  alignmentText(int(t.orientation), "LEFT_RIGHT", "TOP_DOWN", "BOTTOM_UP"));
        break;
    }
    case KvShapeType::IMAGE: {
        const auto &i = static_cast<const KvShapeImage &>(shape);
        EXPECT_EQ(type, "image");
        expectKeys(o, { "height", "id", "path", "shapeType", "width", "x", "y" });
        box(i.x, i.y, i.width, i.height);
        EXPECT_EQ(str(o["path"]), i.path);
        break;
    }
    }
}

// The drawing text against the data it was written from.
inline void expectDrawingOf(const std::string &json, const KvSchematicData &data)
{
    const QJsonDocument document = parseStrict(json);
    ASSERT_TRUE(document.isObject());
    const QJsonObject root = document.object();
    // The root object must have exactly these three keys.
    expectKeys(root, { "components", "shapes", "wires" });

    const QJsonArray components = root["components"].toArray();
    ASSERT_EQ(std::size_t(components.size()), data.components.size());
    for (int i = 0; i < components.size(); ++i) {
        const KvSchematicComponent &c = data.components[std::size_t(i)];
        const QJsonObject o = components[i].toObject();
        expectKeys(o, { "componentType", "id", "resource", "shapeID", "tooltip" });
        EXPECT_EQ(str(o["componentType"]), c.isSwitch ? "switch" : "component");
        EXPECT_EQ(str(o["id"]), c.id);
        expectTexts(o["resource"], c.resources);
        expectTexts(o["shapeID"], c.shapeIds);
        // Only the tooltip's type is checked; its text is not compared with the data.
        EXPECT_TRUE(o["tooltip"].isString());
    }

    const QJsonArray shapes = root["shapes"].toArray();
    // Shapes appear in data.shapeIds order and are looked up by id in data.shapes; at() throws if
    // an id has no shape.
    ASSERT_EQ(std::size_t(shapes.size()), data.shapeIds.size());
    for (int i = 0; i < shapes.size(); ++i) {
        const std::string &id = data.shapeIds[std::size_t(i)];
        expectShape(shapes[i].toObject(), id, *data.shapes.at(id));
    }

    const QJsonArray wires = root["wires"].toArray();
    ASSERT_EQ(std::size_t(wires.size()), data.wires.size());
    for (int i = 0; i < wires.size(); ++i) {
        const KvSchematicWire &w = data.wires[std::size_t(i)];
        const QJsonObject o = wires[i].toObject();
        expectKeys(o, { "effectiveName", "id", "shapeID" });
        EXPECT_EQ(str(o["effectiveName"]), w.effectiveName);
        EXPECT_EQ(str(o["id"]), w.id);
        const QJsonArray ids = o["shapeID"].toArray();
        // The first entry is the wire's own shape and the rest are its solder dots, so a wire with
        // two dots has three ids.
        ASSERT_EQ(std::size_t(ids.size()), 1 + w.dotShapeIds.size());
        EXPECT_EQ(str(ids[0]), w.shapeId);
        // The dots are compared as an unordered set because the writer walks them in set order,
        // which is not fixed.
        std::unordered_set<std::string> dots;
        for (int d = 1; d < ids.size(); ++d)
            dots.insert(str(ids[d]));
        EXPECT_EQ(dots, w.dotShapeIds);
    }
}

// styleNone() must be written as an empty object; any other style must have both "brush" and "pen"
// keys.
inline void expectDrawStyle(const QJsonValue &v, const KvDrawStyle &style)
{
    ASSERT_TRUE(v.isObject());
    const QJsonObject o = v.toObject();
    if (style == styleNone()) {
        EXPECT_TRUE(o.isEmpty());
        return;
    }
    expectKeys(o, { "brush", "pen" });
    // An empty brush color means no brush, and it is written as null.
    if (style.brush.color.empty()) {
        EXPECT_TRUE(o["brush"].isNull());
    } else {
        expectKeys(o["brush"].toObject(), { "color" });
        EXPECT_EQ(str(o["brush"].toObject()["color"]), style.brush.color);
    }
    // A pen width is written only together with a pen color; with no color the whole pen is null.
    if (style.pen.color.empty()) {
        EXPECT_TRUE(o["pen"].isNull());
    } else {
        const QJsonObject pen = o["pen"].toObject();
        expectKeys(pen, { "color", "width" });
        EXPECT_EQ(str(pen["color"]), style.pen.color);
        expectNumber(pen["width"], style.pen.width, "pen width");
    }
}

// The style text against the data's style list.
inline void expectStylesOf(const std::string &json, const KvSchematicData &data)
{
    // The style text is a top-level array with one entry per data.styles element, in the same
    // order.
    const QJsonDocument document = parseStrict(json);
    ASSERT_TRUE(document.isArray());
    const QJsonArray styles = document.array();
    ASSERT_EQ(std::size_t(styles.size()), data.styles.size());
    for (int i = 0; i < styles.size(); ++i) {
        const KvSchematicStyle &s = data.styles[std::size_t(i)];
        const QJsonObject o = styles[i].toObject();
        // Every style entry must have its id and exactly the four state styles, each checked by
        // expectDrawStyle.
        expectKeys(o, { "id", "styleError", "styleNormal", "styleSelectable", "styleSelected" });
        EXPECT_EQ(str(o["id"]), s.id);
        expectDrawStyle(o["styleError"], s.style.error);
        expectDrawStyle(o["styleNormal"], s.style.normal);
        expectDrawStyle(o["styleSelectable"], s.style.selectable);
        expectDrawStyle(o["styleSelected"], s.style.selected);
    }
}

} // namespace kvtest
