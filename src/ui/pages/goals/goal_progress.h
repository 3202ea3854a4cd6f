#pragma once

#include "ui/pages/goals/goal_analysis.h"
#include "ui/state/async_provider.h"

namespace orvane {

class Clock;
class SqliteService;

// Each active goal's evaluation at the moment of the last load (no timer: it reloads when the sync event bus
// names one of its tables, when the goal list writes, and after a manual log).
class GoalProgress final : public AsyncProvider<GoalEvaluations> {
    Q_OBJECT
public:
    GoalProgress(SqliteService& store, const Clock& clock, GoalEvaluateAll evaluate, QObject* parent = nullptr);

    // Today's minutes of a hand-logged goal: replaces what was logged today (a new record with the goal's
    // target, not achieved, when there is none), then reloads.
    void logManualProgress(const QString& goalId, qint64 minutes);

protected:
    QCoro::Task<GoalEvaluations> build() override;

private:
    SqliteService& m_store;
    const Clock& m_clock;
    GoalEvaluateAll m_evaluate;
};

} // namespace orvane
