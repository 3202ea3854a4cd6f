#pragma once

#include <QColor>
#include <QString>

namespace orvane {

// One member of a breakdown group (an application of a usage type, a task of a category); the inner ring
// of the sunburst chart.
struct ItemBreakdown {
    QString id;
    QString name;
    qint64 totalSeconds = 0;
    QColor color;
};

} // namespace orvane
