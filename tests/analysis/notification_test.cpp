#include "analysis/goal_evaluator.h"
#include "analysis/notification_service.h"
#include "analysis/notification_triggers.h"
#include "cloud/backend_task_runner.h"
#include "store/commands/device_commands.h"
#include "store/sqlite_service.h"
#include "support/fake_system_notifier.h"
#include "support/store_test.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

using test::localTime;

class Notifications : public test::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        m_service.emplace(worker(), clock(), &desktop);
        m_service->init();
    }
    void setPreferences(const std::function<void(NotificationPreference&)>& change)
    {
        NotificationPreference preferences = store().notifications().getPreferences();
        change(preferences);
        store().notifications().updatePreferences(preferences);
    }
    qsizetype stored() { return store().notifications().getAllNotifications().size(); }
    void show(NotificationService& service, const QString& title, const QString& body, const QString& type)
    {
        test::runTask(service.showNotification(title, body, type, service.dataOfNow()));
    }
    void summarise()
    {
        test::runTask(DailySummaryTrigger(worker(), clock(), service()).trigger(worker().dataGeneration().stamp()));
    }

    NotificationService& service() { return *m_service; }

    test::FakeSystemNotifier desktop;

private:
    std::optional<NotificationService> m_service; // built once the store exists
};

struct DndCase {
    const char* name;
    bool enabled;
    const char* start;
    const char* end;
    int hour;
    int minute;
    bool shown;
};

class DoNotDisturb : public Notifications, public ::testing::WithParamInterface<DndCase> {};

TEST_P(DoNotDisturb, DropsNotificationsInsideThePeriod)
{
    const DndCase& c = GetParam();
    setPreferences([&](NotificationPreference& p) {
        p.dndEnabled = c.enabled;
        p.dndStartTime = QString::fromLatin1(c.start);
        p.dndEndTime = QString::fromLatin1(c.end);
    });
    clock().setNow(localTime(2026, 3, 10, c.hour, c.minute).toMSecsSinceEpoch());
    show(service(), u"Title"_s, u"Body"_s, u"custom"_s);
    EXPECT_EQ(stored(), c.shown ? 1 : 0);
    EXPECT_EQ(desktop.shown.size(), c.shown ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Periods, DoNotDisturb, ::testing::Values(
    DndCase{"AcrossMidnightBeforeIt", true, "23:00", "07:00", 23, 30, false},
    DndCase{"AcrossMidnightAfterIt", true, "23:00", "07:00", 6, 59, false},
    DndCase{"AcrossMidnightAtItsEnd", true, "23:00", "07:00", 7, 0, true},
    DndCase{"AcrossMidnightInTheDay", true, "23:00", "07:00", 12, 0, true},
    DndCase{"WithinTheDay", true, "12:00", "14:00", 13, 0, false},
    DndCase{"EqualStartAndEndNeverMatch", true, "22:00", "22:00", 22, 0, true},
    DndCase{"SwitchedOff", false, "00:00", "23:59", 12, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Notifications, StoredThenShownWithAGrowingNumber)
{
    show(service(), u"One"_s, u"first"_s, u"custom"_s);
    show(service(), u"Two"_s, u"second"_s, u"goal_achieved"_s);
    ASSERT_EQ(desktop.shown.size(), 2);
    EXPECT_EQ(desktop.shown[1].number, desktop.shown[0].number + 1);
    const auto all = store().notifications().getAllNotifications(u"goal_achieved"_s);
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].title, u"Two"_s);
    EXPECT_FALSE(all[0].isRead);
}

TEST_F(Notifications, WithoutADesktopServiceTheyAreStoredOnly)
{
    test::FakeSystemNotifier broken;
    broken.failInit = true;
    NotificationService local(worker(), clock(), &broken);
    local.init();
    EXPECT_FALSE(local.isInitialized());
    show(local, u"T"_s, u"B"_s, u"custom"_s);
    NotificationService none(worker(), clock(), nullptr);
    none.init();
    show(none, u"T"_s, u"B"_s, u"custom"_s);
    EXPECT_EQ(stored(), 2);
}

// A text made from the local data as it was is not stored once that data has been cleared: a daily summary or a
// goal's success read from the former account's data never reaches the list of the data that follows.
TEST_F(Notifications, ATextReadFromDataClearedSinceIsNotStored)
{
    const DataGeneration::Stamp readIn = worker().dataGeneration().stamp();
    worker().wait([](SqliteService& s) { commands::ClearAllData{}(s); });
    EXPECT_THROW(test::runTask(service().showNotification(u"今日使用总结"_s, u"b"_s, u"daily_summary"_s, readIn)),
                 PastGenerationError);
    EXPECT_EQ(stored(), 0);
    EXPECT_EQ(desktop.shown.size(), 0);
    show(service(), u"New device login"_s, u"b"_s, u"push"_s); // made for the data of now
    EXPECT_EQ(stored(), 1);
}

TEST_F(Notifications, DailySummaryCountsEveryEventOfTheDayIdleIncluded)
{
    const QDateTime morning = localTime(2026, 3, 10, 8, 0, 0);
    QList<UsageEvent> events;
    for (int i = 0; i < 12; ++i)
        events.append(test::appEvent(u"app%1"_s.arg(i), morning.addSecs(i * 600), i == 0 ? 3725 - 11 * 300 : 300));
    UsageEvent idle = test::appEvent(u"idle"_s, morning.addSecs(7200), 5400);
    idle.category = u"idle"_s;
    events.append(idle);
    events.append(test::appEvent(u"yesterday"_s, morning.addDays(-1), 600));
    store().usageEvents().insertEvents(events);

    summarise();
    const auto all = store().notifications().getAllNotifications(u"daily_summary"_s);
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].title, u"今日使用总结"_s);
    EXPECT_EQ(all[0].body, u"今天屏幕使用 2h 32m，共 13 个应用活动。"_s); // 3,725 s of use and 5,400 s idle
}

TEST_F(Notifications, DailySummaryNeedsUseAndThePreference)
{
    summarise();
    EXPECT_EQ(stored(), 0);
    store().usageEvents().insertEvents({test::appEvent(u"editor"_s, localTime(2026, 3, 10, 8, 0, 0), 600)});
    setPreferences([](NotificationPreference& p) { p.dailySummaryEnabled = false; });
    summarise();
    EXPECT_EQ(stored(), 0);
}

class GoalAnnouncements : public Notifications {
protected:
    void evaluate(int hour, int minute, bool achieved, bool isDecrease, const QString& id = u"g1"_s)
    {
        clock().setNow(localTime(2026, 3, day, hour, minute).toMSecsSinceEpoch());
        GoalEvaluation evaluation;
        evaluation.achieved = achieved;
        if (!trigger)
            trigger.emplace(clock(), service());
        test::runTask(trigger->onGoalEvaluated(id, u"Less video"_s, evaluation, isDecrease, worker().dataGeneration().stamp()));
    }
    int day = 10;
    std::optional<GoalAchievementTrigger> trigger;
};

TEST_F(GoalAnnouncements, DecreaseGoalIsAnnouncedOnceFromTenAtNight)
{
    evaluate(21, 59, true, true);
    EXPECT_EQ(stored(), 0);
    evaluate(22, 0, true, true);
    evaluate(22, 30, true, true);
    const auto all = store().notifications().getAllNotifications();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].title, u"目标达成！"_s);
    EXPECT_EQ(all[0].body, u"\"Less video\" 已完成，继续保持！"_s);
    // A new day announces it again.
    day = 11;
    evaluate(22, 0, true, true);
    EXPECT_EQ(stored(), 2);
}

TEST_F(GoalAnnouncements, IncreaseGoalIsAnnouncedWhenFirstAchieved)
{
    evaluate(9, 0, false, false);
    EXPECT_EQ(stored(), 0);
    evaluate(10, 0, true, false);
    evaluate(11, 0, true, false);
    EXPECT_EQ(stored(), 1);
}

TEST_F(GoalAnnouncements, DesktopFailureAfterStoringCountsAsAnnounced)
{
    desktop.failShow = true;
    evaluate(10, 0, true, false);
    evaluate(11, 0, true, false);
    EXPECT_EQ(stored(), 1);
}

TEST_F(GoalAnnouncements, TwoEvaluationsUnderWayAnnounceOnce)
{
    clock().setNow(localTime(2026, 3, day, 10, 0).toMSecsSinceEpoch());
    GoalEvaluation achieved;
    achieved.achieved = true;
    trigger.emplace(clock(), service());
    QCoro::Task<> first = trigger->onGoalEvaluated(u"g1"_s, u"Read"_s, achieved, false, worker().dataGeneration().stamp());
    QCoro::Task<> second = trigger->onGoalEvaluated(u"g1"_s, u"Read"_s, achieved, false, worker().dataGeneration().stamp());
    test::runTask(std::move(first));
    test::runTask(std::move(second));
    EXPECT_EQ(stored(), 1);
}

TEST_F(GoalAnnouncements, SwitchedOffAnnouncesNothing)
{
    setPreferences([](NotificationPreference& p) { p.goalNotifyEnabled = false; });
    evaluate(10, 0, true, false);
    setPreferences([](NotificationPreference& p) { p.goalNotifyEnabled = true; });
    evaluate(10, 5, true, false);
    EXPECT_EQ(stored(), 1);
}

} // namespace
} // namespace orvane
