#pragma once

#include <QDate>

namespace orvane {

// One month as the mini calendar lays it out: Sunday-first rows of seven cells, empty cells before the
// first day and after the last. Plain calendar arithmetic, no widgets.
//
//     const MonthGrid march(QDate(2026, 3, 17)); // the month of that day
//     march.dayAt(0, 0); // 1: 1 March 2026 is a Sunday
class MonthGrid final {
public:
    explicit MonthGrid(const QDate& anyDayOfMonth);

    QDate firstDay() const { return m_first; }
    int days() const;  // 28 to 31
    int lead() const;  // empty cells before day 1: Sunday 0 … Saturday 6
    int rows() const;  // ceil((days + lead) / 7)
    int dayAt(int row, int column) const; // 1 … days, or 0 for an empty cell

    MonthGrid previous() const; // the month before, across the year's start
    MonthGrid next() const;

    static bool isLeapYear(int year);
    static int daysInMonth(int year, int month);

    // How a day cell is drawn: the selection wins over today. A selection of several days (a range) draws its ends
    // as selected and the days between as within it.
    enum class DayKind { Selected, Within, Today, Other };
    static DayKind kindOf(const QDate& day, const QDate& selectedFirst, const QDate& selectedLast, const QDate& today);

private:
    QDate m_first;
};

} // namespace orvane
