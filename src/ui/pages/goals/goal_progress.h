#pragma once

#include "ui/pages/goals/goal_analysis.h"
#include "ui/state/async_provider.h"

#include <memory>

namespace orvane {

class ChangeBus;
class Clock;
class DatabaseWorker;
class RefreshThrottle;

// Each active goal's evaluation at the moment of the last load (no timer: it reloads when the goal list writes,
// after a manual log, and when the change bus names one of its tables, at most once every 5 seconds since usage
// events are written every few seconds while tracking).
class GoalProgress final : public AsyncProvider<GoalEvaluations> {
    Q_OBJECT
public:
    static constexpr qint64 kRefreshIntervalMs = 5'000;

    GoalProgress(DatabaseWorker& store, const Clock& clock, GoalEvaluateAll evaluate, QObject* parent = nullptr);
    ~GoalProgress() override;

    // Reloads, throttled, whenever a batch of the bus names one of the tables.
    void followTables(ChangeBus& bus, QSet<QString> tables);

    // Today's minutes of a hand-logged goal: replaces what was logged today (a new record with the goal's
    // target, not achieved, when there is none), then reloads. One job; throws the store's refusal.
    QCoro::Task<> logManualProgress(QString goalId, qint64 minutes);

protected:
    QCoro::Task<GoalEvaluations> build() override;

private:
    DatabaseWorker& m_store;
    const Clock& m_clock;
    GoalEvaluateAll m_evaluate;
    std::unique_ptr<RefreshThrottle> m_busRefresh;
};

} // namespace orvane
