#include "store/sqlite_service.h"

#include "store/store_daos.h"

// Goals and their daily records.
namespace orvane {

QList<Goal> SqliteService::getAllGoals(bool activeOnly)
{
    return daos().goals.getAllGoals(activeOnly);
}

std::optional<Goal> SqliteService::getGoalById(const QString& id)
{
    return daos().goals.getGoalById(id);
}

QString SqliteService::insertGoal(const Goal& goal)
{
    return daos().goals.insertGoal(goal);
}

int SqliteService::updateGoal(const Goal& goal)
{
    return daos().goals.updateGoal(goal);
}

int SqliteService::deleteGoal(const QString& id)
{
    return daos().goals.deleteGoal(id);
}

void SqliteService::updateGoalSortOrder(const QString& id, qint64 sortOrder)
{
    daos().goals.updateGoalSortOrder(id, sortOrder);
}

void SqliteService::reorderGoals(const QStringList& ids)
{
    daos().goals.reorderGoals(ids);
}

void SqliteService::updateGoalStreak(const QString& id, qint64 currentStreak, qint64 longestStreak, const std::optional<QDateTime>& lastAchievedAt)
{
    daos().goals.updateGoalStreak(id, currentStreak, longestStreak, lastAchievedAt);
}

QString SqliteService::insertGoalRecord(const GoalRecord& record)
{
    return daos().goals.insertGoalRecord(record);
}

int SqliteService::updateGoalRecord(const GoalRecord& record)
{
    return daos().goals.updateGoalRecord(record);
}

std::optional<GoalRecord> SqliteService::getGoalRecordForDate(const QString& goalId, const QDate& day)
{
    return daos().goals.getGoalRecordForDate(goalId, day);
}

QList<GoalRecord> SqliteService::getGoalRecords(const QString& goalId, const QDateTime& since)
{
    return daos().goals.getGoalRecords(goalId, since);
}

} // namespace orvane
