#include "insights_fixture.h"
#include "ui/pages/insights/insights_figures.h"
#include "ui/pages/insights/insights_range.h"
#include "ui/style/app_style.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::localTime;

QStringList keysOf(const QList<DeviceBlocks>& devices)
{
    QStringList keys;
    for (const DeviceBlocks& d : devices)
        keys.append(d.key);
    return keys;
}

QStringList idsOf(const QList<CategoryBreakdown>& groups)
{
    QStringList ids;
    for (const CategoryBreakdown& g : groups)
        ids.append(g.id + u'=' + QString::number(g.totalSeconds));
    return ids;
}

// ---- one day ---------------------------------------------------------------------------------------------------

// Tuesday 10 March 2026 on two devices ("laptop" twice under one name, and a second machine), idle time,
// events on the day before and after, and a task category with two tasks and their sessions.
class InsightsDay : public test::InsightsFixture {
public:
    void SetUp() override
    {
        InsightsFixture::SetUp();
        const QDate day(2026, 3, 10);
        addEvent({.key = u"yesterday"_s, .start = localTime(2026, 3, 9, 23, 59, 50), .seconds = 5, .type = u"work"_s});
        addEvent({.key = u"editor"_s, .start = localTime(2026, 3, 10, 8), .seconds = 1200, .type = u"work"_s,
                  .deviceId = u"dev-a"_s, .deviceName = u"laptop"_s});
        addEvent({.key = u"terminal"_s, .start = localTime(2026, 3, 10, 8, 30), .seconds = 600, .type = u"work"_s,
                  .deviceId = u"dev-b"_s, .deviceName = u"laptop"_s});
        addEvent({.key = u"player"_s, .start = localTime(2026, 3, 10, 12), .seconds = 300,
                  .type = u"entertainment"_s, .deviceId = u"dev-c"_s, .deviceName = u"desk"_s});
        addIdle(localTime(2026, 3, 10, 9), 900, u"dev-a"_s, u"laptop"_s);
        // The last second of the day belongs to it.
        addEvent({.key = u"late"_s, .start = localTime(2026, 3, 10, 23, 59, 59), .seconds = 3, .deviceId = u"dev-a"_s,
                  .deviceName = u"laptop"_s});
        addEvent({.key = u"tomorrow"_s, .start = localTime(2026, 3, 11), .seconds = 60, .type = u"work"_s});

        work = addTask(u"Work"_s, std::nullopt, u"category"_s);
        report = addTask(u"Report"_s, work, u"todo"_s, 1);
        review = addTask(u"Review"_s, work, u"todo"_s, 2);
        addSession(report, localTime(2026, 3, 10, 8, 25), 600); // overlaps the terminal only
        addSession(review, localTime(2026, 3, 10, 8, 50), 900); // overlaps the idle stretch from 9:00
        addSession(review, localTime(2026, 3, 9, 23, 50), 1200); // began the day before: never a filter period
        clock().setNow(localTime(2026, 3, 11, 9).toMSecsSinceEpoch());
        state().jumpToDate(localTime(2026, 3, 10, 15));
    }

    QString work;
    QString report;
    QString review;
};

TEST_F(InsightsDay, FilesEveryEventOfTheDayUnderItsDeviceNewestFirst)
{
    const ActivityData day = *loaded().activity;
    EXPECT_EQ(keysOf(day.deviceBlocks), (QStringList{u"laptop"_s, u"desk"_s})); // two ids of one name share a track
    EXPECT_EQ(day.deviceBlocks[0].blocks.size(), 3);
    EXPECT_EQ(day.deviceBlocks[0].blocks.first().title, u"late"_s);
    const TimeBlock& editor = day.deviceBlocks[0].blocks.last();
    EXPECT_EQ(editor.title, u"editor"_s);
    EXPECT_EQ(editor.subtitle, u"editor window"_s);
    EXPECT_TRUE(editor.id.startsWith(u"evt-"_s));
    EXPECT_NEAR(editor.color.alphaF(), 0.8, 0.01);
    EXPECT_EQ(editor.color.rgb(), QColor(u"#2563EB"_s).rgb()); // the "work" type's colour
    EXPECT_FALSE(editor.isHighlighted);
    EXPECT_EQ(day.events.size(), 5);
    EXPECT_EQ(day.idleSeconds, 900);

    // The software breakdown covers the whole day of every device, the last second too; no idle row while hidden.
    EXPECT_EQ(idsOf(day.softwareBreakdown), (QStringList{u"default=3"_s, u"entertainment=300"_s, u"work=1800"_s}));
    const CategoryBreakdown& workGroup = day.softwareBreakdown[2];
    ASSERT_EQ(workGroup.items.size(), 2);
    EXPECT_EQ(workGroup.items[0].id, u"work_editor"_s);
    EXPECT_EQ(workGroup.items[0].totalSeconds, 1200);
}

TEST_F(InsightsDay, ShowingIdleAddsIdleBlocksAndTheIdleRowLast)
{
    state().toggleIdleDisplay();
    const ActivityData day = *loaded().activity;
    const QList<TimeBlock>& laptop = day.deviceBlocks[0].blocks;
    const auto idle = std::find_if(laptop.begin(), laptop.end(), [](const TimeBlock& b) { return b.isPlaceholder; });
    ASSERT_NE(idle, laptop.end());
    EXPECT_EQ(idle->title, u"idle"_s);
    EXPECT_EQ(idle->color, QColor::fromRgba(0xFFE0E0E0));
    const CategoryBreakdown& last = day.softwareBreakdown.last();
    EXPECT_TRUE(last.isIdle);
    EXPECT_EQ(last.id, u"idle"_s);
    EXPECT_EQ(last.totalSeconds, 900);
    EXPECT_TRUE(last.items.isEmpty());
}

TEST_F(InsightsDay, TasksAreGroupedByCategoryWithTheirSecondsOfTheDay)
{
    const ActivityData day = *loaded().activity;
    ASSERT_EQ(day.taskBreakdown.size(), 1);
    EXPECT_EQ(day.taskBreakdown[0].id, work);
    EXPECT_EQ(day.taskBreakdown[0].label, u"Work"_s);
    // Review: 900 s today and the 600 s of its late session that fall after midnight.
    EXPECT_EQ(day.taskBreakdown[0].totalSeconds, 600 + 900 + 600);
    QHash<QString, qint64> actual;
    for (const Tasks& task : day.activeTasks)
        actual.insert(task.title, task.actualDurationSeconds.value_or(-1));
    EXPECT_EQ(actual.value(u"Report"_s), 600);
    EXPECT_EQ(actual.value(u"Review"_s), 1500);
}

TEST_F(InsightsDay, ASelectedTaskNarrowsTheDayToItsSessions)
{
    state().toggleIdleDisplay();
    state().selectTask(review); // 8:50–9:05 overlaps only the idle stretch from 9:00
    const ActivityData day = *loaded().activity;
    ASSERT_EQ(day.taskPeriods.size(), 1);
    EXPECT_EQ(day.idleSeconds, 900); // overlapping idle counts whole
    ASSERT_EQ(day.deviceBlocks.size(), 1);
    ASSERT_EQ(day.deviceBlocks[0].blocks.size(), 1);
    EXPECT_TRUE(day.deviceBlocks[0].blocks[0].isPlaceholder);
    EXPECT_TRUE(day.deviceBlocks[0].blocks[0].isHighlighted);
    EXPECT_EQ(idsOf(day.softwareBreakdown), (QStringList{u"idle=900"_s}));

    state().selectTask(report); // 8:25–8:35 overlaps only the terminal from 8:30
    const ActivityData narrowed = *loaded().activity;
    EXPECT_EQ(idsOf(narrowed.softwareBreakdown), (QStringList{u"work=600"_s}));
    EXPECT_EQ(narrowed.idleSeconds, 0);
}

TEST_F(InsightsDay, ACategoryWithoutClosedSessionsFiltersNothing)
{
    const QString other = addTask(u"Home"_s, std::nullopt, u"category"_s);
    const QString chores = addTask(u"Chores"_s, other);
    addSession(chores, localTime(2026, 3, 10, 10), std::nullopt); // still running
    loaded();
    state().selectDailyTask(other);
    const ActivityData day = *loaded().activity;
    EXPECT_TRUE(day.taskPeriods.isEmpty());
    EXPECT_EQ(day.deviceBlocks.size(), 2);
    EXPECT_FALSE(day.deviceBlocks[0].blocks[0].isHighlighted);
}

TEST(InsightsBreakdown, NamesTheTypelessAndTheNamelessAndColoursByLabel)
{
    const QHash<QString, QColor> colors{{u"work"_s, QColor(Qt::blue)}};
    const QList<TypeUsage> types{{u"work"_s, 40, {{u"editor"_s, 30}, {u"shell"_s, 10}}},
                                 {QString(), 5, {{QString(), 5}}}};
    const auto groups = InsightsFigures::breakdownOf(types, colors, true);
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0].totalSeconds, 40);
    EXPECT_EQ(groups[0].color, QColor(Qt::blue));
    EXPECT_EQ(groups[0].items[0].id, u"work_editor"_s);
    EXPECT_EQ(groups[0].items[1].color, QColor(Qt::blue));
    EXPECT_EQ(groups[1].label, u"Uncategorized"_s);
    EXPECT_EQ(groups[1].items[0].name, u"Unknown"_s);
    EXPECT_EQ(groups[1].color, AppStyle::getColorForCategory(u"Uncategorized"_s));
    EXPECT_EQ(InsightsFigures::breakdownOf(types, colors, false)[0].items[0].id, u"editor"_s);
}

// ---- a week, month or year -------------------------------------------------------------------------------------

// March 2026 in Berlin (the clock goes forward on Sunday the 29th): usage on two devices of one name and a third,
// and a task with sessions.
class InsightsPeriod : public test::InsightsFixture {
public:
    void SetUp() override
    {
        m_zone.emplace("Europe/Berlin");
        InsightsFixture::SetUp();
        addEvent({.key = u"editor"_s, .start = localTime(2026, 3, 23, 9), .seconds = 3600, .type = u"work"_s,
                  .deviceId = u"dev-a"_s, .deviceName = u"laptop"_s});
        addEvent({.key = u"terminal"_s, .start = localTime(2026, 3, 29, 0, 30), .seconds = 1800, .type = u"work"_s,
                  .deviceId = u"dev-b"_s, .deviceName = u"laptop"_s});
        addEvent({.key = u"player"_s, .start = localTime(2026, 3, 29, 23, 59, 30), .seconds = 20,
                  .type = u"entertainment"_s, .deviceId = u"dev-c"_s, .deviceName = u"desk"_s});
        addEvent({.key = u"next_week"_s, .start = localTime(2026, 3, 30, 0, 0), .seconds = 60,
                  .deviceId = u"dev-c"_s, .deviceName = u"desk"_s});
        addIdle(localTime(2026, 3, 24, 10), 600, u"dev-a"_s, u"laptop"_s);
        work = addTask(u"Work"_s, std::nullopt, u"category"_s);
        home = addTask(u"Home"_s, std::nullopt, u"category"_s, 5);
        report = addTask(u"Report"_s, work);
        chores = addTask(u"Chores"_s, home);
        addSession(report, localTime(2026, 3, 23, 8, 50), 1200);      // overlaps the editor
        addSession(chores, localTime(2026, 3, 25, 18), 600);          // no usage meanwhile
        clock().setNow(localTime(2026, 4, 15, 12).toMSecsSinceEpoch());
        state().switchScope(InsightsScope::Week);
        state().jumpToDate(localTime(2026, 3, 25, 12)); // a Wednesday: the whole week is shown
    }

    qint64 sqlSum(const QDateTime& start, const QDateTime& end, const QString& extra = {})
    {
        return value(u"SELECT COALESCE(SUM(duration_seconds), 0) FROM usage_events WHERE is_deleted = 0 AND "
                     "category != 'idle' AND start_time >= ? AND start_time < ?"_s + extra,
                     {start.toMSecsSinceEpoch(), end.toMSecsSinceEpoch()})
            .toLongLong();
    }

    void TearDown() override
    {
        InsightsFixture::TearDown();
        m_zone.reset();
    }

    QString work;
    QString home;
    QString report;
    QString chores;

private:
    std::optional<test::ScopedTimeZone> m_zone;
};

TEST_F(InsightsPeriod, AWholePastWeekMatchesADirectSum)
{
    state().invalidate();
    const InsightsData& data = loaded();
    EXPECT_EQ(data.range.start, localTime(2026, 3, 23));
    EXPECT_EQ(data.range.end, localTime(2026, 3, 30));
    const PeriodStatsData& p = *data.periodStats;
    EXPECT_EQ(p.totalUsageSeconds, sqlSum(data.range.start, data.range.end));
    EXPECT_EQ(p.totalUsageSeconds, 3600 + 1800 + 20);
    EXPECT_EQ(p.idleSeconds, 600);
    EXPECT_EQ(p.taskSeconds, 1800);
    EXPECT_EQ(idsOf(p.categories), (QStringList{u"work=5400"_s, u"entertainment=20"_s}));
    EXPECT_EQ(p.categories[0].items.size(), 2);
    EXPECT_EQ(p.apps.first(), (AppUsage{u"editor"_s, 3600}));

    // Seven day bars at local midnights; the short Sunday keeps its own events.
    ASSERT_EQ(p.trendKind, TrendKind::Days);
    ASSERT_EQ(p.trend.size(), 7);
    EXPECT_EQ(p.trend[0], (DailyBarData{localTime(2026, 3, 23), 3600}));
    EXPECT_EQ(p.trend[6], (DailyBarData{localTime(2026, 3, 29), 1820}));
    qint64 barSum = 0;
    for (const DailyBarData& bar : p.trend)
        barSum += bar.seconds;
    EXPECT_EQ(barSum, p.totalUsageSeconds);

    // Devices by name, most recently active first; one name covers both of its ids.
    QStringList devices;
    for (const DeviceItem& d : p.devices)
        devices.append(d.key + u'/' + d.label);
    EXPECT_EQ(devices, (QStringList{u"All/all_devices"_s, u"desk/desk"_s, u"laptop/laptop"_s}));
    EXPECT_FALSE(p.devices[0].type);
    EXPECT_EQ(p.devices[2].type, u"desktop"_s);

    // Tasks with sessions in the range; the breakdown leaves out the one without usage.
    EXPECT_EQ(p.activeTasks.size(), 2);
    EXPECT_EQ(p.categoryTasks.size(), 2);
    ASSERT_EQ(p.taskBreakdown.size(), 1);
    EXPECT_EQ(p.taskBreakdown[0].title, u"Report"_s);
    EXPECT_EQ(p.taskBreakdown[0].totalSeconds, 3600);
    EXPECT_EQ(p.taskBreakdown[0].categories[0].id, u"work"_s);
}

TEST_F(InsightsPeriod, ADeviceNameFiltersUsageButNotTasks)
{
    state().selectDevice(u"laptop"_s);
    const PeriodStatsData p = *loaded().periodStats;
    EXPECT_EQ(p.totalUsageSeconds, 5400);
    EXPECT_EQ(p.idleSeconds, 600);
    EXPECT_EQ(p.taskSeconds, 1800);
    EXPECT_EQ(p.selectedDevice, u"laptop"_s);

    state().selectDevice(u"no such device"_s); // counts as all devices
    EXPECT_EQ(loaded().periodStats->totalUsageSeconds, 5420);
}

TEST_F(InsightsPeriod, ACategoryNarrowsOnlyTaskTimeAndTaskList)
{
    state().selectCategory(home);
    const PeriodStatsData p = *loaded().periodStats;
    EXPECT_EQ(p.taskSeconds, 600);
    ASSERT_EQ(p.activeTasks.size(), 1);
    EXPECT_EQ(p.activeTasks[0].title, u"Chores"_s);
    EXPECT_EQ(p.totalUsageSeconds, 5420);
}

TEST_F(InsightsPeriod, ASelectedTaskNarrowsUsageToItsSessions)
{
    state().selectTask(report);
    const PeriodStatsData p = *loaded().periodStats;
    EXPECT_EQ(p.totalUsageSeconds, 3600); // the overlapping event counts whole
    EXPECT_EQ(p.taskSeconds, 1200);
    EXPECT_EQ(idsOf(p.categories), (QStringList{u"work=3600"_s}));
    ASSERT_EQ(p.trend.size(), 7);
    EXPECT_EQ(p.trend[0].seconds, 1200); // the sessions are the trend's source
}

TEST_F(InsightsPeriod, ATaskWithoutClosedSessionsShowsNothingAtAll)
{
    const QString idle = addTask(u"Idle task"_s, work);
    addSession(idle, localTime(2026, 3, 24, 9), std::nullopt);
    state().selectTask(idle);
    const PeriodStatsData p = *loaded().periodStats;
    EXPECT_EQ(p.totalUsageSeconds, 0);
    EXPECT_EQ(p.taskSeconds, 0);
    EXPECT_TRUE(p.categories.isEmpty());
    EXPECT_TRUE(p.apps.isEmpty());
    EXPECT_TRUE(p.trend.isEmpty());
}

TEST_F(InsightsPeriod, AYearHasBarsForItsMonthsWithUse)
{
    addEvent({.key = u"editor"_s, .start = localTime(2026, 1, 31, 23, 30), .seconds = 100, .type = u"work"_s});
    state().switchScope(InsightsScope::Year);
    const PeriodStatsData p = *loaded().periodStats;
    ASSERT_EQ(p.trendKind, TrendKind::Months);
    EXPECT_EQ(p.trend, (QList<DailyBarData>{{localTime(2026, 1, 1), 100}, {localTime(2026, 3, 1), 5480}}));
}

TEST(InsightsHourBars, SplitsIntervalsAtLocalHoursOfTheDay)
{
    test::ScopedTimeZone zone("Europe/Berlin");
    const DateTimeRange day{localTime(2026, 3, 29), localTime(2026, 3, 30)}; // 02:00 does not exist
    const QList<UsageInterval> intervals{
        {localTime(2026, 3, 29, 1, 50).toMSecsSinceEpoch(), 1200}, // 10 min before the jump, 10 min after it
        {localTime(2026, 3, 29, 10, 59, 59).toMSecsSinceEpoch() + 600, 1}, // 0.4 s + 0.6 s, rounded per piece
        {localTime(2026, 3, 29, 23, 50).toMSecsSinceEpoch(), 1200}, // runs into the next day: the rest is dropped
        {localTime(2026, 3, 29, 5).toMSecsSinceEpoch(), 0},
    };
    const QList<DailyBarData> bars = InsightsFigures::hourBars(day, intervals);
    ASSERT_EQ(bars.size(), 24);
    EXPECT_EQ(bars[1].seconds, 600);
    EXPECT_EQ(bars[3].seconds, 600);
    EXPECT_EQ(bars[10].seconds, 0);
    EXPECT_EQ(bars[11].seconds, 1);
    EXPECT_EQ(bars[23].seconds, 600);
    EXPECT_EQ(bars[0].date, localTime(2026, 3, 29));
}

} // namespace
} // namespace orvane
