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
// move a day (Left, Right) or a week (Up, Down), into the month before or after at its edges.
//
//     auto* calendar = new MiniCalendar(clock, shownDay, [this](const QDateTime& day) { loadDay(day); });
class MiniCalendar final : public QFrame {
    Q_OBJECT
public:
    using DateSelected = std::function<void(const QDateTime&)>;

    MiniCalendar(const Clock& clock, QDateTime selectedDate, DateSelected onDateSelected, QWidget* parent = nullptr);

    // Moves the selection mark; the month on display stays.
    void setSelectedDate(QDateTime selectedDate);

    QDate currentMonth() const { return m_currentMonth.firstDay(); }
    QToolButton* previousButton() const { return m_previous; }
    QToolButton* nextButton() const { return m_next; }
    QPushButton* dayButton(int day) const; // null when the day is not in the shown month

    static constexpr int kWidth = 280;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusDay(const QDate& date); // shows its month first
    void showMonth(const MonthGrid& month);
    void buildDays();
    void styleDays();

    const Clock& m_clock;
    QDateTime m_selectedDate;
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
