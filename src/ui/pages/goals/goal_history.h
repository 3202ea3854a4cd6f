#pragma once

#include <QCoro/QCoroTask>

#include "core/records/goal.h"
#include "core/records/goal_record.h"

#include <QDate>
#include <QWidget>

#include <optional>

class QLabel;
class QStackedWidget;

namespace orvane {

class Clock;
class SegmentedButton;
class DatabaseWorker;

namespace goals {
class MonthCells;
class WeekBars;
} // namespace goals

// The detail sheet's chart of the last seven calendar days: one bar per day scaled to its own record's target,
// green when achieved, else blue at half strength; "No Data" without records or when they cannot be read.
class SevenDayChart final : public QWidget {
    Q_OBJECT
public:
    SevenDayChart(DatabaseWorker& store, const Clock& clock, QString goalId, QWidget* parent = nullptr);

    QCoro::Task<> reload(); // the last seven days' records, read as a job
    bool hasData() const { return !m_records.isEmpty(); }
    // The bar heights in pixels, oldest day first (4 to 50).
    QList<int> barHeights() const;
    QSize sizeHint() const override { return {320, 80}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DatabaseWorker& m_store;
    const Clock& m_clock;
    QString m_goalId;
    QDate m_today;
    QList<GoalRecord> m_records;
};

// The goal's last 30 days: achievement rate, total achieved and longest streak, then a week of bars and a
// month of day cells. A failed read shows its message instead of the figures' views.
class GoalHistoryView final : public QWidget {
    Q_OBJECT
public:
    GoalHistoryView(DatabaseWorker& store, const Clock& clock, Goal goal, QWidget* parent = nullptr);

    enum class State { Loading, Loaded, Failed };
    State state() const { return m_state; }
    const QList<GoalRecord>& records() const { return m_records; }
    QString figureText(int index) const; // 0 rate, 1 total achieved, 2 longest streak
    QString errorText() const;
    SegmentedButton* tabs() const { return m_tabs; }

    QCoro::Task<> load(); // the last 30 days' records, read as a job

private:
    void render();

    DatabaseWorker& m_store;
    const Clock& m_clock;
    Goal m_goal;
    State m_state = State::Loading;
    QList<GoalRecord> m_records;
    QList<QLabel*> m_figures;
    SegmentedButton* m_tabs;
    QStackedWidget* m_stack;
    QLabel* m_error;
    goals::WeekBars* m_week;
    goals::MonthCells* m_month;
};

} // namespace orvane
