#include "ui/components/month_grid.h"

namespace orvane {

MonthGrid::MonthGrid(const QDate& anyDayOfMonth) : m_first(anyDayOfMonth.year(), anyDayOfMonth.month(), 1) {}

bool MonthGrid::isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int MonthGrid::daysInMonth(int year, int month)
{
    switch (month) {
    case 2:
        return isLeapYear(year) ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    default:
        return 31;
    }
}

int MonthGrid::days() const
{
    return daysInMonth(m_first.year(), m_first.month());
}

int MonthGrid::lead() const
{
    return m_first.dayOfWeek() % 7; // Qt counts Monday 1 … Sunday 7
}

int MonthGrid::rows() const
{
    return (days() + lead() + 6) / 7;
}

int MonthGrid::dayAt(int row, int column) const
{
    const int index = row * 7 + column;
    if (index < lead() || index >= lead() + days())
        return 0;
    return index - lead() + 1;
}

MonthGrid MonthGrid::previous() const
{
    return MonthGrid(m_first.addMonths(-1));
}

MonthGrid MonthGrid::next() const
{
    return MonthGrid(m_first.addMonths(1));
}

MonthGrid::DayKind MonthGrid::kindOf(const QDate& day, const QDate& selectedFirst, const QDate& selectedLast,
                                     const QDate& today)
{
    if (day == selectedFirst || day == selectedLast)
        return DayKind::Selected;
    if (day > selectedFirst && day < selectedLast)
        return DayKind::Within;
    if (day == today)
        return DayKind::Today;
    return DayKind::Other;
}

} // namespace orvane
