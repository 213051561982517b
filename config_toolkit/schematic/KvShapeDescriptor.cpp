/*
 * Turns the texts collected for one shape element into a concrete KvShape and its style, and
 * records the smallest x and y of the points that count toward the drawing's origin. Each make
 * method reads the descriptor's points and attributes ("width", "height", "start", "sweep",
 * "Text", "Font" and others), calls includePoint on the points it counts, and builds a shape from
 * the id, tooltip, zOrder and tags converted to UTF-8. Free helpers parse font sizes and
 * alignments, place a text's anchor inside its box, and recover the whole ellipse of an arc from
 * the drawn arc's box and angles.
 */
#include "config_toolkit/schematic/KvShapeDescriptor.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <limits>
#include <utility>

namespace orvo::config_toolkit::schematic {

namespace {

std::string descriptorUtf8(const QString &text) { return text.toStdString(); }

// Each colour part is written in base 16 as it is, not limited to two
// digits: 256 gives "100".
QString descriptorColorPart(const QString &part)
{
    // Text that is not a number reads as 0 and gives "00". For example, " 255" gives "ff" and "5"
    // gives "05".
    return QString::number(part.trimmed().toInt(), 16).rightJustified(2, QLatin1Char('0'));
}

// The comparison ignores case, so "true" and "True" both count. Empty or any other text is false.
bool descriptorIsTrue(const QString &text) { return text.toUpper() == QLatin1String("TRUE"); }

double descriptorNormalisedAngle(double angle)
{
    // The inner fmod keeps the sign of the angle, and adding 360 lifts it to a positive value
    // before the outer fmod. For example, -90 gives 270 and 450 gives 90. The result lies in [0,
    // 360).
    return std::fmod(std::fmod(angle, 360.) + 360., 360.);
}

} // namespace

// minX and minY start at the largest double, so the first included point replaces them. A
// descriptor that includes no point leaves the parser's minimum unchanged.
KvShapeDescriptor::KvShapeDescriptor(QString id, QString tooltip, QString kind, double zOrder,
                                     QString component)
    : id(std::move(id)), tooltip(std::move(tooltip)), kind(std::move(kind)), zOrder(zOrder),
      component(std::move(component)), minX(std::numeric_limits<double>::max()),
      minY(std::numeric_limits<double>::max())
{ }

void KvShapeDescriptor::addPoint(const QPointF &point, bool solderDot)
{
    // Solder dots stay in points, so a wire's line runs through them. finishWire later draws a dot
    // for each point in solderDots.
    points.push_back(point);
    if (solderDot)
        solderDots.push_back(point);
}

void KvShapeDescriptor::setAttribute(const QString &key, const QString &value)
{
    // A later value for the same key replaces the earlier one.
    attributes[key] = value;
}

QString KvShapeDescriptor::attribute(const QString &key) const
{
    const auto found = attributes.find(key);
    return found == attributes.end() ? QString() : found->second;
}

void KvShapeDescriptor::setColor(const QString &color)
{
    // Because SkipEmptyParts drops empty parts, "255,,0" has two parts and sets nothing. For
    // example, "255,0,16" gives "0x" followed by "ff", "00" and "10". Fill wins when both marks
    // are set.
    const QStringList parts = color.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (parts.size() == 3) {
        const QString text = QStringLiteral("0x%1%2%3")
                                 .arg(descriptorColorPart(parts[0]), descriptorColorPart(parts[1]),
                                      descriptorColorPart(parts[2]));
        if (inFill)
            setAttribute(QStringLiteral("fillcolor"), text);
        else if (inOutline)
            setAttribute(QStringLiteral("outlinecolor"), text);
    }
    // The marks are cleared even when the colour was not used, so a later SolidBrush needs a new
    // Fill or Outline before it applies.
    inFill = false;
    inOutline = false;
}

QString KvShapeDescriptor::ownerName() const
{
    // The parser stores these names in lower case.
    if (kind == QLatin1String("Instance"))
        return attribute(QStringLiteral("name"));
    if (kind == QLatin1String("Wire"))
        return attribute(QStringLiteral("effectiveName"));
    return QString();
}

void KvShapeDescriptor::includePoint(const QPointF &point)
{
    // Only ever lowers the minimum. A point to the right of or below the current minimum changes
    // nothing.
    minX = std::min(minX, point.x());
    minY = std::min(minY, point.y());
}

KvStyle KvShapeDescriptor::toStyle() const
{
    const QString fill = attribute(QStringLiteral("fillcolor"));
    const QString outline = attribute(QStringLiteral("outlinecolor"));
    const QString weight = attribute(QStringLiteral("weight"));
    // A pen needs both a colour and a weight. A weight that is not a number reads as 0.
    const bool hasPen = !outline.isEmpty() && !weight.isEmpty();
    const KvPen pen = hasPen ? KvPen(descriptorUtf8(outline), weight.toDouble()) : KvPen();
    // Fill with a pen, fill alone (default pen), pen alone (default brush), or no style at all, in
    // that order of preference.
    if (!fill.isEmpty())
        return KvStyle(KvDrawStyle(KvBrush(descriptorUtf8(fill)), pen));
    if (hasPen)
        return KvStyle(KvDrawStyle(KvBrush(), pen));
    return KvStyle(styleNone());
}

// A missing or non-numeric attribute gives 0.
double KvShapeDescriptor::number(const QString &key) const { return attribute(key).toDouble(); }

std::vector<KvPoint> KvShapeDescriptor::pointList() const
{
    std::vector<KvPoint> list;
    list.reserve(points.size());
    for (const QPointF &p : points)
        list.push_back({ p.x(), p.y() });
    return list;
}

std::unique_ptr<KvShape> KvShapeDescriptor::makePolyline()
{
    // Every point counts toward the origin. With no points, no minimum moves and the shape is
    // still made with an empty point list.
    for (const QPointF &p : points)
        includePoint(p);
    return std::make_unique<KvShapePolyline>(descriptorUtf8(id), descriptorUtf8(tooltip), zOrder,
                                             descriptorUtf8(tags), pointList());
}

std::unique_ptr<KvShape> KvShapeDescriptor::makePolygon()
{
    for (const QPointF &p : points)
        includePoint(p);
    return std::make_unique<KvShapePolygon>(descriptorUtf8(id), descriptorUtf8(tooltip), zOrder,
                                            descriptorUtf8(tags), pointList());
}

std::unique_ptr<KvShape> KvShapeDescriptor::makeRectangle()
{
    // Only the top-left corner counts toward the origin. For example, corner (2,3) with width 4
    // and height 1 gives (2,3), (6,3), (6,4), (2,4).
    const QPointF corner = points.at(0);
    const double w = number(QStringLiteral("width"));
    const double h = number(QStringLiteral("height"));
    includePoint(corner);
    const double x = corner.x();
    const double y = corner.y();
    return std::make_unique<KvShapePolygon>(
        descriptorUtf8(id), descriptorUtf8(tooltip), zOrder, descriptorUtf8(tags),
        std::vector<KvPoint> { { x, y }, { x + w, y }, { x + w, y + h }, { x, y + h } });
}

std::unique_ptr<KvShape> KvShapeDescriptor::makeEllipse()
{
    const QPointF corner = points.at(0);
    includePoint(corner);
    // Uses the box form: top-left corner plus width and height.
    return std::make_unique<KvShapeEllipse>(
        descriptorUtf8(id), descriptorUtf8(tooltip), zOrder, descriptorUtf8(tags), corner.x(),
        corner.y(), number(QStringLiteral("width")), number(QStringLiteral("height")));
}

std::unique_ptr<KvShape> KvShapeDescriptor::makeArc()
{
    // The arc's own box does not count for the drawing's origin.
    const QPointF corner = points.at(0);
    // Missing angles read as 0, so the sweep is 0 and arcBoundingBox keeps the given box.
    const double start = number(QStringLiteral("start"));
    const double sweep = number(QStringLiteral("sweep"));
    const QRectF box = arcBoundingBox(corner.x(), corner.y(), number(QStringLiteral("width")),
                                      number(QStringLiteral("height")), start, sweep);
    return std::make_unique<KvShapeArc>(descriptorUtf8(id), descriptorUtf8(tooltip), zOrder,
                                        descriptorUtf8(tags), box.x(), box.y(), box.width(),
                                        box.height(), start, sweep);
}

std::unique_ptr<KvShape> KvShapeDescriptor::makeText()
{
    const QString text = attribute(QStringLiteral("Text"));
    // An empty text or font returns before any point is read. Such an element therefore neither
    // throws nor moves the origin.
    if (text.isEmpty())
        return nullptr;
    const QString font = attribute(QStringLiteral("Font"));
    if (font.isEmpty())
        return nullptr;
    const double fontSize = parseFontSize(font);
    const QString alignment = attribute(QStringLiteral("TextAlignment"));
    const KvHorizontalAlignment horizontal = parseHorizontalAlignment(alignment);
    const KvVerticalAlignment verticalAlignment = parseVerticalAlignment(alignment);
    const bool vertical = descriptorIsTrue(attribute(QStringLiteral("Vertical")));
    QPointF anchor = points.at(0);
    // The origin uses the file's point, not the aligned anchor.
    includePoint(anchor);
    double extent = -1;
    const QString width = attribute(QStringLiteral("width"));
    const QString height = attribute(QStringLiteral("height"));
    // The anchor is aligned only when both width and height are present. Otherwise it stays at the
    // file's point and extent stays -1. For vertical text, extent is the height, because that is
    // its reading direction.
    if (!width.isEmpty() && !height.isEmpty()) {
        const double w = width.toDouble();
        const double h = height.toDouble();
        anchor = alignTextAnchor(anchor, vertical, horizontal, verticalAlignment, h, w);
        extent = vertical ? h : w;
    }
    return std::make_unique<KvShapeText>(
        descriptorUtf8(id), descriptorUtf8(tooltip), zOrder, descriptorUtf8(tags), anchor.x(),
        anchor.y(), descriptorUtf8(text), horizontal, verticalAlignment,
        vertical ? KvTextOrientation::BOTTOM_UP : KvTextOrientation::LEFT_RIGHT, fontSize, extent);
}

double parseFontSize(const QString &font)
{
    // The pattern is not anchored, and the first part that contains it wins. Its last two
    // characters are cut off before conversion. For example, "Arial, 8pt" gives 8 and "Arial,
    // 8.5pt" gives 8.5, but "12 pt" has no match and gives 10.
    if (font.isEmpty())
        return 10;
    static const QRegularExpression points(QStringLiteral("\\d+pt"));
    for (const QString &part : font.split(QLatin1Char(','))) {
        const QString trimmed = part.trimmed();
        if (points.match(trimmed).hasMatch())
            return trimmed.chopped(2).toDouble();
    }
    return 10;
}

KvHorizontalAlignment parseHorizontalAlignment(const QString &text)
{
    // LEFT is tested before RIGHT, so a text containing both gives LEFT. Neither, including empty
    // text, gives CENTER. For example, "TopRight" gives RIGHT.
    const QString upper = text.toUpper();
    if (upper.contains(QLatin1String("LEFT")))
        return KvHorizontalAlignment::LEFT;
    if (upper.contains(QLatin1String("RIGHT")))
        return KvHorizontalAlignment::RIGHT;
    return KvHorizontalAlignment::CENTER;
}

KvVerticalAlignment parseVerticalAlignment(const QString &text)
{
    // BOTTOM is tested before TOP. Neither gives MIDDLE. For example, "TopRight" gives TOP.
    const QString upper = text.toUpper();
    if (upper.contains(QLatin1String("BOTTOM")))
        return KvVerticalAlignment::BOTTOM;
    if (upper.contains(QLatin1String("TOP")))
        return KvVerticalAlignment::TOP;
    return KvVerticalAlignment::MIDDLE;
}

double alignOffset(int alignment, double coordinate, double length)
{
    // Codes 1 and 2 match the CENTER/MIDDLE and RIGHT/BOTTOM values of both alignment enums. Any
    // other code keeps the coordinate. For example, alignOffset(1, 10, 4) is 12.
    if (alignment == 1)
        return coordinate + length * 0.5;
    if (alignment == 2)
        return coordinate + length;
    return coordinate;
}

QPointF alignTextAnchor(const QPointF &anchor, bool vertical, KvHorizontalAlignment horizontal,
                        KvVerticalAlignment verticalAlignment, double height, double width)
{
    if (!vertical) {
        // For horizontal text, x moves along the width and y along the height. For example, anchor
        // (10,20) with CENTER, BOTTOM, width 8 and height 4 gives (14,24).
        double x = anchor.x();
        if (horizontal == KvHorizontalAlignment::CENTER)
            x += width * 0.5;
        else if (horizontal == KvHorizontalAlignment::RIGHT)
            x += width;
        return QPointF(x, alignOffset(int(verticalAlignment), anchor.y(), height));
    }
    // Text read bottom-up: its reading direction runs up the page.
    double y = anchor.y();
    // Going right along the reading direction means going up, so the height is subtracted from y.
    // For example, y 20 with RIGHT and height 6 gives 14. The vertical code moves x across the
    // width.
    if (horizontal == KvHorizontalAlignment::CENTER)
        y -= height * 0.5;
    else if (horizontal == KvHorizontalAlignment::RIGHT)
        y -= height;
    return QPointF(alignOffset(int(verticalAlignment), anchor.x(), width), y);
}

QRectF arcBoundingBox(double x, double y, double width, double height, double start, double sweep)
{
    // The ends are ordered so that the arc runs counter-clockwise from a0 to a1. A negative sweep
    // swaps them.
    const double a0 = sweep > 0 ? start : start + sweep;
    const double a1 = sweep > 0 ? start + sweep : start;
    const double h0 = descriptorNormalisedAngle(a0);
    const double h1 = descriptorNormalisedAngle(a1);
    // acos(-1) is pi.
    const double toRadians = std::acos(-1.) / 180.;
    // The arc's points nearest 0, 90, 180 and 270 degrees give its extreme cosines and sines on
    // the unit circle. across is the arc's width on that circle, and down is minus its height.
    const double c0 = std::cos(nearestArcAngle(h0, h1, 0) * toRadians);
    const double s90 = std::sin(nearestArcAngle(h0, h1, 90) * toRadians);
    const double c180 = std::cos(nearestArcAngle(h0, h1, 180) * toRadians);
    const double s270 = std::sin(nearestArcAngle(h0, h1, 270) * toRadians);
    const double across = c0 - c180;
    const double down = s270 - s90;
    // Ends that meet leave no extent to scale from.
    if (across == 0 || down == 0)
        return QRectF(x, y, width, height);
    // The drawn box is scaled up to the unit circle's size of 2 and shifted to the circle's left
    // and top edges. For example, start 0 and sweep 90 in box (10,20,5,5) give c0 1, s90 1, c180 0
    // and s270 0. That yields the box (5,20,10,10). A whole turn keeps the box.
    const QRectF box(x - (c180 + 1) * width / across, y - (s90 - 1) * height / down,
                     std::abs(2 * width / across), std::abs(2 * height / down));
    // Non-finite or NaN angles or sizes end up here and fall back to the given box.
    if (!std::isfinite(box.x()) || !std::isfinite(box.y()) || !std::isfinite(box.width())
        || !std::isfinite(box.height()))
        return QRectF(x, y, width, height);
    return box;
}

double nearestArcAngle(double from, double to, double direction)
{
    // Each end is moved independently to within 180 of the direction. If the direction lies
    // between them, the arc passes through it. Otherwise the nearer end is returned. For example,
    // from 0 to 90 toward 180 gives 90.
    const double d = wrapAngle(from, direction);
    const double e = wrapAngle(to, direction);
    if (d <= direction && direction <= e)
        return direction;
    return std::abs(e - direction) > std::abs(d - direction) ? from : to;
}

double wrapAngle(double angle, double reference)
{
    // Turn by turn would never end for angles far out (or infinite): those
    // are brought near the reference in one step first.
    if (!std::isfinite(angle) || !std::isfinite(reference))
        return angle;
    if (std::abs(angle - reference) > 720)
        angle = reference + std::fmod(angle - reference, 360.);
    while (angle < reference - 180)
        angle += 360;
    while (angle > reference + 180)
        angle -= 360;
    return angle;
}

} // namespace orvo::config_toolkit::schematic
