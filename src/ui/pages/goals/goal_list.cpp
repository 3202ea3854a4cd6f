#include "ui/pages/goals/goal_list.h"

#include "store/database_worker.h"

#include <QPointer>

namespace orvane {

GoalList::GoalList(DatabaseWorker& store, QObject* parent) : AsyncProvider(parent), m_store(store) {}

QCoro::Task<QList<Goal>> GoalList::build()
{
    return m_store.call(&SqliteService::getAllGoals, false);
}

QCoro::Task<QString> GoalList::createGoal(Goal goal)
{
    QPointer<GoalList> self(this);
    auto insert = [goal](SqliteService& store) { return store.insertGoal(goal); };
    const QString id = co_await m_store.run(std::move(insert));
    if (self)
        written();
    co_return id;
}

QCoro::Task<> GoalList::write(std::function<void(SqliteService&)> job)
{
    QPointer<GoalList> self(this);
    co_await m_store.run(std::move(job));
    if (self)
        written();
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

void GoalList::written()
{
    invalidate();
    emit goalsWritten();
}

} // namespace orvane
