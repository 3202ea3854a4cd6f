#include "ui/components/time_column_painter.h"

#include "ui/components/timeline_colors.h"
#include "ui/components/timeline_geometry.h"
#include "ui/style/typography.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace orvane {

void TimeColumnPainter::paint(QPainter& painter, const QSizeF& size) const
{
    QFont font(QStringLiteral("monospace"));
    font.setStyleHint(QFont::Monospace);
    font = textStyleFont(font, TextStyle::Micro);
    const QFontMetricsF metrics(font);
    painter.save();
    painter.setFont(font);
    painter.setPen(TimelineColors::ruler(m_dark));
    for (int hour = 0; hour <= 24; ++hour) {
        const QRectF place = labelRect(hour, size, metrics);
        painter.drawText(place.topLeft() + QPointF(0, metrics.ascent()), TimelineGeometry::rulerText(hour));
    }
    painter.restore();
}

QRectF TimeColumnPainter::labelRect(int hour, const QSizeF& size, const QFontMetricsF& metrics) const
{
    const double width = metrics.horizontalAdvance(TimelineGeometry::rulerText(hour));
    const double at = TimelineGeometry::hourOffset(hour, m_pixelsPerHour);
    if (m_vertical) {
        const double top = std::clamp(at - metrics.height() / 2, 0.0, std::max(0.0, size.height() - metrics.height()));
        return {size.width() - width - 8, top, width, metrics.height()};
    }
    const double left = std::clamp(at - width / 2, 0.0, std::max(0.0, size.width() - width));
    return {left, 8, width, metrics.height()};
}

} // namespace orvane
