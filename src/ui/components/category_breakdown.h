#pragma once

#include "ui/components/item_breakdown.h"

#include <QColor>
#include <QList>
#include <QString>

namespace orvane {

// One group of a breakdown (a usage type, a task category, or the idle row) with its members; the outer
// ring of the sunburst chart.
//
//     CategoryBreakdown work{u"work"_s, u"Work"_s, 7200, QColor(0xFF10B981), {{u"editor"_s, u"Editor"_s, 5400, {}}}};
struct CategoryBreakdown {
    QString id;       // a usage-type id, a task category id, or "idle"
    QString label;
    qint64 totalSeconds = 0;
    QColor color;
    QList<ItemBreakdown> items;
    bool isIdle = false;
};

} // namespace orvane
