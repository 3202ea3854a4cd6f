#include "home_fixture.h"
#include "store/commands/task_commands.h"
#include "support/signal_gate.h"
#include "support/qt_printers.h"
#include "ui/pages/home/home_tracks.h"

#include <QCoro/QCoroSignal>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::localTime;

class HomeDataTest : public test::HomeTest {
protected:
    UsageEvent eventOn(const QString& deviceId, const QString& deviceName, const QString& key, const QDateTime& start,
                       qint64 seconds)
    {
        UsageEvent event = test::appEvent(key, start, seconds, deviceId);
        event.deviceName = deviceName;
        return event;
    }
};

TEST_F(HomeDataTest, BuildsTheDayTracksPerDeviceAndTheDayTotals)
{
    const QString todo = addTask(u"Write report"_s, localTime(2026, 3, 1, 10, 0));
    addTask(u"Done already"_s, localTime(2026, 3, 1, 11, 0), u"completed"_s);
    const QString category = addTask(u"Work"_s, localTime(2026, 3, 1, 9, 0), u"pending"_s, {}, u"category"_s);
    addSession(u"s1"_s, todo, localTime(2026, 3, 9, 23, 0), localTime(2026, 3, 10, 1, 0));
    addSession(u"s2"_s, category, localTime(2026, 3, 10, 8, 0), localTime(2026, 3, 10, 8, 30));
    addSession(u"s3"_s, todo, localTime(2026, 3, 10, 8, 45), std::nullopt);
    store().usageEvents().insertEvents({eventOn(kDeviceId, u"laptop"_s, u"editor"_s, localTime(2026, 3, 10, 8, 0), 600),
                               eventOn(u"desk-1"_s, u"desk-pc"_s, u"browser"_s, localTime(2026, 3, 10, 8, 30), 300),
                               eventOn(kDeviceId, u"laptop"_s, u"editor"_s, localTime(2026, 3, 9, 8, 0), 60)});

    auto state = makeState();
    const HomeData* data = state->heldData();
    ASSERT_NE(data, nullptr);

    // The own device comes first although the other one has the newest event.
    EXPECT_EQ(test::trackIds(*data), (QStringList{u"manual"_s, u"activity"_s, u"dev-laptop"_s, u"dev-desk-pc"_s}));
    EXPECT_EQ(data->devices, (QStringList{u"All"_s, u"desk-pc"_s, u"laptop"_s}));
    EXPECT_EQ(data->selectedDevice, u"All"_s);

    const TimelineTrack* tasks = test::findTrack(*data, u"manual"_s);
    ASSERT_EQ(tasks->blocks.size(), 2); // the category's session is not drawn
    EXPECT_TRUE(tasks->isTaskTrack);
    EXPECT_EQ(tasks->blocks[0].id, u"sess-s1"_s);
    EXPECT_EQ(tasks->blocks[0].start, localTime(2026, 3, 10, 0, 0)); // clipped to the day
    EXPECT_EQ(tasks->blocks[0].title, u"Write report"_s);
    EXPECT_EQ(tasks->blocks[1].end, clock().now()); // open: drawn up to now

    const TimelineTrack* laptop = test::findTrack(*data, u"dev-laptop"_s);
    ASSERT_EQ(laptop->blocks.size(), 1); // yesterday's event is not on today's track
    EXPECT_EQ(laptop->label, u"laptop"_s);
    EXPECT_TRUE(laptop->blocks[0].id.startsWith(u"evt-"_s));
    EXPECT_EQ(laptop->blocks[0].subtitle, u"editor window"_s);

    // 1 h after midnight + the category's 30 min + 15 min of the open session.
    EXPECT_EQ(data->summary.focusSeconds, 3600 + 1800 + 900);
    EXPECT_EQ(data->summary.completedTasks, 1);
    EXPECT_EQ(data->summary.totalTasks, 2);
    EXPECT_EQ(data->summary.efficiency, 0);
    ASSERT_EQ(data->todoTasks.size(), 1);
    EXPECT_EQ(data->todoTasks[0]->title, u"Write report"_s);
    ASSERT_EQ(data->categories.size(), 1);
    EXPECT_EQ(data->fetchedAt, clock().now());
}

TEST_F(HomeDataTest, AnOpenSessionRunsToAPastDaysEndAndNotIntoADayToCome)
{
    const QString todo = addTask(u"Long task"_s, localTime(2026, 3, 1, 10, 0), u"running"_s);
    addSession(u"open"_s, todo, localTime(2026, 3, 9, 20, 0), std::nullopt);
    auto state = makeState();

    test::runTask(state->updateDate(localTime(2026, 3, 9, 15, 0)));
    const HomeData* past = state->heldData();
    ASSERT_NE(past, nullptr);
    EXPECT_EQ(past->date, localTime(2026, 3, 9, 15, 0));
    EXPECT_EQ(test::findTrack(*past, u"manual"_s)->blocks.at(0).end, localTime(2026, 3, 10, 0, 0).addMSecs(-1));
    EXPECT_EQ(past->summary.focusSeconds, 4 * 3600);

    // The open session does not run into a day still to come.
    test::runTask(state->updateDate(localTime(2026, 3, 12)));
    EXPECT_EQ(test::trackIds(*state->heldData()), (QStringList{u"manual"_s, u"activity"_s}));
    EXPECT_EQ(state->heldData()->devices, QStringList{u"All"_s});
    EXPECT_TRUE(test::findTrack(*state->heldData(), u"manual"_s)->blocks.isEmpty());
    EXPECT_EQ(state->heldData()->summary.focusSeconds, 0);
}

struct RunningCase {
    const char* name;
    std::optional<qint64> actual;
    qint64 resumedSecondsBefore; // negative: after the load instant
    std::optional<qint64> expected;
    const char* status = "running";
};

class RunningTime : public ::testing::TestWithParam<RunningCase> {};

TEST_P(RunningTime, AddsTheTimeSinceTheLastResumeUpToADay)
{
    const QDateTime at = localTime(2026, 3, 10, 9, 0);
    Tasks task;
    task.title = u"t"_s;
    task.status = QString::fromLatin1(GetParam().status);
    task.actualDurationSeconds = GetParam().actual;
    task.lastResumeTime = at.addSecs(-GetParam().resumedSecondsBefore);
    EXPECT_EQ(home::withRunningTime({task}, at).at(0).actualDurationSeconds, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunningTime,
    ::testing::Values(RunningCase{"adds_the_elapsed_seconds", 100, 90, 190},
                      RunningCase{"caps_thirty_hours_at_one_day", 0, 30 * 3600, 86'400},
                      RunningCase{"resumed_after_the_load_adds_nothing_but_fills_a_missing_value", std::nullopt,
                                  -60, 0},
                      RunningCase{"a_paused_task_is_left_alone", std::nullopt, 90, std::nullopt, "paused"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HomeTracks, AnEventWithoutOverviewOrDeviceNameLandsOnTheTrackOfItsDeviceId)
{
    UsageEvent event = test::appEvent(u"editor"_s, localTime(2026, 3, 10, 8, 0), 60, u"phone-7"_s);
    event.deviceName.reset();
    const QList<TimelineTrack> tracks = home::buildDeviceTracks({event}, {}, {}, u"linux-test"_s);
    ASSERT_EQ(tracks.size(), 1);
    EXPECT_EQ(tracks[0].id, u"dev-phone-7"_s);
    EXPECT_NEAR(tracks[0].blocks[0].color.alphaF(), 0.8, 0.01);
}

TEST(HomeTracks, DevicesAreNamedByAliasElseTheirGreatestNameElseUnknown)
{
    auto event = [](const char* device, std::optional<QString> name) {
        UsageEvent e = test::appEvent(u"editor"_s, localTime(2026, 3, 10, 8, 0), 60, QString::fromLatin1(device));
        e.deviceName = std::move(name);
        return e;
    };
    const QList<UsageEvent> events{event("a", u"old-name"_s), event("a", u"new-name"_s), event("b", u"desk"_s),
                                   event("c", std::nullopt)};
    const auto names = home::deviceNames(events, {{u"b"_s, u"Office PC"_s}});
    EXPECT_EQ(names.value(u"a"_s), u"old-name"_s); // the greatest, as the device list picks it
    EXPECT_EQ(names.value(u"b"_s), u"Office PC"_s);
    EXPECT_EQ(names.value(u"c"_s), u"Unknown Device"_s);
}

TEST(HomeTracks, ActivityBlockColoursFollowTheirKind)
{
    auto block = [](const char* type, std::optional<QString> usageType) {
        ActivityBlock b;
        b.id = u"b"_s;
        b.blockType = QString::fromLatin1(type);
        b.usageTypeId = std::move(usageType);
        return b;
    };
    const home::ColorMap colors{{u"work"_s, QColor(Qt::green)}};
    const TimelineTrack track = home::buildActivityTrack(
        {block("break", u"work"_s), block("activity", std::nullopt), block("activity", u"work"_s),
         block("activity", u"unknown"_s)},
        colors);
    ASSERT_EQ(track.blocks.size(), 4);
    EXPECT_NEAR(track.blocks[0].color.alphaF(), 0.3, 0.01);
    EXPECT_EQ(track.blocks[0].color.rgb(), QColor::fromRgba(0xFF9E9E9E).rgb());
    EXPECT_NEAR(track.blocks[1].color.alphaF(), 0.5, 0.01);
    EXPECT_EQ(track.blocks[2].color.rgb(), QColor(Qt::green).rgb());
    EXPECT_NEAR(track.blocks[2].color.alphaF(), 0.7, 0.01);
    EXPECT_EQ(track.blocks[3].color.rgb(), track.blocks[1].color.rgb());
}

struct RegenerationCase {
    const char* name;
    int dayOffset;                // from today
    std::optional<int> blockAge;  // block stamp relative to the newest event stamp; none: no block
    bool withEvents;
    bool regenerated;
};

class BlockRegeneration : public test::HomeTest, public ::testing::WithParamInterface<RegenerationCase> {};

TEST_P(BlockRegeneration, RebuildsOnlyPastDaysWhoseEventsAreNewerThanTheirBlocks)
{
    const QDate day = QDate(2026, 3, 10).addDays(GetParam().dayOffset);
    if (GetParam().withEvents)
        store().usageEvents().insertEvents({test::appEvent(u"editor"_s, day.startOfDay().addSecs(8 * 3600), 600)});
    const qint64 eventStamp = store().usageEvents().getMaxTimestampForDate(day);
    if (GetParam().blockAge)
        addBlock(u"b1"_s, day, day.startOfDay().addSecs(8 * 3600), day.startOfDay().addSecs(9 * 3600),
                 eventStamp + *GetParam().blockAge);
    QList<QDateTime> rebuilt;
    auto state = makeState([&rebuilt](QDateTime d) -> QCoro::Task<> {
        rebuilt.append(d);
        co_return;
    });
    test::runTask(state->updateDate(day.startOfDay().addSecs(3600)));
    EXPECT_EQ(rebuilt.size(), GetParam().regenerated ? 1 : 0);
    EXPECT_EQ(test::findTrack(*state->heldData(), u"activity"_s)->blocks.size(), GetParam().blockAge ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlockRegeneration,
    ::testing::Values(RegenerationCase{"past_day_with_older_blocks", -1, -1, true, true},
                      RegenerationCase{"past_day_without_blocks", -1, std::nullopt, true, true},
                      RegenerationCase{"past_day_with_blocks_as_new_as_its_events", -1, 0, true, false},
                      RegenerationCase{"past_day_without_events", -1, std::nullopt, false, false},
                      RegenerationCase{"today_is_never_rebuilt_here", 0, std::nullopt, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HomeDataTest, OnlyTheLatestDayChangePublishes)
{
    store().usageEvents().insertEvents({test::appEvent(u"editor"_s, localTime(2026, 3, 8, 10, 0), 600)});
    test::SignalGate gate;
    auto state = makeState([&gate](QDateTime) -> QCoro::Task<> { co_await qCoro(&gate, &test::SignalGate::opened); });

    // The first change waits for its block rebuild; the second one ends at once.
    auto slow = state->updateDate(localTime(2026, 3, 8, 12, 0));
    test::runTask(state->updateDate(localTime(2026, 3, 11, 12, 0)));
    EXPECT_EQ(state->heldData()->date.date(), QDate(2026, 3, 11));

    gate.open();
    test::runTask(std::move(slow));
    EXPECT_EQ(state->heldData()->date.date(), QDate(2026, 3, 11));
    EXPECT_EQ(state->requestedDay().date(), QDate(2026, 3, 11));
}

TEST_F(HomeDataTest, ADeviceChosenWhileADayLoadsIsKept)
{
    store().usageEvents().insertEvents({test::appEvent(u"editor"_s, localTime(2026, 3, 8, 10, 0), 600)});
    test::SignalGate gate;
    auto state = makeState([&gate](QDateTime) -> QCoro::Task<> { co_await qCoro(&gate, &test::SignalGate::opened); });
    auto load = state->updateDate(localTime(2026, 3, 8, 12, 0));
    waitForStoreJobs(); // the load now waits for its block rebuild
    state->selectDevice(u"test-host"_s);
    EXPECT_EQ(state->heldData()->selectedDevice, u"test-host"_s);
    gate.open();
    test::runTask(std::move(load));
    EXPECT_EQ(state->heldData()->date.date(), QDate(2026, 3, 8));
    EXPECT_EQ(state->heldData()->selectedDevice, u"test-host"_s);
}

TEST_F(HomeDataTest, TaskActionsShowTheStatusAtOnceAndTheBusBringsTheRest)
{
    const QString id = addTask(u"Write report"_s, localTime(2026, 3, 1, 10, 0));
    auto state = makeState({}, &StoreTest::bus());
    QStringList shown;
    QObject::connect(state.get(), &ProviderBase::changed, [&] {
        if (const HomeData* data = state->heldData(); data && !data->todoTasks.isEmpty())
            shown.append(data->todoTasks[0]->status);
    });

    test::runTask(state->startTask(id));
    EXPECT_EQ(shown.value(0), u"running"_s);
    EXPECT_EQ(store().tasks().getTaskById(id)->status, u"running"_s);
    deliverChanges();
    EXPECT_EQ(test::findTrack(*state->heldData(), u"manual"_s)->blocks.size(), 1);

    clock().advanceSeconds(90);
    test::runTask(state->pauseTask(id));
    EXPECT_EQ(state->heldData()->todoTasks[0]->status, u"paused"_s);
    deliverChanges();
    EXPECT_EQ(state->heldData()->summary.focusSeconds, 90);

    test::runTask(state->completeTask(BoundStore(worker(), u"test"_s), id));
    EXPECT_EQ(store().tasks().getTaskById(id)->status, u"completed"_s);
    deliverChanges();
    EXPECT_TRUE(state->heldData()->todoTasks.isEmpty());
    EXPECT_EQ(state->heldData()->summary.completedTasks, 1);
}

// The status shown at once is a new record of the one todo; the others stay the records of the load, and what
// was published before still shows the old status.
TEST_F(HomeDataTest, AnActionShowsANewRecordOfItsTodoAndSharesTheOthers)
{
    const QString id = addTask(u"Write report"_s, localTime(2026, 3, 1, 10, 0));
    addTask(u"Read mail"_s, localTime(2026, 3, 1, 9, 0));
    auto state = makeState();
    const HomeData before = *state->heldData();
    ASSERT_EQ(before.todoTasks.size(), 2);

    test::runTask(state->startTask(id));

    const HomeData& after = *state->heldData();
    ASSERT_EQ(after.todoTasks.size(), 2);
    EXPECT_EQ(after.todoTasks[0]->status, u"running"_s);
    EXPECT_EQ(before.todoTasks[0]->status, u"pending"_s);
    EXPECT_EQ(after.todoTasks[1], before.todoTasks[1]);
}

TEST_F(HomeDataTest, ATaskActionReadsTheDayOnceWhicheverDayIsShown)
{
    const QString id = addTask(u"Write report"_s, localTime(2026, 3, 1, 10, 0));
    auto state = makeState({}, &StoreTest::bus());
    for (const QDate day : {QDate(2026, 3, 10), QDate(2026, 3, 9)}) {
        test::runTask(state->updateDate(day.startOfDay()));
        deliverChanges();
        QSignalSpy changes(state.get(), &ProviderBase::changed);
        const QDateTime before = state->heldData()->fetchedAt;
        clock().advanceSeconds(60);
        test::runTask(state->heldData()->todoTasks[0]->status == u"running" ? state->pauseTask(id) : state->startTask(id));
        deliverChanges();
        EXPECT_EQ(changes.count(), 2) << "the status at once, then one read of the day";
        EXPECT_GT(state->heldData()->fetchedAt, before) << "the todos come from the store";
    }
}

TEST_F(HomeDataTest, ATaskStartedElsewhereShows)
{
    const QString id = addTask(u"Write report"_s, localTime(2026, 3, 1, 10, 0));
    auto state = makeState({}, &StoreTest::bus());
    test::runTask(worker().run(commands::StartTask{id})); // the task page, say
    deliverChanges();
    EXPECT_EQ(state->heldData()->todoTasks.at(0)->status, u"running"_s);
}

TEST_F(HomeDataTest, ARefusedActionShowsTheStoredStatusAgainAndReachesTheCaller)
{
    Tasks locked;
    locked.title = u"Locked"_s;
    locked.isLocked = true;
    locked.createdAt = localTime(2026, 3, 1, 10, 0);
    const QString id = store().tasks().insertTask(locked);
    auto state = makeState({}, &StoreTest::bus());
    QStringList shown;
    QObject::connect(state.get(), &ProviderBase::changed, [&] {
        if (const HomeData* data = state->heldData(); data && !data->todoTasks.isEmpty())
            shown.append(data->todoTasks[0]->status);
    });

    EXPECT_THROW(test::runTask(state->completeTask(BoundStore(worker(), u"test"_s), id)), std::runtime_error);
    deliverChanges();
    ASSERT_GE(shown.size(), 2);
    EXPECT_EQ(shown[0], u"completed"_s);
    EXPECT_EQ(state->heldData()->todoTasks.at(0)->status, u"pending"_s);
    EXPECT_EQ(store().tasks().getTaskById(id)->status, u"pending"_s);
}

TEST_F(HomeDataTest, BusEventsRefreshTodaysTimelineAtMostEveryFiveSecondsAndOnceAfterABurst)
{
    const QString id = addTask(u"Write report"_s, localTime(2026, 3, 10, 8, 0), u"running"_s);
    execute(u"UPDATE tasks SET last_resume_time = ?, actual_duration_seconds = 0 WHERE id = ?"_s,
            {localTime(2026, 3, 10, 8, 0).toMSecsSinceEpoch(), id});
    auto state = makeState();
    const QDateTime fetchedAt = state->heldData()->fetchedAt;
    auto deviceEvents = [&] {
        const TimelineTrack* track = test::findTrack(*state->heldData(), u"dev-test-host"_s);
        return track ? track->blocks.size() : 0;
    };

    publish({u"goals"_s});
    store().usageEvents().insertEvents({test::appEvent(u"editor"_s, localTime(2026, 3, 10, 8, 30), 60)});
    publish({u"goals"_s});
    EXPECT_EQ(deviceEvents(), 0) << "a set without a watched table does nothing";

    publish({u"usage_events"_s});
    EXPECT_EQ(deviceEvents(), 1);

    // A burst within the interval: nothing at once, one refresh when the interval has passed.
    store().usageEvents().insertEvents({test::appEvent(u"browser"_s, localTime(2026, 3, 10, 8, 40), 60)});
    clock().advanceSeconds(1);
    publish({u"usage_events"_s});
    store().usageEvents().insertEvents({test::appEvent(u"terminal"_s, localTime(2026, 3, 10, 8, 50), 60)});
    clock().advanceSeconds(1);
    publish({u"activity_blocks"_s});
    EXPECT_EQ(deviceEvents(), 1);
    clock().advanceSeconds(3);
    settleStoreJobs();
    EXPECT_EQ(deviceEvents(), 3);

    // The running time stays as of the last full load.
    EXPECT_EQ(state->heldData()->fetchedAt, fetchedAt);
    EXPECT_EQ(state->heldData()->todoTasks.at(0)->actualDurationSeconds, 3600);

    // A past day is not refreshed by the bus.
    test::runTask(state->updateDate(localTime(2026, 3, 9, 12, 0)));
    QSignalSpy changes(state.get(), &ProviderBase::changed);
    clock().advanceSeconds(10);
    publish({u"usage_events"_s});
    clock().advanceSeconds(10);
    settleStoreJobs();
    EXPECT_EQ(changes.count(), 0);
}

} // namespace
} // namespace orvane

