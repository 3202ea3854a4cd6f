#pragma once

#include "analysis/goal_evaluation_run.h"

#include <QCoro/QCoroTask>

namespace orvane {

class Clock;
class DatabaseWorker;

// Evaluates goals on the database worker: each call is one job, so that the totals of a window are read once
// for every goal of the run and the records and streaks it writes are one consistent step (GoalEvaluationRun).
class GoalEvaluator final {
public:
    GoalEvaluator(DatabaseWorker& store, const Clock& clock);

    // Throws std::invalid_argument for a goal without id.
    QCoro::Task<GoalEvaluation> evaluateGoal(Goal goal, QDateTime at);
    QCoro::Task<QHash<QString, GoalEvaluation>> evaluateAllGoals(QDateTime at); // failures logged and left out
    // Evaluates the active goals for `day`, writing their records and streaks. With onlyUnrecorded, a goal that
    // already has a record of that day (evaluated before, here or on another device) is left alone, except a
    // manual goal, whose record is the user's own log and is what its evaluation reads.
    QCoro::Task<> runDailyEvaluation(QDateTime day, bool onlyUnrecorded = false);

private:
    DatabaseWorker& m_store;
    const Clock& m_clock;
};

} // namespace orvane
