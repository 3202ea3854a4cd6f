#pragma once

#include "ui/components/month_grid.h"

#include <QDateTime>
#include <QFrame>

#include <functional>

class QGridLayout;
class QLabel;
class QPushButton;
class QToolButton;

namespace orvane {

class Clock;

// A compact month picker. It shows the month of `selectedDate` first, pages by month with its two chevron
// buttons or PageUp and PageDown, and reports a tapped day (local midnight) to `onDateSelected`; it never changes its own
// selection: the owner decides and passes the new date back with `setSelectedDate`. On a focused day the arrow keys
// move a day (Left, Right) or a week (Up, Down), into the month before or after at its edges. The keys go to the
// selected day when the calendar is given the focus (its focus proxy), and a day is named in full for screen readers.
//
//     auto* calendar = new MiniCalendar(clock, shownDay, [this](const QDateTime& day) { loadDay(day); });
class MiniCalendar final : public QFrame {
    Q_OBJECT
public:
    using DateSelected = std::function<void(const QDateTime&)>;

    MiniCalendar(const Clock& clock, QDateTime selectedDate, DateSelected onDateSelected, QWidget* parent = nullptr);

    // Moves the selection mark; the month on display stays.
    void setSelectedDate(QDateTime selectedDate);
    // Marks the days from `first` to `last` as chosen (a range): its ends as the selected day, the days between tinted.
    void setSelectedDays(QDate first, QDate last);
    // Only the days from `first` to `last` can be picked (an invalid date leaves that side open); the chevrons and
    // keys stop at the months that hold them.
    void limitTo(QDate first, QDate last);

    QDate currentMonth() const { return m_currentMonth.firstDay(); }
    QToolButton* previousButton() const { return m_previous; }
    QToolButton* nextButton() const { return m_next; }
    QPushButton* dayButton(int day) const; // null when the day is not in the shown month

    static constexpr int kWidth = 280;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusDay(QDate date); // within the limits; shows its month first
    // Shows the month; a day of the month that goes keeps the keys on `keysTo` (a day of the new one) meanwhile.
    void showMonth(const MonthGrid& month, QDate keysTo = {});
    void buildDays();
    void styleDays();
    bool selectable(const QDate& date) const;

    const Clock& m_clock;
    QDate m_selectedFirst;
    QDate m_selectedLast;
    QDate m_first; // the limits; invalid for none
    QDate m_last;
    DateSelected m_onDateSelected;
    MonthGrid m_currentMonth;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
    QLabel* m_title = nullptr;
    QList<QLabel*> m_weekDays;
    QGridLayout* m_days = nullptr;
    QList<QPushButton*> m_dayButtons; // index = day - 1
};

} // namespace orvane
