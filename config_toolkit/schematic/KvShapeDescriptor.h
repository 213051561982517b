#pragma once

#include "config_toolkit/schematic/KvSchematicStyle.h"
#include "config_toolkit/schematic/KvShape.h"

#include <QHash> // std::hash<QString>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <memory>
#include <unordered_map>
#include <vector>

namespace orvo::config_toolkit::schematic {

// What a shape file says about one shape element, collected from its start
// tag to its end tag: identity, points and property values as texts. At the
// end tag the reader hands it to the factory of its kind and asks it for the
// look the file gives the shape.
class KvShapeDescriptor
{
public:
    KvShapeDescriptor(QString id, QString tooltip, QString kind, double zOrder, QString component);

    // A solder dot is also an ordinary point of the shape.
    void addPoint(const QPointF &point, bool solderDot);

    void setAttribute(const QString &key, const QString &value);
    // Empty when the key was never set.
    QString attribute(const QString &key) const;

    // A "red,green,blue" text from a SolidBrush: stored as the fill colour
    // after a Fill element, else as the outline colour after an Outline
    // element; either way both marks are cleared.
    void setColor(const QString &color);

    // The name the shapes inside this element are made with: an Instance's
    // or a Wire's lower-case name, nothing for other kinds.
    QString ownerName() const;

    // Lowers minX and minY to the point.
    void includePoint(const QPointF &point);

    // The same draw style in all four variants.
    KvStyle toStyle() const;

    // Each returns an empty pointer when nothing is made. Those that need a
    // first point throw std::out_of_range without one.
    std::unique_ptr<KvShape> makePolyline();
    std::unique_ptr<KvShape> makePolygon();
    std::unique_ptr<KvShape> makeRectangle();
    std::unique_ptr<KvShape> makeEllipse();
    std::unique_ptr<KvShape> makeArc();
    std::unique_ptr<KvShape> makeText();

    QString id;
    QString tooltip;
    QString kind;
    double zOrder;
    QString component;
    QString tags;
    std::vector<QPointF> points;
    std::vector<QPointF> solderDots;
    std::unordered_map<QString, QString> attributes;
    double minX;
    double minY;
    bool inOutline = false;
    bool inFill = false;

private:
    double number(const QString &key) const;
    std::vector<KvPoint> pointList() const;
};

// The size of "8pt" in a font text such as "Arial, 8pt"; 10 without one.
double parseFontSize(const QString &font);
KvHorizontalAlignment parseHorizontalAlignment(const QString &text);
KvVerticalAlignment parseVerticalAlignment(const QString &text);

// The anchor of a text whose box, given by its top-left point and size, is
// aligned as the file says.
QPointF alignTextAnchor(const QPointF &anchor, bool vertical, KvHorizontalAlignment horizontal,
                        KvVerticalAlignment verticalAlignment, double height, double width);
// c for code 0, its middle for 1, its end for 2.
double alignOffset(int alignment, double coordinate, double length);

// The box of the whole ellipse an arc belongs to, from the box of the drawn
// arc and its angles (degrees, counter-clockwise, y downwards). An arc whose
// ends meet (sweep 0 or whole turns) has no such ellipse: it keeps the box
// it was given.
QRectF arcBoundingBox(double x, double y, double width, double height, double start, double sweep);
// The angle of the arc from..to that lies nearest to the direction.
double nearestArcAngle(double from, double to, double direction);
// The angle moved by whole turns into [reference - 180, reference + 180].
double wrapAngle(double angle, double reference);

} // namespace orvo::config_toolkit::schematic
