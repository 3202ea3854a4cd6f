#pragma once

#include <QColor>
#include <QPixmap>

namespace orvane {

// Icons that only the AI reports page and its share card draw.
enum class ReportIcon { Today, DateRange, CalendarMonth, Document, Clock, Image };

QPixmap renderReportIcon(ReportIcon icon, const QColor& color, int size, qreal devicePixelRatio = 1.0);

} // namespace orvane
