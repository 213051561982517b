/*
 * Builds the drawable shape kinds and moves them. Each kind adds its own geometry to the shared
 * id, tooltip, z order and tag text; shapeType names the kind, so callers can cast a KvShape to
 * its concrete type, as the wounding filter does for ellipses. move translates the geometry by an
 * offset and leaves size, angles, text and styles alone. setStyle keeps one KvStyle per state
 * name.
 */
#include "config_toolkit/schematic/KvShape.h"

#include <utility>

namespace orvo::config_toolkit::schematic {

KvShape::KvShape(std::string id, std::string tooltip, double zOrder, std::string tags)
    : id(std::move(id)), tooltip(std::move(tooltip)), zOrder(zOrder), tags(std::move(tags))
{ }

KvShape::~KvShape() = default;

void KvShape::setStyle(std::string state, KvStyle style)
{
    // Setting a state that already has a style replaces it.
    styles[std::move(state)] = std::move(style);
}

KvShapeEllipse::KvShapeEllipse(std::string id, std::string tooltip, double zOrder, std::string tags,
                               double x, double y, double width, double height)
    : KvShape(std::move(id), std::move(tooltip), zOrder, std::move(tags)), x(x), y(y), width(width),
      height(height)
{ }

// The circle form turns centre and radius into a bounding box: centre (5, 5) with radius 2 gives x
// 3, y 3, width and height 4.
KvShapeEllipse::KvShapeEllipse(std::string id, std::string tooltip, double zOrder, std::string tags,
                               double x0, double y0, double r)
    : KvShapeEllipse(std::move(id), std::move(tooltip), zOrder, std::move(tags), x0 - r, y0 - r,
                     2 * r, 2 * r)
{ }

void KvShapeEllipse::move(double dx, double dy)
{
    // Only the top-left corner moves; width and height stay, so the ellipse keeps its size.
    x += dx;
    y += dy;
}

KvShapeType KvShapeEllipse::shapeType() const { return KvShapeType::ELLIPSE; }

KvShapeArc::KvShapeArc(std::string id, std::string tooltip, double zOrder, std::string tags,
                       double x, double y, double width, double height, double startAngle,
                       double spanAngle)
    : KvShape(std::move(id), std::move(tooltip), zOrder, std::move(tags)), x(x), y(y), width(width),
      height(height), startAngle(startAngle), spanAngle(spanAngle)
{ }

void KvShapeArc::move(double dx, double dy)
{
    // A translation does not rotate, so the start and span angles stay as they are.
    x += dx;
    y += dy;
}

KvShapeType KvShapeArc::shapeType() const { return KvShapeType::ARC; }

KvShapePolyline::KvShapePolyline(std::string id, std::string tooltip, double zOrder,
                                 std::string tags, std::vector<KvPoint> points)
    : KvShape(std::move(id), std::move(tooltip), zOrder, std::move(tags)), points(std::move(points))
{ }

void KvShapePolyline::move(double dx, double dy)
{
    // Every point is shifted by the same offset, and their order is kept.
    std::vector<KvPoint> moved;
    moved.reserve(points.size());
    for (const KvPoint &p : points)
        moved.push_back({ p.x + dx, p.y + dy });
    points = std::move(moved);
}

KvShapeType KvShapePolyline::shapeType() const { return KvShapeType::POLYLINE; }

// A polygon keeps the polyline's points and move; only the reported type differs.
KvShapePolygon::KvShapePolygon(std::string id, std::string tooltip, double zOrder, std::string tags,
                               std::vector<KvPoint> points)
    : KvShapePolyline(std::move(id), std::move(tooltip), zOrder, std::move(tags), std::move(points))
{ }

KvShapeType KvShapePolygon::shapeType() const { return KvShapeType::POLYGON; }

KvShapeText::KvShapeText(std::string id, std::string tooltip, double zOrder, std::string tags,
                         double x, double y, std::string text,
                         KvHorizontalAlignment horizontalAlignment,
                         KvVerticalAlignment verticalAlignment, KvTextOrientation orientation,
                         double fontSize, double extent)
    : KvShape(std::move(id), std::move(tooltip), zOrder, std::move(tags)), x(x), y(y),
      text(std::move(text)), horizontalAlignment(horizontalAlignment),
      verticalAlignment(verticalAlignment), orientation(orientation), fontSize(fontSize),
      extent(extent)
{ }

void KvShapeText::move(double dx, double dy)
{
    // Only the anchor point moves; alignment, orientation, font size and extent stay, so the text
    // keeps its placement relative to the new anchor.
    x += dx;
    y += dy;
}

KvShapeType KvShapeText::shapeType() const { return KvShapeType::TEXT; }

KvShapeImage::KvShapeImage(std::string id, std::string tooltip, double zOrder, std::string tags,
                           std::string path, double x, double y, double width, double height)
    : KvShape(std::move(id), std::move(tooltip), zOrder, std::move(tags)), path(std::move(path)),
      x(x), y(y), width(width), height(height)
{ }

void KvShapeImage::move(double dx, double dy)
{
    // The image box moves while its path and size stay.
    x += dx;
    y += dy;
}

KvShapeType KvShapeImage::shapeType() const { return KvShapeType::IMAGE; }

} // namespace orvo::config_toolkit::schematic
