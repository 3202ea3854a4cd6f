#include "goals_fixture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

class GoalProvidersTest : public test::GoalsFixture {};

TEST_F(GoalProvidersTest, ListsLiveGoalsBySortOrderThenNewestAndEvaluatesOnlyActiveOnes)
{
    const QString older = addGoal({.title = u"Older"_s, .sortOrder = 1, .createdDaysAgo = 5});
    addGoal({.title = u"Newer"_s, .sortOrder = 1, .createdDaysAgo = 1});
    const QString paused = addGoal({.title = u"Paused"_s, .sortOrder = 0, .active = false});
    const QString gone = addGoal({.title = u"Gone"_s});
    store().goals().deleteGoal(gone);

    makeProviders();

    EXPECT_EQ(listedTitles(), (QStringList{u"Paused"_s, u"Newer"_s, u"Older"_s}));
    const GoalEvaluations& progress = *providers.progress->state().value();
    EXPECT_EQ(progress.size(), 2);
    EXPECT_FALSE(progress.contains(paused));
    EXPECT_TRUE(progress.contains(older));
}

TEST_F(GoalProvidersTest, NoGoalsGiveEmptyListAndMap)
{
    makeProviders();
    EXPECT_TRUE(providers.list->state().value()->isEmpty());
    EXPECT_TRUE(providers.progress->state().value()->isEmpty());
}

TEST_F(GoalProvidersTest, EveryWriteOfTheListReloadsListAndProgress)
{
    makeProviders();
    const int before = evaluations;

    Goal goal;
    goal.title = u"Read"_s;
    goal.metricType = u"manual"_s;
    goal.id = u"ignored"_s;
    goal.targetMinutes = 30;
    goal.createdAt = clock().now();
    const QString id = test::runTask(providers.list->createGoal(BoundStore(worker(), u"test"_s), goal));
    settle();
    EXPECT_NE(id, u"ignored"_s);
    EXPECT_EQ(listedTitles(), QStringList{u"Read"_s});
    EXPECT_TRUE(providers.progress->state().value()->contains(id)) << "a new goal shows its progress at once";
    EXPECT_EQ(evaluations, before + 1);

    // Raising the target: the progress follows the new definition.
    test::runTask(providers.progress->logManualProgress(id, 30));
    settle();
    EXPECT_TRUE(providers.progress->state().value()->value(id).achieved);
    Goal edited = *store().goals().getGoalById(id);
    edited.targetMinutes = 120;
    test::runTask(providers.list->updateGoal(BoundStore(worker(), u"test"_s), edited));
    settle();
    EXPECT_FALSE(providers.progress->state().value()->value(id).achieved);
    EXPECT_EQ(providers.progress->state().value()->value(id).targetMinutes, 120);

    test::runTask(providers.list->deleteGoal(BoundStore(worker(), u"test"_s), id));
    settle();
    EXPECT_TRUE(providers.list->state().value()->isEmpty());
    EXPECT_FALSE(providers.progress->state().value()->contains(id));
    EXPECT_EQ(count(u"goal_records"_s, u"goal_id = ?"_s, {id}), 1) << "its records stay";
}

TEST_F(GoalProvidersTest, ReorderGivesEveryGoalItsIndexAndAFailedReorderChangesNothing)
{
    const QString a = addGoal({.title = u"A"_s, .sortOrder = 5});
    const QString b = addGoal({.title = u"B"_s, .sortOrder = 7});
    const QString c = addGoal({.title = u"C"_s, .sortOrder = 9});
    makeProviders();

    QList<Goal> order = *providers.list->state().value();
    std::swap(order[0], order[2]); // C, B, A
    test::runTask(providers.list->reorderGoals(order));
    settle();
    EXPECT_EQ(listedTitles(), (QStringList{u"C"_s, u"B"_s, u"A"_s}));
    EXPECT_EQ(value(u"SELECT group_concat(sort_order) FROM (SELECT sort_order FROM goals ORDER BY sort_order)"_s),
              u"0,1,2"_s);

    // A refusal in the middle of a reorder leaves the previous order whole: no mixture of two orders.
    execute(u"CREATE TEMP TRIGGER refuse BEFORE UPDATE OF sort_order ON goals WHEN NEW.id = '%1' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END"_s.arg(b));
    const QList<Goal> abc{*store().goals().getGoalById(a), *store().goals().getGoalById(b), *store().goals().getGoalById(c)};
    EXPECT_THROW(test::runTask(providers.list->reorderGoals(abc)), std::exception);
    EXPECT_EQ(store().goals().getGoalById(a)->sortOrder, 2);
    EXPECT_EQ(store().goals().getGoalById(c)->sortOrder, 0);

    execute(u"DROP TRIGGER refuse"_s);
    test::runTask(providers.list->reorderGoals({}));
    settle();
    EXPECT_EQ(listedTitles(), (QStringList{u"C"_s, u"B"_s, u"A"_s}));
}

TEST_F(GoalProvidersTest, ManualLogReplacesTodaysMinutesAndReloadsOnlyTheProgress)
{
    const QString id = addGoal({.title = u"Read"_s, .metricType = u"manual"_s, .target = 30});
    makeProviders();
    QSignalSpy listChanges(providers.list.get(), &ProviderBase::changed);

    test::runTask(providers.progress->logManualProgress(id, 30));
    test::runTask(providers.progress->logManualProgress(id, 45));
    settle();

    EXPECT_EQ(count(u"goal_records"_s, u"goal_id = ?"_s, {id}), 1);
    const GoalRecord record = *store().goals().getGoalRecordForDate(id, clock().now().date());
    EXPECT_EQ(record.actualMinutes, 45);
    EXPECT_EQ(record.targetMinutes, 30);
    EXPECT_FALSE(record.isAchieved) << "the daily evaluation sets it later";
    EXPECT_EQ(record.date, clock().now().date().startOfDay());
    EXPECT_TRUE(providers.progress->state().value()->value(id).achieved);
    EXPECT_EQ(listChanges.count(), 0);

    test::runTask(providers.progress->logManualProgress(u"no-such-goal"_s, 10));
    EXPECT_EQ(store().goals().getGoalRecordForDate(u"no-such-goal"_s, clock().now().date())->targetMinutes, 0);
}

TEST_F(GoalProvidersTest, BusBatchesReloadTheProvidersOfTheirTables)
{
    addGoal({.title = u"A"_s});
    makeProviders();
    struct Case {
        QStringList tables;
        bool list;
        bool progress;
    };
    const Case cases[] = {
        {{u"goals"_s}, true, true},
        {{u"usage_events"_s}, false, true},
        {{u"task_sessions"_s}, false, true},
        {{u"goal_records"_s}, false, true},
        {{u"tasks"_s}, false, false},
    };
    for (const Case& c : cases) {
        QSignalSpy list(providers.list.get(), &ProviderBase::changed);
        QSignalSpy progress(providers.progress.get(), &ProviderBase::changed);
        publish(c.tables);
        EXPECT_EQ(!list.isEmpty(), c.list) << c.tables.join(u',').toStdString();
        EXPECT_EQ(!progress.isEmpty(), c.progress) << c.tables.join(u',').toStdString();
    }
}

TEST_F(GoalProvidersTest, AFailingLoadIsTheErrorState)
{
    makeProviders();
    execute(u"DROP TABLE goals"_s);
    providers.list->invalidate();
    settle();
    EXPECT_TRUE(providers.list->state().hasError());
}

TEST_F(GoalProvidersTest, WithTheEvaluatorProgressFollowsTrackedTime)
{
    const QString total = addGoal({.title = u"Screen"_s, .targetType = u"decrease"_s, .target = 60});
    providers = makeGoalProviders(worker(), clock(), bus());
    settle();
    EXPECT_TRUE(providers.progress->state().value()->value(total).achieved);

    store().usageEvents().insertEvents({test::appEvent(u"code"_s, clock().now().addSecs(-7200), 90 * 60)});
    publish({u"usage_events"_s});
    const GoalEvaluation e = providers.progress->state().value()->value(total);
    EXPECT_EQ(e.actualMinutes, 90);
    EXPECT_FALSE(e.achieved);
    EXPECT_DOUBLE_EQ(e.progress, 1.5);
}

TEST_F(GoalProvidersTest, AWriteReloadsListAndProgressOnceThroughTheBus)
{
    const QString id = addGoal({.title = u"Read"_s});
    makeProviders();
    int listLoads = 0;
    QObject::connect(providers.list.get(), &ProviderBase::changed,
                     [&] { listLoads += providers.list->state().isLoading(); });
    const int evaluated = evaluations;

    Goal edited = *store().goals().getGoalById(id);
    edited.title = u"Write"_s;
    test::runTask(providers.list->updateGoal(BoundStore(worker(), u"test"_s), edited));
    settle();
    EXPECT_EQ(listedTitles(), QStringList{u"Write"_s});
    EXPECT_EQ(listLoads, 1);
    EXPECT_EQ(evaluations, evaluated + 1);
}
TEST_F(GoalProvidersTest, AManualLogLoadsOnceAndAValueLoggedElsewhereShows)
{
    const QString id = addGoal({.title = u"Read"_s, .metricType = u"manual"_s, .target = 60});
    makeProviders();

    // Each value logged here is shown by one load, at once, and the bus's word of it later loads nothing more.
    for (const qint64 minutes : {20, 35}) {
        const int before = evaluations;
        test::runTask(providers.progress->logManualProgress(id, minutes));
        settleStoreJobs(); // the load ends; the bus has not yet told of the write
        QApplication::processEvents();
        EXPECT_EQ(providers.progress->state().value()->value(id).actualMinutes, minutes);
        publish({});
        EXPECT_EQ(evaluations, before + 1) << minutes;
        EXPECT_EQ(providers.progress->state().value()->value(id).actualMinutes, minutes);
    }

    // A value written by another part of the program reaches the progress through the bus alone, without the
    // wait that usage events have.
    const int before = evaluations;
    auto elsewhere = [id, day = clock().now().date()](SqliteService& s) {
        s.goals().updateGoalRecord(s.goals().getGoalRecordForDate(id, day)->copyWith(50));
    };
    test::runTask(worker().run(std::move(elsewhere)));
    settle();
    EXPECT_EQ(providers.progress->state().value()->value(id).actualMinutes, 50);
    EXPECT_EQ(evaluations, before + 1);
}
} // namespace
} // namespace orvane
