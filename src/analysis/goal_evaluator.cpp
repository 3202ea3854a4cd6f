#include "analysis/goal_evaluator.h"

#include "core/clock.h"
#include "store/database_worker.h"

namespace orvane {

GoalEvaluator::GoalEvaluator(DatabaseWorker& store, const Clock& clock) : m_store(store), m_clock(clock) {}

QCoro::Task<GoalEvaluation> GoalEvaluator::evaluateGoal(Goal goal, QDateTime at)
{
    auto job = [goal, at, now = m_clock.now()](SqliteService& store) {
        return GoalEvaluationRun(store, now).evaluateGoal(goal, at);
    };
    co_return co_await m_store.run(std::move(job));
}

QCoro::Task<QHash<QString, GoalEvaluation>> GoalEvaluator::evaluateAllGoals(QDateTime at)
{
    auto job = [at, now = m_clock.now()](SqliteService& store) {
        return GoalEvaluationRun(store, now).evaluateAllGoals(at);
    };
    co_return co_await m_store.run(std::move(job));
}

QCoro::Task<> GoalEvaluator::runDailyEvaluation(QDateTime day, bool onlyUnrecorded)
{
    auto job = [day, onlyUnrecorded, now = m_clock.now()](SqliteService& store) {
        GoalEvaluationRun(store, now).runDailyEvaluation(day, onlyUnrecorded);
    };
    co_await m_store.run(std::move(job));
}

} // namespace orvane
