#include "ui/components/track_block_painter.h"

#include "ui/components/timeline_colors.h"
#include "ui/components/timeline_geometry.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace orvane {

bool TrackBlockPainter::shouldRepaint(const TrackBlockPainter& old) const
{
    return old.m_pixelsPerHour != m_pixelsPerHour || old.m_vertical != m_vertical || old.m_dark != m_dark ||
           !old.m_blocks.isSharedWith(m_blocks);
}

QFont TrackBlockPainter::labelFont()
{
    QFont font;
    font.setPixelSize(10);
    font.setWeight(QFont::Bold);
    return font;
}

std::optional<TextLines> TrackBlockPainter::labelFor(const TimeBlock& block, const QRectF& rect, bool vertical)
{
    const double extent = vertical ? rect.height() : rect.width();
    if (!TimelineGeometry::hasLabelRoom(extent))
        return std::nullopt;
    return TextLines::layout(TimelineGeometry::labelText(block), labelFont(), rect.width() - 4,
                             TimelineGeometry::maxLabelLines(vertical, rect.height()), rect.height() - 2, u".."_s);
}

void TrackBlockPainter::paint(QPainter& painter, const QSizeF& size, const QRectF& exposed) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = TimelineGeometry::kBlockRadius;
    for (const TimeBlock& block : m_blocks) {
        const QRectF rect = TimelineGeometry::blockRect(block, m_pixelsPerHour, m_vertical, size);
        if (!exposed.isEmpty() && !exposed.intersects(rect.adjusted(-2, -2, 2, 2)))
            continue;
        QPainterPath outline;
        outline.addRoundedRect(rect, radius, radius);
        if (block.isPlaceholder) {
            painter.fillPath(outline, TimelineColors::placeholderFill(m_dark));
            drawDashedRRect(painter, outline);
        } else {
            painter.fillPath(outline, TimelineColors::withAlpha(block.color, block.isHighlighted ? 1.0 : 0.8));
            if (block.isHighlighted)
                painter.strokePath(outline, QPen(QColor(255, 255, 0), 3));
            else
                painter.strokePath(outline, QPen(TimelineColors::withAlpha(Qt::white, 0.2), 0.5));
        }
        drawLabel(painter, block, rect);
    }
    painter.restore();
}

void TrackBlockPainter::drawDashedRRect(QPainter& painter, const QPainterPath& outline) const
{
    // 4 pixels drawn, 3 left out, following the rounded outline; the pattern counts in pen widths.
    constexpr double width = 1.5;
    QPen pen(TimelineColors::placeholderOutline(m_dark), width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setDashPattern({4 / width, 3 / width});
    painter.strokePath(outline, pen);
}

void TrackBlockPainter::drawLabel(QPainter& painter, const TimeBlock& block, const QRectF& rect) const
{
    const std::optional<TextLines> label = labelFor(block, rect, m_vertical);
    if (!label)
        return;
    const QFont font = labelFont();
    const QFontMetricsF metrics(font);
    const QPointF origin(rect.left() + (rect.width() - label->width) / 2,
                         rect.top() + (rect.height() - label->height) / 2 + metrics.ascent());
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.setFont(font);
    auto drawLines = [&](const QPointF& at) {
        for (int i = 0; i < label->lines.size(); ++i)
            painter.drawText(at + QPointF(0, i * metrics.height()), label->lines[i]);
    };
    if (block.isPlaceholder) {
        painter.setPen(TimelineColors::placeholderLabel(m_dark));
    } else {
        painter.setPen(QColor(0, 0, 0, 0x42));
        drawLines(origin + QPointF(0, 1));
        painter.setPen(Qt::white);
    }
    drawLines(origin);
    painter.restore();
}

} // namespace orvane
