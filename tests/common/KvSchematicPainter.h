#pragma once

// A test-side painter of diagrams: draws a schematic's listed shapes in
// drawing order, each in the normal variant of the style the given map
// assigns to it, so that a person can look at what a generator made. Not
// the editor's drawing: texts are placed roughly, images are left out.
// Needs Qt Gui (a Gui suite).

#include "config_toolkit/schematic/KvSchematicContent.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>

#include <cmath>
#include <map>
#include <string>
#include <unordered_map>

namespace kvtest {

class KvSchematicPainter
{
public:
    static constexpr double scale = 4;
    static constexpr int margin = 16;

    KvSchematicPainter(const orvo::config_toolkit::schematic::KvSchematicData &data,
                       const std::unordered_map<std::string, std::string> &shapeStyles)
        : m_data(data)
    {
        std::map<std::string, const orvo::config_toolkit::schematic::KvStyle *> byId;
        for (const auto &style : data.styles)
            byId[style.id] = &style.style;
        for (const auto &entry : shapeStyles) {
            const auto found = byId.find(entry.second);
            if (found != byId.end())
                m_looks[entry.first] = &found->second->normal;
        }
        for (const std::string &id : data.shapeIds)
            m_bounds = m_bounds.united(shapeBounds(*data.shapes.at(id)));
    }

    // The drawing's extent in its own units.
    QRectF bounds() const { return m_bounds; }

    // Where a drawing point lands in the image.
    QPoint pixelAt(double x, double y) const
    {
        return QPoint(int(std::lround((x - m_bounds.left()) * scale)) + margin,
                      int(std::lround((y - m_bounds.top()) * scale)) + margin);
    }

    static QColor background() { return QColor(0xE8, 0xE8, 0xF0); }

    QImage paint() const
    {
        const QSize size(int(std::ceil(m_bounds.width() * scale)) + 2 * margin,
                         int(std::ceil(m_bounds.height() * scale)) + 2 * margin);
        QImage image(size, QImage::Format_ARGB32);
        image.fill(background());
        QPainter painter(&image);
        painter.translate(margin - m_bounds.left() * scale, margin - m_bounds.top() * scale);
        painter.scale(scale, scale);
        for (const std::string &id : m_data.shapeIds)
            paintShape(painter, *m_data.shapes.at(id), look(id));
        return image;
    }

private:
    using DrawStyle = orvo::config_toolkit::schematic::KvDrawStyle;

    const DrawStyle &look(const std::string &id) const
    {
        const auto found = m_looks.find(id);
        return found == m_looks.end() ? orvo::config_toolkit::schematic::styleNone()
                                      : *found->second;
    }

    static bool toColor(const std::string &text, QColor &color)
    {
        if (text.size() != 8 || text.compare(0, 2, "0x") != 0)
            return false;
        bool ok = false;
        const uint rgb = QString::fromStdString(text.substr(2)).toUInt(&ok, 16);
        if (ok)
            color = QColor(QRgb(rgb));
        return ok;
    }

    static void apply(QPainter &painter, const DrawStyle &style)
    {
        QColor color;
        if (toColor(style.pen.color, color))
            painter.setPen(QPen(color, style.pen.width));
        else
            painter.setPen(Qt::NoPen);
        if (toColor(style.brush.color, color))
            painter.setBrush(color);
        else
            painter.setBrush(Qt::NoBrush);
    }

    static QRectF shapeBounds(const orvo::config_toolkit::schematic::KvShape &shape)
    {
        using namespace orvo::config_toolkit::schematic;
        switch (shape.shapeType()) {
        case KvShapeType::ELLIPSE: {
            const auto &e = static_cast<const KvShapeEllipse &>(shape);
            return QRectF(e.x, e.y, e.width, e.height);
        }
        case KvShapeType::ARC: {
            const auto &a = static_cast<const KvShapeArc &>(shape);
            return QRectF(a.x, a.y, a.width, a.height);
        }
        case KvShapeType::POLYGON:
        case KvShapeType::POLYLINE: {
            QPolygonF polygon;
            for (const KvPoint &p : static_cast<const KvShapePolyline &>(shape).points)
                polygon << QPointF(p.x, p.y);
            return polygon.boundingRect();
        }
        case KvShapeType::TEXT: {
            // Room for the text around its anchor, whichever way it reads.
            const auto &t = static_cast<const KvShapeText &>(shape);
            const double reach = (double(t.text.size()) + 1) * (t.fontSize > 0 ? t.fontSize : 10);
            return QRectF(t.x - reach, t.y - reach, 2 * reach, 2 * reach);
        }
        default:
            return QRectF();
        }
    }

    static void paintShape(QPainter &painter, const orvo::config_toolkit::schematic::KvShape &shape,
                           const DrawStyle &style)
    {
        using namespace orvo::config_toolkit::schematic;
        apply(painter, style);
        switch (shape.shapeType()) {
        case KvShapeType::ELLIPSE: {
            const auto &e = static_cast<const KvShapeEllipse &>(shape);
            painter.drawEllipse(QRectF(e.x, e.y, e.width, e.height));
            break;
        }
        case KvShapeType::ARC: {
            const auto &a = static_cast<const KvShapeArc &>(shape);
            painter.drawArc(QRectF(a.x, a.y, a.width, a.height), int(a.startAngle * 16),
                            int(a.spanAngle * 16));
            break;
        }
        case KvShapeType::POLYGON:
        case KvShapeType::POLYLINE: {
            QPolygonF polygon;
            for (const KvPoint &p : static_cast<const KvShapePolyline &>(shape).points)
                polygon << QPointF(p.x, p.y);
            if (shape.shapeType() == KvShapeType::POLYGON)
                painter.drawPolygon(polygon);
            else
                painter.drawPolyline(polygon);
            break;
        }
        case KvShapeType::TEXT: {
            const auto &t = static_cast<const KvShapeText &>(shape);
            QColor color(Qt::black);
            if (!toColor(style.brush.color, color))
                toColor(style.pen.color, color);
            painter.save();
            painter.setPen(color);
            QFont font = painter.font();
            font.setPointSizeF(t.fontSize > 0 ? t.fontSize : 10);
            painter.setFont(font);
            painter.translate(t.x, t.y);
            if (t.orientation == KvTextOrientation::BOTTOM_UP)
                painter.rotate(-90);
            else if (t.orientation == KvTextOrientation::TOP_DOWN)
                painter.rotate(90);
            painter.drawText(QPointF(0, 0), QString::fromStdString(t.text));
            painter.restore();
            break;
        }
        default:
            break;
        }
    }

    const orvo::config_toolkit::schematic::KvSchematicData &m_data;
    std::unordered_map<std::string, const DrawStyle *> m_looks;
    QRectF m_bounds;
};

} // namespace kvtest
