#pragma once

// A test-side painter of diagrams: draws a schematic's listed shapes in
// drawing order, each in the normal variant of the style the given map
// assigns to it, so that a person can look at what a generator made. Texts
// stand as a viewer shows them: at their font size in drawing units, read in
// their orientation, their box placed against the anchor by their two
// alignments. Images are left out. Needs Qt Gui (a Gui suite).

#include "config_toolkit/schematic/KvSchematicContent.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>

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

    // A text ready to draw: its lines laid out in a box of the text's own
    // reading frame, and the map from that frame into the drawing.
    struct TextPlacement
    {
        QString text;
        QFont font;
        int flags = 0;
        QRectF box;
        QTransform toDrawing;
    };

    // Where a text's box lands. The alignments speak of the box as it stands
    // on the page, whichever way the text reads: LEFT puts the box's left
    // edge on the anchor and RIGHT its right edge, TOP its top edge and
    // BOTTOM its bottom edge, CENTER and MIDDLE its middle. The generators
    // rely on that: a name under a pin of the bottom row reads upwards and is
    // CENTER, BOTTOM so that it stands above the pin's inner end, centred on
    // the pin.
    static TextPlacement placeText(const orvo::config_toolkit::schematic::KvShapeText &t)
    {
        using namespace orvo::config_toolkit::schematic;
        // The font size is the em height in drawing units. The lines are laid
        // out at a large pixel size and scaled down to it, so that neither the
        // integer pixel size of a font nor the rounding of a few-pixel font's
        // metrics distorts a small text.
        static constexpr int layoutSize = 256;
        const double em = t.fontSize > 0 ? t.fontSize : 10;
        const double k = em / layoutSize;

        TextPlacement placed;
        placed.text = QString::fromStdString(t.text);
        placed.font.setPixelSize(layoutSize);
        // Lines of a text of several lines line up on the side it is aligned to.
        int lineFlag = Qt::AlignLeft;
        double across = 0;
        if (t.horizontalAlignment == KvHorizontalAlignment::CENTER) {
            lineFlag = Qt::AlignHCenter;
            across = 0.5;
        } else if (t.horizontalAlignment == KvHorizontalAlignment::RIGHT) {
            lineFlag = Qt::AlignRight;
            across = 1;
        }
        double down = 0;
        if (t.verticalAlignment == KvVerticalAlignment::MIDDLE)
            down = 0.5;
        else if (t.verticalAlignment == KvVerticalAlignment::BOTTOM)
            down = 1;
        placed.flags = lineFlag | Qt::AlignVCenter;
        const QSizeF size =
            QFontMetricsF(placed.font).boundingRect(QRectF(), lineFlag, placed.text).size();
        placed.box = QRectF(QPointF(-size.width() / 2, -size.height() / 2), size);

        double angle = 0;
        if (t.orientation == KvTextOrientation::BOTTOM_UP)
            angle = -90;
        else if (t.orientation == KvTextOrientation::TOP_DOWN)
            angle = 90;
        const bool upright = angle != 0;
        const double pageWidth = (upright ? size.height() : size.width()) * k;
        const double pageHeight = (upright ? size.width() : size.height()) * k;
        placed.toDrawing.translate(t.x + pageWidth * (0.5 - across),
                                   t.y + pageHeight * (0.5 - down));
        placed.toDrawing.rotate(angle);
        placed.toDrawing.scale(k, k);
        return placed;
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
            const TextPlacement placed = placeText(static_cast<const KvShapeText &>(shape));
            return placed.toDrawing.mapRect(placed.box);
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
            const TextPlacement placed = placeText(t);
            painter.save();
            painter.setPen(color);
            painter.setFont(placed.font);
            painter.setTransform(placed.toDrawing, true);
            painter.drawText(placed.box, placed.flags, placed.text);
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
