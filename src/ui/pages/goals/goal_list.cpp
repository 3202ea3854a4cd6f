#include "ui/pages/goals/goal_list.h"

#include "store/database_worker.h"

namespace orvane {

GoalList::GoalList(DatabaseWorker& store, QObject* parent) : AsyncProvider(parent), m_store(store) {}

QCoro::Task<QList<Goal>> GoalList::build()
{
    return m_store.call(&SqliteService::getAllGoals, false);
}

QCoro::Task<QString> GoalList::createGoal(Goal goal)
{
    auto insert = [goal](SqliteService& store) { return store.insertGoal(goal); };
    co_return co_await m_store.run(std::move(insert));
}

QCoro::Task<> GoalList::write(std::function<void(SqliteService&)> job)
{
    co_await m_store.run(std::move(job));
}

QCoro::Task<> GoalList::updateGoal(Goal goal)
{
    return write([goal](SqliteService& store) { store.updateGoal(goal); });
}

QCoro::Task<> GoalList::deleteGoal(QString id)
{
    return write([id](SqliteService& store) { store.deleteGoal(id); });
}

QCoro::Task<> GoalList::reorderGoals(QList<Goal> goals)
{
    QStringList ids;
    for (const Goal& goal : goals)
        ids << goal.id.value_or(QString());
    return write([ids](SqliteService& store) { store.reorderGoals(ids); });
}

} // namespace orvane
