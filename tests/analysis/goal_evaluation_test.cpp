#include "analysis/goal_evaluator.h"
#include "cloud/backend_task_runner.h"
#include "store/sqlite_service.h"
#include "support/store_test.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

using test::localTime;

struct Use {
    const char* key;
    const char* category; // "app", "site", "idle"
    QDateTime start;
    qint64 seconds;
};

struct EvalCase {
    const char* name;
    const char* targetType;
    const char* metricType;
    std::optional<QString> metricKey;
    const char* period;
    qint64 target;
    std::vector<Use> uses;
    QDateTime at;
    qint64 expectedMinutes;
    bool expectedAchieved;
    const char* zone = nullptr;
};

class GoalMeasuring : public test::StoreTest, public ::testing::WithParamInterface<EvalCase> {};

TEST_P(GoalMeasuring, MeasuresTheGoalsWindow)
{
    const EvalCase& c = GetParam();
    std::optional<test::ScopedTimeZone> zone;
    if (c.zone)
        zone.emplace(c.zone);
    store().usageTypes().setAssignment(u"app"_s, u"editor"_s, u"work"_s);
    store().usageTypes().setAssignment(u"app"_s, u"player"_s, u"entertainment"_s);
    for (const Use& use : c.uses) {
        UsageEvent event = test::appEvent(QString::fromLatin1(use.key), use.start, use.seconds);
        event.category = QString::fromLatin1(use.category);
        store().usageEvents().insertEvents({event});
    }
    Goal goal;
    goal.id = u"g1"_s;
    goal.title = u"Goal"_s;
    goal.targetType = QString::fromLatin1(c.targetType);
    goal.metricType = QString::fromLatin1(c.metricType);
    goal.metricKey = c.metricKey;
    goal.period = QString::fromLatin1(c.period);
    goal.targetMinutes = c.target;

    const GoalEvaluation result = test::runTask(GoalEvaluator(worker(), clock()).evaluateGoal(goal, c.at));
    EXPECT_EQ(result.actualMinutes, c.expectedMinutes);
    EXPECT_EQ(result.achieved, c.expectedAchieved);
    EXPECT_EQ(result.progress, c.target >= 1 ? double(c.expectedMinutes) / double(c.target) : 0.0);
}

const QDateTime kNoon = localTime(2026, 3, 10, 12, 0, 0);
const QDateTime kMorning = localTime(2026, 3, 10, 8, 0, 0);

INSTANTIATE_TEST_SUITE_P(Cases, GoalMeasuring, ::testing::Values(
    EvalCase{"HalfMinuteRoundsUp", "increase", "app", u"editor"_s, "daily", 60, {{"editor", "app", kMorning, 3570}},
             kNoon, 60, true},
    EvalCase{"JustBelowRoundsDown", "increase", "app", u"editor"_s, "daily", 60, {{"editor", "app", kMorning, 3569}},
             kNoon, 59, false},
    EvalCase{"DecreaseAtItsTargetIsAchieved", "decrease", "total", std::nullopt, "daily", 30,
             {{"player", "app", kMorning, 1800}}, kNoon, 30, true},
    EvalCase{"DecreaseOneMinuteOverIsNot", "decrease", "total", std::nullopt, "daily", 30,
             {{"player", "app", kMorning, 1860}}, kNoon, 31, false},
    EvalCase{"TotalLeavesIdleOut", "increase", "total", std::nullopt, "daily", 10,
             {{"editor", "app", kMorning, 600}, {"idle", "idle", kMorning.addSecs(600), 3600}}, kNoon, 10, true},
    EvalCase{"TargetZeroHasNoProgress", "increase", "total", std::nullopt, "daily", 0, {}, kNoon, 0, true},
    EvalCase{"CategoryAddsEveryListedType", "increase", "category", u"work,entertainment"_s, "daily", 60,
             {{"editor", "app", kMorning, 1200}, {"player", "app", kMorning.addSecs(1200), 600}}, kNoon, 30, false},
    EvalCase{"BlankAfterCommaMatchesNothing", "increase", "category", u"work, entertainment"_s, "daily", 60,
             {{"editor", "app", kMorning, 1200}, {"player", "app", kMorning.addSecs(1200), 600}}, kNoon, 20, false},
    EvalCase{"AppKeyFallsBackToASite", "increase", "app", u"news.example"_s, "daily", 5,
             {{"news.example", "site", kMorning, 600}}, kNoon, 10, true},
    EvalCase{"YesterdayIsNotToday", "increase", "total", std::nullopt, "daily", 5,
             {{"editor", "app", kMorning.addDays(-1), 600}}, kNoon, 0, false},
    EvalCase{"WeekRunsFromMondayMidnight", "increase", "total", std::nullopt, "weekly", 10,
             {{"editor", "app", localTime(2026, 3, 9, 0, 0, 0), 600}, {"editor", "app", localTime(2026, 3, 8, 23, 0, 0), 600}},
             localTime(2026, 3, 15, 23, 59, 0), 10, true},
    EvalCase{"ClockChangeWeekEndsAtTheNextMondayMidnight", "increase", "total", std::nullopt, "weekly", 100,
             {{"editor", "app", localTime(2026, 3, 29, 23, 0, 0), 600}, {"editor", "app", localTime(2026, 3, 30, 0, 30, 0), 600}},
             localTime(2026, 3, 29, 12, 0, 0), 10, false, "Europe/Berlin"},
    EvalCase{"UnknownMetricMeasuresNothing", "increase", "sleep", u"x"_s, "daily", 5,
             {{"editor", "app", kMorning, 600}}, kNoon, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

class DailyEvaluation : public test::StoreTest {
protected:
    QString addGoal(const QString& title, const QString& metric, qint64 target, std::optional<QString> key = {})
    {
        Goal goal;
        goal.title = title;
        goal.metricType = metric;
        goal.metricKey = std::move(key);
        goal.targetMinutes = target;
        return store().goals().insertGoal(goal);
    }
    void use(const QDate& day, qint64 seconds)
    {
        store().usageEvents().insertEvents({test::appEvent(u"editor"_s, day.startOfDay().addSecs(9 * 3600), seconds)});
    }
    Goal goal(const QString& id) { return *store().goals().getGoalById(id); }
    void runDailyEvaluation(const QDateTime& day, bool onlyUnrecorded = false)
    {
        test::runTask(GoalEvaluator(worker(), clock()).runDailyEvaluation(day, onlyUnrecorded));
    }
};

TEST_F(DailyEvaluation, StreakGrowsWithAchievedDaysAndBreaksOnAMiss)
{
    const QString id = addGoal(u"Focus"_s, u"total"_s, 30);
    const QDate first(2026, 3, 1);
    for (int i = 0; i < 4; ++i) {
        use(first.addDays(i), i < 3 ? 3600 : 60);
        runDailyEvaluation(first.addDays(i).startOfDay().addSecs(10 * 3600));
    }
    const Goal after = goal(id);
    EXPECT_EQ(after.currentStreak, 0);
    EXPECT_EQ(after.longestStreak, 3);
    ASSERT_TRUE(after.lastAchievedAt);
    EXPECT_EQ(after.lastAchievedAt->date(), first.addDays(2));
    const auto record = store().goals().getGoalRecordForDate(id, first.addDays(3));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->actualMinutes, 1);
    EXPECT_FALSE(record->isAchieved);
    EXPECT_EQ(record->date, first.addDays(3).startOfDay());
}

TEST_F(DailyEvaluation, SameDayTwiceKeepsOneRecordAndCountsOnce)
{
    const QString id = addGoal(u"Focus"_s, u"total"_s, 30);
    const QDate day(2026, 3, 9);
    use(day, 3600);
    runDailyEvaluation(day.startOfDay().addSecs(9 * 3600));
    runDailyEvaluation(day.startOfDay().addSecs(11 * 3600));
    EXPECT_EQ(goal(id).currentStreak, 1);
    EXPECT_EQ(goal(id).longestStreak, 1);
    EXPECT_EQ(count(u"goal_records"_s), 1);
}

TEST_F(DailyEvaluation, GoalsAlreadyRecordedAreLeftAloneOthersAreEvaluated)
{
    const QDate day(2026, 3, 9);
    use(day, 3600);
    const QString first = addGoal(u"First"_s, u"total"_s, 30);
    const QString second = addGoal(u"Second"_s, u"total"_s, 30);
    const QString manual = addGoal(u"Reading"_s, u"manual"_s, 20);
    // The first goal was evaluated on another device; the manual goal has the user's own log.
    GoalRecord other;
    other.goalId = first;
    other.date = day.startOfDay();
    other.actualMinutes = 45;
    other.targetMinutes = 30;
    other.isAchieved = true;
    store().goals().insertGoalRecord(other);
    GoalRecord log = other;
    log.goalId = manual;
    log.actualMinutes = 25;
    log.isAchieved = false;
    store().goals().insertGoalRecord(log);

    runDailyEvaluation(day.startOfDay().addSecs(12 * 3600), true);

    EXPECT_EQ(store().goals().getGoalRecordForDate(first, day)->actualMinutes, 45);
    EXPECT_EQ(goal(first).currentStreak, 0);
    EXPECT_EQ(store().goals().getGoalRecordForDate(second, day)->actualMinutes, 60);
    EXPECT_EQ(goal(second).currentStreak, 1);
    const auto manualRecord = store().goals().getGoalRecordForDate(manual, day);
    EXPECT_EQ(manualRecord->actualMinutes, 25);
    EXPECT_TRUE(manualRecord->isAchieved);
    EXPECT_EQ(goal(manual).currentStreak, 1);
}

TEST_F(DailyEvaluation, GoalWithoutIdIsRefused)
{
    Goal goal;
    EXPECT_THROW(test::runTask(GoalEvaluator(worker(), clock()).evaluateGoal(goal, clock().now())),
                 std::invalid_argument);
}

} // namespace
} // namespace orvane
