#include "ui/components/time_column_painter.h"

#include "ui/components/timeline_colors.h"
#include "ui/components/timeline_geometry.h"

#include <QFontMetricsF>
#include <QPainter>

namespace orvane {

void TimeColumnPainter::paint(QPainter& painter, const QSizeF& size) const
{
    QFont font(QStringLiteral("monospace"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(10);
    const QFontMetricsF metrics(font);
    painter.save();
    painter.setFont(font);
    painter.setPen(TimelineColors::ruler(m_dark));
    for (int hour = 0; hour <= 24; ++hour) {
        const QString text = TimelineGeometry::rulerText(hour);
        const double width = metrics.horizontalAdvance(text);
        const double at = TimelineGeometry::hourOffset(hour, m_pixelsPerHour);
        const QPointF topLeft = m_vertical ? QPointF(size.width() - width - 8, at - metrics.height() / 2)
                                           : QPointF(at - width / 2, 8);
        painter.drawText(topLeft + QPointF(0, metrics.ascent()), text);
    }
    painter.restore();
}

} // namespace orvane
