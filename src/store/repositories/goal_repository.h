#pragma once

#include "core/records/goal.h"
#include "core/records/goal_record.h"
#include "store/repositories/store_repository.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane {

// Goals and their daily records.
class GoalRepository final : public StoreRepository {
public:
    using StoreRepository::StoreRepository;

    QList<Goal> getAllGoals(bool activeOnly = false);
    std::optional<Goal> getGoalById(const QString& id);
    QString insertGoal(const Goal& goal);
    int updateGoal(const Goal& goal);
    int deleteGoal(const QString& id);
    void updateGoalSortOrder(const QString& id, qint64 sortOrder);
    void reorderGoals(const QStringList& ids); // index as sort_order, one transaction
    void updateGoalStreak(const QString& id, qint64 currentStreak, qint64 longestStreak,
                          const std::optional<QDateTime>& lastAchievedAt);
    // The goals that measure a type measure the target instead (when its events move there before a deletion).
    int moveCategoryGoals(const QString& fromTypeId, const QString& toTypeId);
    QString insertGoalRecord(const GoalRecord& record);
    int updateGoalRecord(const GoalRecord& record);
    std::optional<GoalRecord> getGoalRecordForDate(const QString& goalId, const QDate& day);
    QList<GoalRecord> getGoalRecords(const QString& goalId, const QDateTime& since);
};

} // namespace orvane
