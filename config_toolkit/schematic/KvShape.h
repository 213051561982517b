#pragma once

#include "config_toolkit/schematic/KvSchematicStyle.h"

#include <boost/noncopyable.hpp>

#include <string>
#include <unordered_map>
#include <vector>

namespace orvo::config_toolkit::schematic {

// Type code of a concrete shape; the JSON writer picks the geometry by it.
enum class KvShapeType : int {
    ELLIPSE = 0,
    ARC = 1,
    POLYGON = 2,
    POLYLINE = 3,
    TEXT = 4,
    IMAGE = 5
};

// Text codes. The underlying type is fixed so that any int a builder stores
// is a valid value; the writer turns an unknown code into "".
enum class KvHorizontalAlignment : int { LEFT = 0, CENTER = 1, RIGHT = 2 };
enum class KvVerticalAlignment : int { TOP = 0, MIDDLE = 1, BOTTOM = 2 };
enum class KvTextOrientation : int { LEFT_RIGHT = 0, TOP_DOWN = 1, BOTTOM_UP = 2 };

struct KvPoint
{
    double x = 0;
    double y = 0;
};

// A drawing primitive of a schematic. Shapes are shared between a generator's
// content and the data made for each request, and never copied.
class KvShape : private boost::noncopyable
{
public:
    KvShape(std::string id, std::string tooltip, double zOrder, std::string tags);
    virtual ~KvShape();

    virtual void move(double dx, double dy) = 0;
    virtual KvShapeType shapeType() const = 0;

    // Replaces whatever style the state had.
    void setStyle(std::string state, KvStyle style);

    std::string id;
    std::string tooltip;
    double zOrder;
    std::string tags;
    std::unordered_map<std::string, KvStyle> styles;
};

class KvShapeEllipse : public KvShape
{
public:
    // Box form: top-left corner and size.
    KvShapeEllipse(std::string id, std::string tooltip, double zOrder, std::string tags, double x,
                   double y, double width, double height);
    // Circle form: centre and radius.
    KvShapeEllipse(std::string id, std::string tooltip, double zOrder, std::string tags, double x0,
                   double y0, double r);

    void move(double dx, double dy) override;
    KvShapeType shapeType() const override;

    double x;
    double y;
    double width;
    double height;
};

class KvShapeArc : public KvShape
{
public:
    KvShapeArc(std::string id, std::string tooltip, double zOrder, std::string tags, double x,
               double y, double width, double height, double startAngle, double spanAngle);

    void move(double dx, double dy) override;
    KvShapeType shapeType() const override;

    double x;
    double y;
    double width;
    double height;
    double startAngle;
    double spanAngle;
};

class KvShapePolyline : public KvShape
{
public:
    KvShapePolyline(std::string id, std::string tooltip, double zOrder, std::string tags,
                    std::vector<KvPoint> points);

    void move(double dx, double dy) override;
    KvShapeType shapeType() const override;

    std::vector<KvPoint> points;
};

// The same points as a polyline, closed.
class KvShapePolygon : public KvShapePolyline
{
public:
    KvShapePolygon(std::string id, std::string tooltip, double zOrder, std::string tags,
                   std::vector<KvPoint> points);

    KvShapeType shapeType() const override;
};

class KvShapeText : public KvShape
{
public:
    KvShapeText(std::string id, std::string tooltip, double zOrder, std::string tags, double x,
                double y, std::string text, KvHorizontalAlignment horizontalAlignment,
                KvVerticalAlignment verticalAlignment, KvTextOrientation orientation,
                double fontSize, double extent = -1);

    void move(double dx, double dy) override;
    KvShapeType shapeType() const override;

    double x;
    double y;
    std::string text;
    KvHorizontalAlignment horizontalAlignment;
    KvVerticalAlignment verticalAlignment;
    KvTextOrientation orientation;
    double fontSize;
    // Length of the text's box along the reading direction, -1 without a box.
    double extent;
};

class KvShapeImage : public KvShape
{
public:
    KvShapeImage(std::string id, std::string tooltip, double zOrder, std::string tags,
                 std::string path, double x, double y, double width, double height);

    void move(double dx, double dy) override;
    KvShapeType shapeType() const override;

    std::string path;
    double x;
    double y;
    double width;
    double height;
};

} // namespace orvo::config_toolkit::schematic
