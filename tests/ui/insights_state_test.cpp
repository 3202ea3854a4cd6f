#include "insights_fixture.h"
#include "cloud/backend_task_runner.h"
#include "ui/pages/insights/insights_range.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::localTime;

// ---- ranges and steps in calendar terms (Berlin: the clock goes forward on 29 March and back on 25 October 2026)

struct InsightsRangeCase {
    const char* name;
    InsightsScope scope;
    QDateTime selected;
    QDateTime now;
    QDateTime start;
    QDateTime end;
};

class InsightsRangeCompute : public ::testing::TestWithParam<InsightsRangeCase> {};

TEST_P(InsightsRangeCompute, CoversWholeLocalPeriodsUpToNow)
{
    test::ScopedTimeZone zone("Europe/Berlin");
    const InsightsRangeCase& c = GetParam();
    const DateTimeRange range = insightsRange::compute(c.scope, c.selected, c.now);
    EXPECT_EQ(range.start, c.start);
    EXPECT_EQ(range.end, c.end);
}

QDateTime kNow() { return localTime(2026, 11, 18, 15, 30); } // a Wednesday

INSTANTIATE_TEST_SUITE_P(
    Cases, InsightsRangeCompute,
    ::testing::Values(
        // The last second of a day belongs to it: the range ends at the next midnight.
        InsightsRangeCase{"day", InsightsScope::Day, localTime(2026, 3, 10, 9), kNow(), localTime(2026, 3, 10), localTime(2026, 3, 11)},
        InsightsRangeCase{"day_of_23_hours", InsightsScope::Day, localTime(2026, 3, 29, 12), kNow(), localTime(2026, 3, 29),
                  localTime(2026, 3, 30)},
        InsightsRangeCase{"day_of_25_hours", InsightsScope::Day, localTime(2026, 10, 25, 12), kNow(), localTime(2026, 10, 25),
                  localTime(2026, 10, 26)},
        InsightsRangeCase{"today_is_the_whole_day", InsightsScope::Day, kNow(), kNow(), localTime(2026, 11, 18), localTime(2026, 11, 19)},
        // A past week is whole, whichever weekday it was reached from.
        InsightsRangeCase{"past_week_from_its_wednesday", InsightsScope::Week, localTime(2026, 3, 11, 9), kNow(), localTime(2026, 3, 9),
                  localTime(2026, 3, 16)},
        InsightsRangeCase{"week_across_the_spring_change", InsightsScope::Week, localTime(2026, 3, 29, 20), kNow(),
                  localTime(2026, 3, 23), localTime(2026, 3, 30)},
        InsightsRangeCase{"week_across_the_autumn_change", InsightsScope::Week, localTime(2026, 10, 20), kNow(), localTime(2026, 10, 19),
                  localTime(2026, 10, 26)},
        InsightsRangeCase{"current_week_ends_now", InsightsScope::Week, localTime(2026, 11, 16), kNow(), localTime(2026, 11, 16), kNow()},
        InsightsRangeCase{"past_month_from_its_10th", InsightsScope::Month, localTime(2024, 2, 10), kNow(), localTime(2024, 2, 1),
                  localTime(2024, 3, 1)},
        InsightsRangeCase{"current_month_ends_now", InsightsScope::Month, localTime(2026, 11, 2), kNow(), localTime(2026, 11, 1), kNow()},
        InsightsRangeCase{"past_year", InsightsScope::Year, localTime(2025, 6, 1), kNow(), localTime(2025, 1, 1), localTime(2026, 1, 1)},
        InsightsRangeCase{"current_year_ends_now", InsightsScope::Year, localTime(2026, 2, 1), kNow(), localTime(2026, 1, 1), kNow()},
        InsightsRangeCase{"future_week_is_empty", InsightsScope::Week, localTime(2026, 12, 30), kNow(), localTime(2026, 12, 28),
                  localTime(2026, 12, 28)}),
    [](const auto& info) { return std::string(info.param.name); });

struct StepCase {
    const char* name;
    InsightsScope scope;
    QDateTime selected;
    int delta;
    QDateTime expected;
};

class InsightsRangeStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(InsightsRangeStep, MovesByCalendarPeriods)
{
    test::ScopedTimeZone zone("Europe/Berlin");
    const StepCase& c = GetParam();
    EXPECT_EQ(insightsRange::step(c.scope, c.selected, c.delta, kNow()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InsightsRangeStep,
    ::testing::Values(
        StepCase{"day_across_the_spring_change_keeps_the_time", InsightsScope::Day, localTime(2026, 3, 28, 10), 1,
                 localTime(2026, 3, 29, 10)},
        StepCase{"day_across_the_autumn_change_keeps_the_time", InsightsScope::Day, localTime(2026, 10, 25, 0, 30), 1,
                 localTime(2026, 10, 26, 0, 30)},
        StepCase{"week_back_across_a_change", InsightsScope::Week, localTime(2026, 4, 1, 0, 30), -1, localTime(2026, 3, 25, 0, 30)},
        StepCase{"month_back_from_31_march_in_a_leap_year", InsightsScope::Month, localTime(2024, 3, 31, 15), -1,
                 localTime(2024, 2, 29)},
        StepCase{"month_on_from_31_january", InsightsScope::Month, localTime(2026, 1, 31), 1, localTime(2026, 2, 28)},
        StepCase{"month_back_over_the_year", InsightsScope::Month, localTime(2026, 1, 15, 8), -1, localTime(2025, 12, 15)},
        StepCase{"year_back_from_29_february", InsightsScope::Year, localTime(2024, 2, 29), -1, localTime(2023, 2, 28)},
        StepCase{"tomorrow_becomes_now", InsightsScope::Day, kNow().addSecs(-3600), 1, kNow()},
        StepCase{"next_month_in_the_future_becomes_now", InsightsScope::Month, localTime(2026, 11, 1), 1, kNow()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InsightsTrendKind, HoursWithinOneDayDaysUpTo31MonthsBeyond)
{
    test::ScopedTimeZone zone("Europe/Berlin");
    struct Case { InsightsScope scope; QDateTime selected; QDateTime now; TrendKind kind; };
    const Case cases[] = {
        {InsightsScope::Week, localTime(2026, 11, 16, 9), localTime(2026, 11, 16, 10), TrendKind::Hours}, // Monday of this week
        {InsightsScope::Week, localTime(2026, 11, 17, 9), localTime(2026, 11, 17, 10), TrendKind::Days},  // Tuesday: 2 days
        {InsightsScope::Week, localTime(2026, 3, 25), kNow(), TrendKind::Days},
        {InsightsScope::Month, localTime(2026, 1, 5), kNow(), TrendKind::Days},                             // 31 days
        {InsightsScope::Year, localTime(2026, 1, 31, 9), localTime(2026, 1, 31, 10), TrendKind::Days},
        {InsightsScope::Year, localTime(2026, 2, 1, 9), localTime(2026, 2, 1, 10), TrendKind::Months},    // 32 days
        {InsightsScope::Year, localTime(2025, 5, 5), kNow(), TrendKind::Months},
    };
    for (const Case& c : cases) {
        const DateTimeRange range = insightsRange::compute(c.scope, c.selected, c.now);
        EXPECT_EQ(insightsRange::trendKind(range), c.kind) << c.selected.toString(Qt::ISODate).toStdString();
    }
}

// ---- the choices and what they reload ----------------------------------------------------------------------

class InsightsChoices : public test::InsightsFixture {
public:
    void SetUp() override
    {
        InsightsFixture::SetUp();
        work = addTask(u"Work"_s, std::nullopt, u"category"_s);
        report = addTask(u"Report"_s, work);
        addSession(report, localTime(2026, 3, 10, 8), 1800);
        addEvent({.key = u"editor"_s, .start = localTime(2026, 3, 10, 8, 10), .seconds = 600, .type = u"work"_s});
        addEvent({.key = u"player"_s, .start = localTime(2026, 3, 10, 7), .seconds = 300, .type = u"entertainment"_s});
        addIdle(localTime(2026, 3, 10, 7, 30), 120);
        // The set-up's direct writes reach the bus with the next job, as local writes: they pass before the
        // state exists, and the clock goes back to where the tests expect it.
        const qint64 start = clock().nowMs();
        test::runTask(worker().run([](SqliteService&) {}));
        clock().advance(ChangeBus::kBatchDelayMs);
        clock().setNow(start);
        loaded();
    }

    QString work;
    QString report;
};

TEST_F(InsightsChoices, StartsOnTodaysDayViewOfAllDevices)
{
    const InsightsData& data = loaded();
    EXPECT_EQ(data.scope, InsightsScope::Day);
    EXPECT_EQ(data.selectedDate, clock().now());
    ASSERT_TRUE(data.activity);
    EXPECT_FALSE(data.periodStats);
    EXPECT_EQ(data.activity->selectedDevice, u"All"_s);
    EXPECT_FALSE(data.activity->showIdle);
    EXPECT_TRUE(data.activity->hideIdle);
}

TEST_F(InsightsChoices, HighlightAndDayDeviceRepublishWithoutLoading)
{
    QSignalSpy changed(&state(), &ProviderBase::changed);
    state().selectSoftwareCategory(u"work"_s);
    EXPECT_FALSE(state().isBusy());
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(state().state().value()->activity->highlightedSoftwareType, u"work"_s);

    state().selectSoftwareCategory(u"work"_s); // the highlighted group again clears it
    EXPECT_FALSE(state().state().value()->activity->highlightedSoftwareType);
    EXPECT_FALSE(state().selection().highlightedSoftwareType);

    state().selectDevice(u"test-host"_s);
    EXPECT_FALSE(state().isBusy());
    EXPECT_EQ(state().state().value()->activity->selectedDevice, u"test-host"_s);
    EXPECT_EQ(state().state().value()->activity->softwareBreakdown.size(), 2); // figures still of every device
}

TEST_F(InsightsChoices, ReloadingChoicesKeepTheShownResultUntilTheNewOneArrives)
{
    const InsightsData before = loaded();
    state().navigateDate(-1);
    ASSERT_TRUE(state().isBusy());
    EXPECT_EQ(state().state().status(), AsyncState<InsightsData>::Status::Data); // not dimmed, not a spinner
    EXPECT_EQ(state().state().value()->selectedDate, before.selectedDate);
    settle();
    EXPECT_EQ(state().state().value()->selectedDate, localTime(2026, 3, 9, 9));

    state().invalidate(); // retry or sync: loading over the previous result
    EXPECT_TRUE(state().state().isLoading());
    EXPECT_TRUE(state().state().hasValue());
    settle();
}

TEST_F(InsightsChoices, SwitchingScopeClearsSelectionsButTheSameScopeChangesNothing)
{
    state().selectSoftwareCategory(u"work"_s);
    state().toggleIdleDisplay();
    state().selectDailyTask(work);
    loaded();
    QSignalSpy changed(&state(), &ProviderBase::changed);
    state().switchScope(InsightsScope::Day);
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_EQ(state().selection().highlightedSoftwareType, u"work"_s);
    EXPECT_TRUE(state().selection().showIdle);

    state().switchScope(InsightsScope::Week);
    const InsightsData& week = loaded();
    EXPECT_EQ(week.scope, InsightsScope::Week);
    ASSERT_TRUE(week.periodStats);
    const InsightsSelection& s = state().selection();
    EXPECT_FALSE(s.highlightedSoftwareType || s.selectedCategoryId || s.selectedTaskId);
    EXPECT_FALSE(s.showIdle);
    EXPECT_TRUE(s.hideIdle);
    EXPECT_EQ(s.selectedDate, clock().now());
}

TEST_F(InsightsChoices, TaskAndCategoryChoicesToggleAsTheirControlsSay)
{
    state().selectTask(report);
    EXPECT_EQ(loaded().activity->selectedTaskId, report);
    state().selectTask(report);
    EXPECT_FALSE(loaded().activity->selectedTaskId);

    state().selectTask(report);
    loaded();
    state().selectDailyTask(work); // sets the category and drops the task
    EXPECT_EQ(loaded().activity->selectedCategoryId, work);
    EXPECT_FALSE(loaded().activity->selectedTaskId);
    state().selectDailyTask(work);
    EXPECT_FALSE(loaded().activity->selectedCategoryId);

    state().switchScope(InsightsScope::Month);
    state().selectCategory(work);
    state().selectCategory(work); // no toggling here
    EXPECT_EQ(loaded().periodStats->selectedCategoryId, work);
    state().selectCategory(std::nullopt);
    EXPECT_FALSE(loaded().periodStats->selectedCategoryId);
}

TEST_F(InsightsChoices, DayOnlyChoicesDoNothingBeforeADayResult)
{
    state().switchScope(InsightsScope::Week);
    loaded();
    QSignalSpy changed(&state(), &ProviderBase::changed);
    state().selectSoftwareCategory(u"work"_s);
    state().selectDailyTask(work);
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_FALSE(state().selection().highlightedSoftwareType);
    EXPECT_FALSE(state().selection().selectedCategoryId);
}

TEST_F(InsightsChoices, OnlyTheLatestChoiceIsPublished)
{
    QList<InsightsData> published;
    QObject::connect(&state(), &ProviderBase::changed, [&] {
        if (state().state().status() == AsyncState<InsightsData>::Status::Data)
            published.append(*state().state().value());
    });
    state().navigateDate(-1);
    state().switchScope(InsightsScope::Month);
    state().selectDevice(u"test-host"_s); // a period device choice loads again too
    settle();
    ASSERT_FALSE(published.isEmpty());
    // Every frame is either the old day result or the final month: never yesterday's day, never a mix.
    for (const InsightsData& data : published) {
        const bool oldDay = data.scope == InsightsScope::Day && data.selectedDate == clock().now();
        const bool finalMonth = data.scope == InsightsScope::Month && data.selectedDate == localTime(2026, 3, 9, 9);
        EXPECT_TRUE(oldDay || finalMonth) << data.selectedDate.toString(Qt::ISODate).toStdString();
    }
    const InsightsData& last = published.last();
    EXPECT_EQ(last.scope, InsightsScope::Month);
    EXPECT_EQ(last.periodStats->selectedDevice, u"test-host"_s);
}

TEST_F(InsightsChoices, ADayDeviceChoiceDuringALoadIsNotLost)
{
    state().navigateDate(-1);
    state().selectDevice(u"test-host"_s);
    const InsightsData& data = loaded();
    EXPECT_EQ(data.selectedDate, localTime(2026, 3, 9, 9));
    EXPECT_EQ(data.activity->selectedDevice, u"test-host"_s);
}

TEST_F(InsightsChoices, ReloadsWhenSyncNamesItsTablesOnly)
{
    bus().notifyTable(u"goals"_s);
    clock().advance(ChangeBus::kBatchDelayMs);
    EXPECT_FALSE(state().isBusy());
    addEvent({.key = u"mail"_s, .start = localTime(2026, 3, 10, 8, 40), .seconds = 60, .type = u"communication"_s});
    bus().notifyTable(u"goals"_s);
    bus().notifyTable(u"usage_events"_s);
    clock().advance(ChangeBus::kBatchDelayMs);
    EXPECT_TRUE(state().isBusy());
    EXPECT_EQ(loaded().activity->softwareBreakdown.size(), 3);
}

TEST_F(InsightsChoices, LocalWritesRefreshARangeWithTodayAtMostEveryFiveSeconds)
{
    const auto writeLocally = [&](const QString& key, int minute) {
        const UsageEvent event = test::appEvent(key, localTime(2026, 3, 10, 8, minute), 60);
        auto job = [event](SqliteService& s) { s.usageEvents().insertEvents({event}); };
        test::runTask(worker().run(std::move(job)));
        clock().advance(ChangeBus::kBatchDelayMs);
    };
    const auto shownEvents = [&] {
        settle();
        return state().state().value()->activity->events.size();
    };
    ASSERT_EQ(shownEvents(), 3);
    clock().advance(InsightsState::kLocalRefreshIntervalMs);

    writeLocally(u"mail"_s, 40);
    EXPECT_TRUE(state().isBusy()) << "the first local write refreshes at once";
    EXPECT_TRUE(state().state().hasValue()) << "the shown day stays while it reloads";
    EXPECT_EQ(shownEvents(), 4);

    writeLocally(u"chat"_s, 41);
    EXPECT_FALSE(state().isBusy()) << "a second write within five seconds waits";
    EXPECT_EQ(shownEvents(), 4);
    clock().advance(InsightsState::kLocalRefreshIntervalMs);
    EXPECT_EQ(shownEvents(), 5) << "the last write of a burst is shown once the interval has passed";

    state().navigateDate(-1);
    settle();
    clock().advance(InsightsState::kLocalRefreshIntervalMs);
    writeLocally(u"notes"_s, 42);
    EXPECT_FALSE(state().isBusy()) << "a day before today does not follow local writes";
}

TEST_F(InsightsChoices, AFailedLoadKeepsTheChoicesForRetry)
{
    state().navigateDate(-1);
    sql::execute(StoreInternals::database(store()), u"DROP TABLE usage_events"_s);
    settle();
    EXPECT_TRUE(state().state().hasError());
    EXPECT_EQ(state().selection().selectedDate, localTime(2026, 3, 9, 9));
}

} // namespace
} // namespace orvane
