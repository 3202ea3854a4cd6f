#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace orvane {

// One member of a breakdown group (an application of a usage type, a task of a category); the inner ring
// of the sunburst chart.
struct ItemBreakdown {
    QString id;
    QString name;
    qint64 totalSeconds = 0;
    QColor color;

    friend bool operator==(const ItemBreakdown&, const ItemBreakdown&) = default;
};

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

    friend bool operator==(const CategoryBreakdown&, const CategoryBreakdown&) = default;
};

} // namespace orvane
