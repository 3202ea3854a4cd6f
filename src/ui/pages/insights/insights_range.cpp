#include "ui/pages/insights/insights_range.h"

#include <algorithm>

namespace orvane::insightsRange {
namespace {

QDate clampedDate(int year, int month, int day)
{
    return QDate(year, month, std::min(day, QDate(year, month, 1).daysInMonth()));
}

} // namespace

DateTimeRange compute(InsightsScope scope, const QDateTime& selected, const QDateTime& now)
{
    const QDate day = selected.date();
    QDate first;
    QDate afterLast;
    switch (scope) {
    case InsightsScope::Day:
        return {day.startOfDay(), day.addDays(1).startOfDay()};
    case InsightsScope::Week:
        first = day.addDays(1 - day.dayOfWeek());
        afterLast = first.addDays(7);
        break;
    case InsightsScope::Month:
        first = QDate(day.year(), day.month(), 1);
        afterLast = first.addMonths(1);
        break;
    case InsightsScope::Year:
        first = QDate(day.year(), 1, 1);
        afterLast = first.addYears(1);
        break;
    }
    const QDateTime start = first.startOfDay();
    const QDateTime end = std::clamp(now, start, afterLast.startOfDay());
    return {start, end};
}

QDateTime step(InsightsScope scope, const QDateTime& selected, int delta, const QDateTime& now)
{
    QDateTime moved;
    const QDate day = selected.date();
    switch (scope) {
    case InsightsScope::Day:
        moved = selected.addDays(delta);
        break;
    case InsightsScope::Week:
        moved = selected.addDays(7 * qint64(delta));
        break;
    case InsightsScope::Month: {
        const QDate firstOfTarget = QDate(day.year(), day.month(), 1).addMonths(delta);
        moved = clampedDate(firstOfTarget.year(), firstOfTarget.month(), day.day()).startOfDay();
        break;
    }
    case InsightsScope::Year:
        moved = clampedDate(day.year() + delta, day.month(), day.day()).startOfDay();
        break;
    }
    return moved > now ? now : moved;
}

TrendKind trendKind(const DateTimeRange& range)
{
    const qint64 days = range.start.date().daysTo(range.lastDate()) + 1;
    if (days <= 1)
        return TrendKind::Hours;
    return days <= 31 ? TrendKind::Days : TrendKind::Months;
}

} // namespace orvane::insightsRange
