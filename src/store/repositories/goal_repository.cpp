#include "store/repositories/goal_repository.h"

#include "store/store_daos.h"

namespace orvane {

QList<Goal> GoalRepository::getAllGoals(bool activeOnly)
{
    return daos().goals.getAllGoals(activeOnly);
}

std::optional<Goal> GoalRepository::getGoalById(const QString& id)
{
    return daos().goals.getGoalById(id);
}

QString GoalRepository::insertGoal(const Goal& goal)
{
    return daos().goals.insertGoal(goal);
}

int GoalRepository::updateGoal(const Goal& goal)
{
    return daos().goals.updateGoal(goal);
}

int GoalRepository::deleteGoal(const QString& id)
{
    return daos().goals.deleteGoal(id);
}

void GoalRepository::updateGoalSortOrder(const QString& id, qint64 sortOrder)
{
    daos().goals.updateGoalSortOrder(id, sortOrder);
}

void GoalRepository::reorderGoals(const QStringList& ids)
{
    daos().goals.reorderGoals(ids);
}

void GoalRepository::updateGoalStreak(const QString& id, qint64 currentStreak, qint64 longestStreak, const std::optional<QDateTime>& lastAchievedAt)
{
    daos().goals.updateGoalStreak(id, currentStreak, longestStreak, lastAchievedAt);
}

int GoalRepository::moveCategoryGoals(const QString& fromTypeId, const QString& toTypeId)
{
    return daos().goals.moveCategoryGoals(fromTypeId, toTypeId);
}

QString GoalRepository::insertGoalRecord(const GoalRecord& record)
{
    return daos().goals.insertGoalRecord(record);
}

int GoalRepository::updateGoalRecord(const GoalRecord& record)
{
    return daos().goals.updateGoalRecord(record);
}

std::optional<GoalRecord> GoalRepository::getGoalRecordForDate(const QString& goalId, const QDate& day)
{
    return daos().goals.getGoalRecordForDate(goalId, day);
}

QList<GoalRecord> GoalRepository::getGoalRecords(const QString& goalId, const QDateTime& since)
{
    return daos().goals.getGoalRecords(goalId, since);
}

} // namespace orvane
