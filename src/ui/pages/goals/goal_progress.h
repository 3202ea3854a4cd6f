#pragma once

#include "ui/pages/goals/goal_analysis.h"
#include "ui/state/async_provider.h"

#include <memory>

namespace orvane {

class ChangeBus;
class Clock;
class DatabaseWorker;
class RefreshThrottle;

// Each active goal's evaluation at the moment of the last load. No timer: it reloads when the change bus names
// one of its tables (the goals and their records at once; usage and sessions, which tracking writes every few
// seconds, at most once every 5 seconds). A batch whose every change was published before the last load began
// is already shown and loads nothing, so a manual log, which loads as soon as it is written, loads once.
class GoalProgress final : public AsyncProvider<GoalEvaluations> {
    Q_OBJECT
public:
    static constexpr qint64 kRefreshIntervalMs = 5'000;

    GoalProgress(DatabaseWorker& store, const Clock& clock, GoalEvaluateAll evaluate, QObject* parent = nullptr);
    ~GoalProgress() override;

    // Follows the bus: a batch naming one of `tables` reloads at once, one naming only `throttled` ones at most
    // once per interval.
    void followTables(ChangeBus& bus, QSet<QString> tables, QSet<QString> throttled);

    // Today's minutes of a hand-logged goal: replaces what was logged today (a new record with the goal's
    // target, not achieved, when there is none), then loads. One job; throws the store's refusal.
    QCoro::Task<> logManualProgress(QString goalId, qint64 minutes);

protected:
    QCoro::Task<GoalEvaluations> build() override;

private:
    DatabaseWorker& m_store;
    const Clock& m_clock;
    GoalEvaluateAll m_evaluate;
    std::unique_ptr<RefreshThrottle> m_busRefresh;
    quint64 m_changesPublished = 0; // of the followed tables, as the bus told them one by one
    quint64 m_changesLoaded = 0;    // of those, how many had been published when the last load began
};

} // namespace orvane
