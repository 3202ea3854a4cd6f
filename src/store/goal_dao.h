#pragma once

#include "core/records/goal.h"
#include "core/records/goal_record.h"

#include <QDate>
#include <QList>

#include <SQLiteCpp/Database.h>

#include <optional>

namespace orvane {

class Clock;

// Usage goals and their daily records (tables goals and goal_records).
class GoalDao final {
public:
    GoalDao(SQLite::Database& db, const Clock& clock);

    static void createTable(SQLite::Database& db);

    QList<Goal> getAllGoals(bool activeOnly = false); // by sort order, then newest
    std::optional<Goal> getGoalById(const QString& id);
    QString insertGoal(const Goal& goal); // under a new id, whatever the goal holds
    int updateGoal(const Goal& goal);     // every column of the goal's row
    int deleteGoal(const QString& id);    // soft; its records stay
    void updateGoalSortOrder(const QString& id, qint64 sortOrder);
    // In one transaction: each goal of the list takes its index as sort_order (all or none).
    void reorderGoals(const QStringList& ids);
    // last_achieved_at changes only when a time is given.
    void updateGoalStreak(const QString& id, qint64 currentStreak, qint64 longestStreak,
                          const std::optional<QDateTime>& lastAchievedAt);

    // Every live category goal that measures fromTypeId measures toTypeId in its place (once, when it already
    // measured both). Returns how many goals changed.
    int moveCategoryGoals(const QString& fromTypeId, const QString& toTypeId);

    QString insertGoalRecord(const GoalRecord& record); // under a new id
    int updateGoalRecord(const GoalRecord& record);
    // A live record dated within the local day [midnight, next midnight).
    std::optional<GoalRecord> getGoalRecordForDate(const QString& goalId, const QDate& day);
    QList<GoalRecord> getGoalRecords(const QString& goalId, const QDateTime& since); // newest first

private:
    SQLite::Database& m_db;
    const Clock& m_clock;
};

} // namespace orvane
