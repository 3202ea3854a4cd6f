#include "ui/components/grid_line_painter.h"

#include "ui/components/rounded_block_shape.h"
#include "ui/components/timeline_colors.h"
#include "ui/components/timeline_geometry.h"

#include <QPainter>
#include <QtMath>

namespace orvane {

void GridLinePainter::paint(QPainter& painter, const QSizeF& size) const
{
    // Whole-pixel rectangles of one pixel: the raster engine fills them as spans, where a line (antialiased
    // when the painter is) goes through the stroker. A line down the height goes in bands, like a tall block.
    const QColor color = TimelineColors::withAlpha(TimelineColors::grey500(), 0.05);
    const int width = qCeil(size.width());
    const int height = qCeil(size.height());
    for (int hour = 0; hour <= 24; ++hour) {
        const int at = qFloor(TimelineGeometry::hourOffset(hour, m_pixelsPerHour));
        if (m_vertical)
            painter.fillRect(QRect(0, at, width, 1), color);
        else
            RoundedBlockShape::fillInBands(painter, QRect(at, 0, 1, height), color);
    }
}

} // namespace orvane
