#include "store/commands/goal_commands.h"

#include "store/sqlite_service.h"

namespace orvane::commands {

QString CreateGoal::operator()(SqliteService& store) const
{
    return store.goals().insertGoal(goal);
}

void UpdateGoal::operator()(SqliteService& store) const
{
    store.goals().updateGoal(goal);
}

void DeleteGoal::operator()(SqliteService& store) const
{
    store.goals().deleteGoal(id);
}

void ReorderGoals::operator()(SqliteService& store) const
{
    store.goals().reorderGoals(ids);
}

void LogManualProgress::operator()(SqliteService& store) const
{
    if (const std::optional<GoalRecord> record = store.goals().getGoalRecordForDate(goalId, now.date())) {
        store.goals().updateGoalRecord(record->copyWith(minutes));
        return;
    }
    const std::optional<Goal> goal = store.goals().getGoalById(goalId);
    GoalRecord fresh;
    fresh.goalId = goalId;
    fresh.date = now.date().startOfDay();
    fresh.actualMinutes = minutes;
    fresh.targetMinutes = goal ? goal->targetMinutes : 0;
    fresh.isAchieved = false;
    fresh.createdAt = now;
    store.goals().insertGoalRecord(fresh);
}

} // namespace orvane::commands
