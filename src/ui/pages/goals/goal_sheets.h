#pragma once

#include "core/records/goal.h"
#include "store/bound_store.h"
#include "ui/pages/goals/goal_analysis.h"
#include "ui/pages/goals/goal_templates.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class QPushButton;

namespace orvane {

class Clock;
class GoalList;
class SevenDayChart;
class DatabaseWorker;

// A goal's detail sheet: badge and title, description, streak, progress ("--" without an evaluation) and
// target, the seven-day chart, "View All", "Edit Goal" and "Delete Goal". Edit and delete write through the
// goal list and close the sheet; a failed write keeps it open and says so. The sheet is bound to the data it
// shows (see bindToData): a clear of it closes the sheet, and its edits are refused.
class GoalDetailSheet final : public QWidget {
    Q_OBJECT
public:
    GoalDetailSheet(DatabaseWorker& store, const Clock& clock, GoalList& goals, Goal goal,
                    std::optional<GoalEvaluation> evaluation, QWidget* parent = nullptr);

    // Opens the sheet over the context's window; "View All" closes it and then opens the 30-day history.
    static QCoro::Task<> show(QWidget* context, DatabaseWorker& store, const Clock& clock, GoalList& goals, Goal goal,
                              std::optional<GoalEvaluation> evaluation);
    static QCoro::Task<> showHistory(QWidget* context, BoundStore store, const Clock& clock, Goal goal);

    QString figureText(int index) const; // 0 streak, 1 progress, 2 target
    SevenDayChart* chart() const { return m_chart; }
    QPushButton* viewAllButton() const { return m_viewAll; }
    QPushButton* editButton() const { return m_edit; }
    QPushButton* deleteButton() const { return m_delete; }

    QCoro::Task<> edit();
    QCoro::Task<> remove();

private:
    BoundStore m_store;
    const Clock& m_clock;
    GoalList& m_goals;
    Goal m_goal;
    QStringList m_figures;
    SevenDayChart* m_chart;
    QPushButton* m_viewAll;
    QPushButton* m_edit;
    QPushButton* m_delete;
};

// The six templates; a tap closes the sheet with the Goal built from the template (QVariant).
class GoalTemplateSheet final : public QWidget {
    Q_OBJECT
public:
    GoalTemplateSheet(DatabaseWorker& store, const Clock& clock, QWidget* parent = nullptr);
    // Bound to the data of the store (see bindToData), which the caller writes the goal with.
    static QCoro::Task<std::optional<Goal>> show(QWidget* context, BoundStore store, const Clock& clock);

    QList<QPushButton*> rows() const { return m_rows; }

private:
    // Closes the sheet with the template's goal, its categories read as a job.
    QCoro::Task<> choose(DatabaseWorker& store, const Clock& clock, GoalTemplate goalTemplate);

    QList<QPushButton*> m_rows;
};

// The delete question of the goals page and the detail sheet, bound to the data of the store the goal is deleted
// with: true only for "Confirm".
QCoro::Task<bool> confirmGoalDelete(QWidget* context, BoundStore store);

} // namespace orvane
