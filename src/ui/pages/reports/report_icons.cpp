#include "ui/pages/reports/report_icons.h"

#include "ui/style/icons.h"

namespace orvane {
namespace {

const char* pathOf(ReportIcon icon)
{
    switch (icon) {
    case ReportIcon::Today:
        return "M19 3h-1V1h-2v2H8V1H6v2H5c-1.11 0-1.99.9-1.99 2L3 19c0 1.1.89 2 2 2h14c1.1 0 2-.9 2-2V5c0-1.1-.9-2-2-2z"
               "m0 16H5V8h14v11zM7 10h5v5H7z";
    case ReportIcon::DateRange:
        return "M9 11H7v2h2v-2zm4 0h-2v2h2v-2zm4 0h-2v2h2v-2zm2-7h-1V2h-2v2H8V2H6v2H5c-1.11 0-1.99.9-1.99 2L3 20c0 "
               "1.1.89 2 2 2h14c1.1 0 2-.9 2-2V6c0-1.1-.9-2-2-2zm0 16H5V9h14v11z";
    case ReportIcon::CalendarMonth:
        return "M19 4h-1V2h-2v2H8V2H6v2H5c-1.11 0-1.99.9-1.99 2L3 20c0 1.1.89 2 2 2h14c1.1 0 2-.9 2-2V6c0-1.1-.9-2-2-2z"
               "m0 16H5V10h14v10zm0-12H5V6h14v2zM9 14H7v-2h2v2zm4 0h-2v-2h2v2zm4 0h-2v-2h2v2zm-8 4H7v-2h2v2zm4 0h-2v-2h2"
               "v2zm4 0h-2v-2h2v2z";
    case ReportIcon::Document:
        return "M14 2H6c-1.1 0-1.99.9-1.99 2L4 20c0 1.1.89 2 1.99 2H18c1.1 0 2-.9 2-2V8l-6-6zm2 16H8v-2h8v2zm0-4H8v-2h8"
               "v2zm-3-5V3.5L18.5 9H13z";
    case ReportIcon::Clock:
        return "M11.99 2C6.47 2 2 6.48 2 12s4.47 10 9.99 10C17.52 22 22 17.52 22 12S17.52 2 11.99 2zM12 20c-4.42 0-8-3.58"
               "-8-8s3.58-8 8-8 8 3.58 8 8-3.58 8-8 8zm.5-13H11v6l5.25 3.15.75-1.23-4.5-2.67z";
    case ReportIcon::Image:
        return "M21 19V5c0-1.1-.9-2-2-2H5c-1.1 0-2 .9-2 2v14c0 1.1.9 2 2 2h14c1.1 0 2-.9 2-2zM8.5 13.5l2.5 3.01L14.5 12"
               "l4.5 6H5l3.5-4.5z";
    }
    return "";
}

} // namespace

QPixmap renderReportIcon(ReportIcon icon, const QColor& color, int size, qreal devicePixelRatio)
{
    return renderIconPath(pathOf(icon), color, size, devicePixelRatio);
}

} // namespace orvane
