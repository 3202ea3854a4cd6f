#include "ui/pages/goals/goal_list.h"

#include "store/sqlite_service.h"

namespace orvane {

GoalList::GoalList(SqliteService& store, QObject* parent) : AsyncProvider(parent), m_store(store) {}

QCoro::Task<QList<Goal>> GoalList::build()
{
    co_return m_store.getAllGoals();
}

QString GoalList::createGoal(const Goal& goal)
{
    const QString id = m_store.insertGoal(goal);
    written();
    return id;
}

void GoalList::updateGoal(const Goal& goal)
{
    m_store.updateGoal(goal);
    written();
}

void GoalList::deleteGoal(const QString& id)
{
    m_store.deleteGoal(id);
    written();
}

void GoalList::reorderGoals(const QList<Goal>& goals)
{
    QStringList ids;
    for (const Goal& goal : goals)
        ids << goal.id.value_or(QString());
    m_store.reorderGoals(ids);
    written();
}

void GoalList::written()
{
    invalidate();
    emit goalsWritten();
}

} // namespace orvane
