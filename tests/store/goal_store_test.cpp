#include "store/sql.h"
#include "store/sqlite_service.h"
#include "store/store_internals.h"
#include "support/store_test.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

using test::localTime;

class GoalStore : public test::StoreTest {
protected:
    QString addGoal(const QString& title, qint64 sortOrder, const QDateTime& created, bool active = true)
    {
        Goal g;
        g.title = title;
        g.sortOrder = sortOrder;
        g.createdAt = created;
        g.isActive = active;
        return store().goals().insertGoal(g);
    }

    QString addRecord(const QString& goalId, const QDateTime& date, qint64 minutes)
    {
        GoalRecord r;
        r.goalId = goalId;
        r.date = date;
        r.actualMinutes = minutes;
        r.targetMinutes = 60;
        r.createdAt = clock().now();
        return store().goals().insertGoalRecord(r);
    }
};

TEST_F(GoalStore, ListsBySortOrderThenNewestAndFiltersInactive)
{
    const QString older = addGoal("Older", 1, localTime(2026, 3, 1));
    const QString newer = addGoal("Newer", 1, localTime(2026, 3, 5));
    const QString first = addGoal("First", 0, localTime(2026, 2, 1), false);
    QStringList order;
    for (const Goal& g : store().goals().getAllGoals())
        order << *g.id;
    EXPECT_EQ(order, (QStringList{first, newer, older}));
    EXPECT_EQ(store().goals().getAllGoals(true).size(), 2);

    store().goals().updateGoalSortOrder(older, -1);
    EXPECT_EQ(store().goals().getAllGoals().first().id, older);

    EXPECT_EQ(store().goals().deleteGoal(newer), 1);
    EXPECT_FALSE(store().goals().getGoalById(newer));
    EXPECT_EQ(store().goals().getAllGoals().size(), 2);
}

TEST_F(GoalStore, NullTextColumnsReadAsTheirDefaults)
{
    sql::execute(db(),
                 "INSERT INTO goals (id, title, target_type, metric_type, period, created_at) "
                 "VALUES ('g', 'Synced', NULL, NULL, NULL, 0)");
    const Goal synced = *store().goals().getGoalById("g");
    EXPECT_EQ(synced.targetType, "increase");
    EXPECT_EQ(synced.metricType, "category");
    EXPECT_EQ(synced.period, "daily");

    sql::execute(db(), "INSERT INTO goals (id, title, created_at) VALUES ('h', 'Bare', 0)");
    const Goal bare = *store().goals().getGoalById("h");
    EXPECT_TRUE(bare.isActive);
    EXPECT_EQ(bare.targetMinutes, 60);
}

TEST_F(GoalStore, UpdatesWriteTheWholeGoalAndStreaksKeepTheirDate)
{
    const QString id = addGoal("Read", 0, localTime(2026, 3, 1));
    Goal goal = *store().goals().getGoalById(id);
    goal.title = u"Read more"_s;
    goal.targetMinutes = 45;
    EXPECT_EQ(store().goals().updateGoal(goal), 1);
    EXPECT_EQ(store().goals().getGoalById(id)->title, "Read more");
    Goal missing = goal;
    missing.id = u"missing"_s;
    EXPECT_EQ(store().goals().updateGoal(missing), 0);

    const QDateTime achieved = localTime(2026, 3, 9, 21);
    store().goals().updateGoalStreak(id, 3, 5, achieved);
    store().goals().updateGoalStreak(id, 0, 5, std::nullopt);
    const Goal after = *store().goals().getGoalById(id);
    EXPECT_EQ(after.currentStreak, 0);
    EXPECT_EQ(after.longestStreak, 5);
    EXPECT_EQ(after.lastAchievedAt, achieved);
}

TEST_F(GoalStore, RecordsAreFoundByTheirLocalDay)
{
    const QString goal = addGoal("Walk", 0, localTime(2026, 3, 1));
    const QString record = addRecord(goal, localTime(2026, 3, 5), 20);

    EXPECT_EQ(store().goals().getGoalRecordForDate(goal, QDate(2026, 3, 5))->id, record);
    EXPECT_FALSE(store().goals().getGoalRecordForDate(goal, QDate(2026, 3, 4)));
    EXPECT_FALSE(store().goals().getGoalRecordForDate(goal, QDate(2026, 3, 6)));
    // A record stamped late in the day still belongs to it, not to the next one.
    const QString late = addRecord(goal, localTime(2026, 3, 6, 23, 59, 59), 5);
    EXPECT_EQ(store().goals().getGoalRecordForDate(goal, QDate(2026, 3, 6))->id, late);
    EXPECT_FALSE(store().goals().getGoalRecordForDate(goal, QDate(2026, 3, 7)));

    GoalRecord updated = store().goals().getGoalRecordForDate(goal, QDate(2026, 3, 5))->copyWith(50, std::nullopt, true);
    EXPECT_EQ(store().goals().updateGoalRecord(updated), 1);
    EXPECT_TRUE(store().goals().getGoalRecordForDate(goal, QDate(2026, 3, 5))->isAchieved);

    sql::execute(db(), "UPDATE goal_records SET is_achieved = '1' WHERE id = ?", {late});
    EXPECT_TRUE(store().goals().getGoalRecordForDate(goal, QDate(2026, 3, 6))->isAchieved);

    store().goals().deleteGoal(goal);
    const auto history = store().goals().getGoalRecords(goal, localTime(2026, 3, 1));
    ASSERT_EQ(history.size(), 2); // the goal's records outlive it
    EXPECT_EQ(history.first().id, late);
    EXPECT_EQ(store().goals().getGoalRecords(goal, localTime(2026, 3, 6)).size(), 1);
}

} // namespace
} // namespace orvane
