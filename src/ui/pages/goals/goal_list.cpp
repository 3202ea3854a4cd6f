#include "ui/pages/goals/goal_list.h"

#include "store/commands/goal_commands.h"
#include "store/database_worker.h"
#include "store/queries/goals_query.h"

namespace orvane {

GoalList::GoalList(DatabaseWorker& store, QObject* parent) : AsyncProvider(parent), m_store(store) {}

QCoro::Task<QList<Goal>> GoalList::build()
{
    co_return (co_await m_store.run(GoalsListQuestion{})).goals;
}

QCoro::Task<QString> GoalList::createGoal(BoundStore store, Goal goal)
{
    return store.run(commands::CreateGoal{std::move(goal)});
}

QCoro::Task<> GoalList::updateGoal(BoundStore store, Goal goal)
{
    return store.run(commands::UpdateGoal{std::move(goal)});
}

QCoro::Task<> GoalList::deleteGoal(BoundStore store, QString id)
{
    return store.run(commands::DeleteGoal{std::move(id)});
}

QCoro::Task<> GoalList::reorderGoals(QList<Goal> goals)
{
    QStringList ids;
    for (const Goal& goal : goals)
        ids << goal.id.value_or(QString());
    return m_store.run(commands::ReorderGoals{ids});
}

} // namespace orvane
