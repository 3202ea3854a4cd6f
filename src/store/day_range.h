#pragma once

#include <QDate>
#include <QDateTime>

namespace orvane {

// One local calendar day as [local midnight, next local midnight) in milliseconds; 23 or 25 hours long on the
// days the clock changes.
struct DayRange {
    qint64 start = 0;
    qint64 end = 0;

    static DayRange of(const QDate& day)
    {
        return {day.startOfDay().toMSecsSinceEpoch(), day.addDays(1).startOfDay().toMSecsSinceEpoch()};
    }
};

} // namespace orvane
