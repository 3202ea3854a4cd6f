#include "ui/components/grid_line_painter.h"

#include "ui/components/timeline_colors.h"
#include "ui/components/timeline_geometry.h"

#include <QPainter>

namespace orvane {

void GridLinePainter::paint(QPainter& painter, const QSizeF& size) const
{
    painter.save();
    painter.setPen(QPen(TimelineColors::withAlpha(TimelineColors::grey500(), 0.05), 1));
    for (int hour = 0; hour <= 24; ++hour) {
        const double at = TimelineGeometry::hourOffset(hour, m_pixelsPerHour);
        if (m_vertical)
            painter.drawLine(QPointF(0, at), QPointF(size.width(), at));
        else
            painter.drawLine(QPointF(at, 0), QPointF(at, size.height()));
    }
    painter.restore();
}

} // namespace orvane
