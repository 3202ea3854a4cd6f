#include "analysis/activity_block_generator.h"
#include "analysis/ai_categorizer.h"
#include "analysis/ai_proxy_client.h"
#include "analysis/analysis_backend_test.h"
#include "analysis/notification_service.h"
#include "app/background_tick.h"
#include "background_fakes.h"
#include "cloud/ai/ai_proxy_function.h"
#include "core/change_bus.h"
#include "support/fake_system_notifier.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

using test::localTime;
using test::runTask;

class BackgroundTickTest : public test::AnalysisBackendTest {
protected:
    void SetUp() override
    {
        AnalysisBackendTest::SetUp();
        worker().setCurrentDeviceId(kDeviceId);
        notifications = std::make_unique<NotificationService>(worker(), clock(), &desktop);
        notifications->init();
        ai = std::make_unique<DeepSeekService>(std::make_unique<AiProxyFunction>(client->functions()));
        categorizer = std::make_unique<AiCategorizer>(worker(), *ai, clock());
        blocks = std::make_unique<ActivityBlockGenerator>(worker(), clock(),
                                                          [this] { return client->currentUserId(); });
        sync = std::make_unique<test::FakeSync>(calls, worker(), *server, [this] { return client->currentUserId(); });
        sync->today = u"2026-03-10"_s;
        tick = std::make_unique<BackgroundTick>(BackgroundTickDependencies{
            worker(), clock(), *client, *notifications, *categorizer, *blocks,
            [this] { return sync.get(); }, [this] { return withConfig ? &config : nullptr; },
            [this] { return &security; }, [this] { return &analytics; },
            [this] { calls << u"devices.unforced"_s; }, [this] { calls << u"profile.refresh"_s; }, {}});
    }
    void TearDown() override
    {
        tick.reset();
        AnalysisBackendTest::TearDown();
    }
    void runTickAt(int hour, int minute, int day = 10)
    {
        clock().setNow(localTime(2026, 3, day, hour, minute).toMSecsSinceEpoch());
        runTask(tick->run());
    }
    void useToday(const QString& key, int hour, qint64 seconds, const QString& title = u"work notes"_s)
    {
        UsageEvent event = test::appEvent(key, localTime(2026, 3, 10, hour, 0, 0), seconds);
        event.title = title;
        store().usageEvents().insertEvents({event});
    }
    QString addGoal(const QString& title)
    {
        Goal goal;
        goal.title = title;
        goal.metricType = u"total"_s;
        goal.targetMinutes = 30;
        return store().goals().insertGoal(goal);
    }

    test::CallLog calls;
    test::FakeSystemNotifier desktop;
    test::FakeRemoteConfig config{calls};
    test::FakeSecurityCheck security{calls};
    test::FakeAnalytics analytics{calls};
    bool withConfig = true;
    std::unique_ptr<NotificationService> notifications;
    std::unique_ptr<DeepSeekService> ai;
    std::unique_ptr<AiCategorizer> categorizer;
    std::unique_ptr<ActivityBlockGenerator> blocks;
    std::unique_ptr<test::FakeSync> sync;
    std::unique_ptr<BackgroundTick> tick;
};

TEST_F(BackgroundTickTest, SignedInTickKeepsTheDayCurrentInOrder)
{
    signIn();
    useToday(u"editor"_s, 8, 40 * 60);

    runTickAt(12, 0);

    EXPECT_EQ(calls, (QStringList{u"config.refresh"_s, u"sync.upload:activity_blocks"_s,
                                  u"sync.download:activity_blocks"_s, u"sync.download:ai_reports"_s,
                                  u"devices.unforced"_s, u"security.check"_s, u"profile.refresh"_s,
                                  u"analytics.sync_completed:12"_s}));
    // Categorised, then built into blocks with the new category, then enriched by the cloud.
    EXPECT_EQ(store().usageTypes().getAppCategoryMappings().value(u"app:editor"_s), u"work"_s);
    const auto today = store().activityBlocks().getBlocksForDate(u"2026-03-10"_s);
    ASSERT_EQ(today.size(), 1);
    EXPECT_EQ(today[0].usageTypeId, u"work"_s);
    EXPECT_TRUE(today[0].isAiEnriched);
    EXPECT_EQ(today[0].label, u"Focused Work"_s);
    EXPECT_EQ(store().settings().getString(u"tz_offset_minutes"_s),
              QString::number(clock().now().offsetFromUtc() / 60));
    EXPECT_EQ(server->rows(u"ai_reports"_s).size(), 1);
    EXPECT_EQ(logLines(u"Cloud AI enrichment completed"_s).size(), 1);

    // The next tick: nothing left to enrich, the day's report is done, the offset unchanged.
    calls.clear();
    store().settings().setString(u"tz_offset_minutes"_s, u"x"_s);
    runTickAt(12, 5);
    EXPECT_FALSE(calls.contains(u"sync.upload:activity_blocks"_s));
    EXPECT_FALSE(calls.contains(u"sync.download:ai_reports"_s));
    EXPECT_EQ(store().settings().getString(u"tz_offset_minutes"_s), u"x"_s);
}

TEST_F(BackgroundTickTest, SignedOutTickMakesNoCloudCalls)
{
    useToday(u"editor"_s, 8, 40 * 60);
    runTickAt(12, 0);
    EXPECT_EQ(requestsTo(u"/functions/v1/ai-enrich"_s), 0);
    EXPECT_EQ(requestsTo(u"/functions/v1/generate-reports"_s), 0);
    EXPECT_EQ(store().activityBlocks().getBlocksForDate(u"2026-03-10"_s).size(), 1); // local work goes on
}

TEST_F(BackgroundTickTest, FailedReportIsTriedAgainAtTheNextTick)
{
    signIn();
    server->failNext(u"/functions/v1/generate-reports"_s, 500);
    runTickAt(12, 0);
    EXPECT_EQ(logLines(u"Cloud report trigger error"_s).size(), 1);
    runTickAt(12, 5);
    runTickAt(12, 10);
    EXPECT_EQ(requestsTo(u"/functions/v1/generate-reports"_s), 2);
    EXPECT_EQ(server->rows(u"ai_reports"_s).size(), 1);
}

// The data is cleared while the tick uploads today's blocks for their enrichment: the enrichment is refused, which
// is no failure.
TEST_F(BackgroundTickTest, AnEnrichmentRefusedByAClearIsNoError)
{
    signIn();
    useToday(u"editor"_s, 8, 40 * 60);
    sync->whileUploading = [this] { worker().wait([](SqliteService& s) { s.account().clearAllData(); }); };
    runTickAt(12, 0);
    EXPECT_EQ(requestsTo(u"/functions/v1/ai-enrich"_s), 0);
    EXPECT_FALSE(logLines(u"Refused work of cleared local data"_s).isEmpty());
    EXPECT_TRUE(logLines(u"Cloud AI enrichment error"_s).isEmpty());
}

QCoro::Task<> runNoting(BackgroundTick& tick, bool& ended)
{
    co_await tick.run();
    ended = true;
}

// The data is cleared while the day's report is asked for, and the call then runs out of time: it was made for data
// that is gone, so it ends as a refusal, which is no failure.
TEST_F(BackgroundTickTest, AReportCallOutlivedByAClearIsARefusal)
{
    signIn();
    server->setDelay(u"/functions/v1/generate-reports"_s, 600'000);
    clock().setNow(localTime(2026, 3, 10, 12, 0).toMSecsSinceEpoch());
    bool ended = false;
    QCoro::Task<> running = runNoting(*tick, ended);
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsTo(u"/functions/v1/generate-reports"_s) == 1; }, 30000));

    worker().wait([](SqliteService& s) { s.account().clearAllData(); });
    backendClock.advance(BackgroundTick::kReportTimeout.count() + 1000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended; }, 30000));

    EXPECT_TRUE(logLines(u"Cloud report trigger error"_s).isEmpty()) << logLines(u"Cloud report"_s).join(u'\n').toStdString();
    EXPECT_EQ(logLines(u"Refused work of cleared local data"_s).filter(u"generate-reports"_s).size(), 1);
}

struct AiSwitchCase {
    const char* name;
    bool withConfig;
    bool loaded;
    bool aiEnabled;
    bool categorised;
};

class AiSwitch : public BackgroundTickTest, public ::testing::WithParamInterface<AiSwitchCase> {};

TEST_P(AiSwitch, CategorisesUnlessTheRemoteFlagIsOff)
{
    signIn();
    withConfig = GetParam().withConfig;
    config.loaded = GetParam().loaded;
    config.aiEnabled = GetParam().aiEnabled;
    config.failRefresh = true; // a failed refresh is ignored
    useToday(u"editor"_s, 8, 600);
    runTickAt(12, 0);
    EXPECT_EQ(store().usageTypes().getAppCategoryMappings().contains(u"app:editor"_s), GetParam().categorised);
}

INSTANTIATE_TEST_SUITE_P(Flags, AiSwitch, ::testing::Values(
    AiSwitchCase{"NoConfigurationService", false, false, false, true},
    AiSwitchCase{"ConfigurationNeverLoaded", true, false, false, true},
    AiSwitchCase{"FlagOn", true, true, true, true},
    AiSwitchCase{"FlagOff", true, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BackgroundTickTest, YesterdayIsEvaluatedOncePerGoal)
{
    const QDate yesterday(2026, 3, 9);
    store().usageEvents().insertEvents({test::appEvent(u"editor"_s, localTime(2026, 3, 9, 10, 0, 0), 3600)});
    const QString first = addGoal(u"First"_s);
    const QString second = addGoal(u"Second"_s);
    GoalRecord elsewhere; // evaluated on another device
    elsewhere.goalId = first;
    elsewhere.date = yesterday.startOfDay();
    elsewhere.actualMinutes = 5;
    elsewhere.targetMinutes = 30;
    store().goals().insertGoalRecord(elsewhere);

    runTickAt(0, 5);
    runTickAt(0, 10);

    EXPECT_EQ(store().goals().getGoalRecordForDate(first, yesterday)->actualMinutes, 5);
    EXPECT_EQ(store().goals().getGoalRecordForDate(second, yesterday)->actualMinutes, 60);
    EXPECT_EQ(store().goals().getGoalById(second)->currentStreak, 1);
    EXPECT_EQ(store().goals().getGoalById(first)->currentStreak, 0);
}

TEST_F(BackgroundTickTest, YesterdayAcrossAClockChangeIsTheCalendarDay)
{
    test::ScopedTimeZone zone("Europe/Berlin");
    const QString goal = addGoal(u"Focus"_s);
    // 00:30 on the day after the clock went forward: now − 24 h would still be in the night of the 28th.
    runTickAt(0, 30, 30);
    EXPECT_TRUE(store().goals().getGoalRecordForDate(goal, QDate(2026, 3, 29)));
    EXPECT_FALSE(store().goals().getGoalRecordForDate(goal, QDate(2026, 3, 28)));
}

TEST_F(BackgroundTickTest, DailySummaryOnceAfterItsTime)
{
    NotificationPreference preferences = store().notifications().getPreferences();
    preferences.dailySummaryTime = u"21:30"_s;
    store().notifications().updatePreferences(preferences);
    useToday(u"editor"_s, 8, 3600);

    runTickAt(21, 29);
    EXPECT_TRUE(desktop.shown.isEmpty());
    runTickAt(21, 30);
    runTickAt(22, 45);
    ASSERT_EQ(desktop.shown.size(), 1);
    EXPECT_EQ(desktop.shown[0].title, u"今日使用总结"_s);

    preferences.dailySummaryTime = u"xx:15"_s; // read as 21:15
    store().notifications().updatePreferences(preferences);
    runTickAt(21, 0, 11);
    EXPECT_EQ(desktop.shown.size(), 1);
    runTickAt(21, 15, 11);
    EXPECT_EQ(store().notifications().getAllNotifications(u"daily_summary"_s).size(), 1); // the 11th had no use
}

// The account that signs in after a clear on the same day is served afresh: its time-zone offset is written, its
// daily report is asked for and its daily summary is posted, although the account before had all of them that day.
TEST_F(BackgroundTickTest, TheAccountAfterAClearOnTheSameDayGetsItsOwnDailyWork)
{
    NotificationPreference preferences = store().notifications().getPreferences();
    preferences.dailySummaryTime = u"21:00"_s;
    store().notifications().updatePreferences(preferences);
    signIn();
    useToday(u"editor"_s, 8, 3600);
    runTickAt(21, 0);
    ASSERT_EQ(requestsTo(u"/functions/v1/generate-reports"_s), 1);
    ASSERT_EQ(desktop.shown.size(), 1);

    worker().wait([](SqliteService& s) { s.account().clearAllData(); });
    signIn(u"bob@example.com"_s);
    useToday(u"browser"_s, 9, 1800);
    runTickAt(21, 10);

    EXPECT_EQ(store().settings().getString(u"tz_offset_minutes"_s),
              QString::number(clock().now().offsetFromUtc() / 60));
    EXPECT_EQ(requestsTo(u"/functions/v1/generate-reports"_s), 2);
    ASSERT_EQ(desktop.shown.size(), 2);
    EXPECT_EQ(desktop.shown[1].title, u"今日使用总结"_s);
}

TEST_F(BackgroundTickTest, AchievedGoalIsAnnouncedOnce)
{
    useToday(u"editor"_s, 8, 3600);
    addGoal(u"Focus"_s);
    runTickAt(12, 0);
    runTickAt(12, 5);
    const auto achieved = store().notifications().getAllNotifications(u"goal_achieved"_s);
    ASSERT_EQ(achieved.size(), 1);
    EXPECT_EQ(achieved[0].body, u"\"Focus\" 已完成，继续保持！"_s);
}

} // namespace
} // namespace orvane
