#include "ui/pages/goals/goal_progress.h"

#include "core/clock.h"
#include "store/sqlite_service.h"

namespace orvane {

GoalProgress::GoalProgress(SqliteService& store, const Clock& clock, GoalEvaluateAll evaluate, QObject* parent)
    : AsyncProvider(parent), m_store(store), m_clock(clock), m_evaluate(std::move(evaluate))
{
}

QCoro::Task<GoalEvaluations> GoalProgress::build()
{
    co_return m_evaluate(m_clock.now());
}

void GoalProgress::logManualProgress(const QString& goalId, qint64 minutes)
{
    const QDateTime now = m_clock.now();
    if (const std::optional<GoalRecord> record = m_store.getGoalRecordForDate(goalId, now.date())) {
        m_store.updateGoalRecord(record->copyWith(minutes));
    } else {
        const std::optional<Goal> goal = m_store.getGoalById(goalId);
        GoalRecord fresh;
        fresh.goalId = goalId;
        fresh.date = now.date().startOfDay();
        fresh.actualMinutes = minutes;
        fresh.targetMinutes = goal ? goal->targetMinutes : 0;
        fresh.isAchieved = false;
        fresh.createdAt = now;
        m_store.insertGoalRecord(fresh);
    }
    invalidate();
}

} // namespace orvane
