#include "store/queries/insights_day_query.h"
#include "store/queries/insights_load_query.h"
#include "store/queries/insights_period_query.h"
#include "store/sql.h"
#include "store/sqlite_service.h"
#include "support/qt_printers.h"
#include "support/store_synthetic_year.h"
#include "support/store_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

namespace orvane::test {
namespace {

using usageRows::secondsOf;

// Ten days of the synthetic year in a zone whose local days cut UTC days in two, with two task categories.
class InsightsQueriesTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        SyntheticYear::Options options;
        options.firstDay = QDate(2026, 3, 1);
        options.days = 10;
        options.eventsPerDay = 200;
        devices = options.deviceIds;
        SyntheticYear(options).fill(store());

        work = addTask(u"Work"_s, u"category"_s, std::nullopt);
        home = addTask(u"Home"_s, u"category"_s, std::nullopt);
        report = addTask(u"Report"_s, u"todo"_s, work);
        garden = addTask(u"Garden"_s, u"todo"_s, home);
        addTask(u"Never started"_s, u"todo"_s, work);
        for (int day = 2; day <= 6; ++day) {
            addSession(report, localTime(2026, 3, day, 10), 1800);
            addSession(garden, localTime(2026, 3, day, 17), 900);
        }
    }

    QString addTask(const QString& title, const QString& type, const std::optional<QString>& parent)
    {
        Tasks task;
        task.title = title;
        task.taskType = type;
        task.parentId = parent;
        return store().tasks().insertTask(task);
    }

    void addSession(const QString& taskId, const QDateTime& start, qint64 seconds)
    {
        const qint64 startMs = start.toMSecsSinceEpoch();
        execute(u"INSERT INTO task_sessions (id, task_id, start_time, end_time, duration_seconds, created_at) "
                 "VALUES (?, ?, ?, ?, ?, ?)"_s,
                {sql::newUuid(), taskId, startMs, startMs + seconds * 1000, seconds, startMs});
    }

    static qint64 midnight(int day) { return localTime(2026, 3, day).toMSecsSinceEpoch(); }

    // The week from the 2nd to the 8th of March with one trend bucket per local day.
    InsightsPeriodQuestion week() const
    {
        InsightsPeriodQuestion question{midnight(2), midnight(9), {}, std::nullopt, std::nullopt, {}};
        for (int day = 2; day <= 9; ++day)
            question.trendBoundaries.append(midnight(day));
        return question;
    }

    InsightsPeriodAnswer ask(const InsightsPeriodQuestion& question)
    {
        return store().ask<InsightsPeriodAnswer>(question);
    }

    InsightsDayAnswer askDay(int day, std::optional<QString> categoryId = {}, std::optional<QString> taskId = {})
    {
        return store().ask<InsightsDayAnswer>(
            {QDate(2026, 3, day), midnight(day), midnight(day + 1), std::move(categoryId), std::move(taskId)});
    }

    ScopedTimeZone m_zone{"Asia/Kolkata"};
    QStringList devices;
    QString work, home, report, garden;
};

TEST_F(InsightsQueriesTest, RangeFiguresAgreeWithEachOtherAndWithTheTrend)
{
    const InsightsPeriodAnswer answer = ask(week());
    ASSERT_GT(answer.totalUsageSeconds, 0);
    EXPECT_GT(answer.idleSeconds, 0);
    EXPECT_EQ(secondsOf(answer.types), answer.totalUsageSeconds);
    ASSERT_EQ(answer.trendSeconds.size(), 7);
    EXPECT_EQ(std::accumulate(answer.trendSeconds.begin(), answer.trendSeconds.end(), qint64(0)),
              answer.totalUsageSeconds);
    EXPECT_TRUE(answer.trendIntervals.isEmpty());
    EXPECT_TRUE(test::largestFirst(answer.types));
    for (const TypeUsage& type : answer.types) {
        EXPECT_FALSE(type.type.isEmpty());
        EXPECT_LE(type.apps.size(), 10);
        EXPECT_TRUE(test::largestFirst(type.apps)) << type.type.toStdString();
        // Every type has fewer than ten applications here.
        EXPECT_EQ(secondsOf(type.apps), type.seconds) << type.type.toStdString();
    }
    EXPECT_EQ(answer.apps.size(), 10);
    EXPECT_TRUE(test::largestFirst(answer.apps));
    EXPECT_FALSE(answer.taskPeriods.has_value());
}

TEST_F(InsightsQueriesTest, DevicesSplitTheFigures)
{
    InsightsPeriodQuestion question = week();
    const InsightsPeriodAnswer all = ask(question);
    question.deviceIds = devices.mid(0, 1);
    const InsightsPeriodAnswer first = ask(question);
    question.deviceIds = devices.mid(1);
    const InsightsPeriodAnswer others = ask(question);
    EXPECT_GT(first.totalUsageSeconds, 0);
    EXPECT_GT(others.totalUsageSeconds, 0);
    EXPECT_EQ(first.totalUsageSeconds + others.totalUsageSeconds, all.totalUsageSeconds);
    EXPECT_EQ(first.idleSeconds + others.idleSeconds, all.idleSeconds);
    for (qsizetype i = 0; i < all.trendSeconds.size(); ++i)
        EXPECT_EQ(first.trendSeconds[i] + others.trendSeconds[i], all.trendSeconds[i]) << i;
}

TEST_F(InsightsQueriesTest, WithoutBucketsTheTrendIsTheSingleIntervalsOfTheRange)
{
    const InsightsPeriodQuestion day{midnight(4), midnight(5), {}, std::nullopt, std::nullopt, {}};
    const InsightsPeriodAnswer answer = ask(day);
    EXPECT_TRUE(answer.trendSeconds.isEmpty());
    ASSERT_FALSE(answer.trendIntervals.isEmpty());
    EXPECT_EQ(secondsOf(answer.trendIntervals), answer.totalUsageSeconds);
    for (const UsageInterval& interval : answer.trendIntervals) {
        EXPECT_GE(interval.startMs, day.start);
        EXPECT_LT(interval.startMs, day.end);
    }
}

TEST_F(InsightsQueriesTest, TaskWorkOfTheRangeByTaskAndCategory)
{
    InsightsPeriodQuestion question = week();
    InsightsPeriodAnswer answer = ask(question);
    EXPECT_EQ(answer.taskSeconds, 5 * (1800 + 900));
    EXPECT_EQ(answer.categoryTasks.size(), 2);
    EXPECT_EQ(answer.activeTasks.size(), 2); // the task never started is left out
    ASSERT_EQ(answer.tasks.size(), 2);
    EXPECT_EQ(answer.tasks[0].taskId, report); // the longer sessions saw more usage
    EXPECT_EQ(answer.tasks[0].title, u"Report"_s);
    for (const TaskUsage& task : answer.tasks) {
        EXPECT_EQ(secondsOf(task.types), task.seconds);
        EXPECT_TRUE(test::largestFirst(task.types));
    }

    question.categoryId = home;
    answer = ask(question);
    EXPECT_EQ(answer.taskSeconds, 5 * 900);
    ASSERT_EQ(answer.activeTasks.size(), 1);
    EXPECT_EQ(answer.activeTasks[0].id, garden);
    EXPECT_EQ(answer.tasks.size(), 2); // the per-task usage keeps every active task
}

TEST_F(InsightsQueriesTest, ATaskNarrowsTheUsageToItsSessions)
{
    InsightsPeriodQuestion question = week();
    question.taskId = garden;
    const InsightsPeriodAnswer answer = ask(question);
    ASSERT_TRUE(answer.taskPeriods.has_value());
    EXPECT_EQ(answer.taskPeriods->size(), 5);
    EXPECT_EQ(answer.taskSeconds, 5 * 900);
    EXPECT_GT(answer.totalUsageSeconds, 0);
    EXPECT_LT(answer.totalUsageSeconds, ask(week()).totalUsageSeconds);
    EXPECT_EQ(secondsOf(answer.types), answer.totalUsageSeconds);
    EXPECT_EQ(secondsOf(answer.apps), answer.totalUsageSeconds);
    EXPECT_TRUE(answer.trendSeconds.isEmpty());
    for (const TypeUsage& type : answer.types)
        EXPECT_EQ(secondsOf(type.apps), type.seconds) << type.type.toStdString();

    question.taskId = u"no-such-task"_s;
    const InsightsPeriodAnswer none = ask(question);
    ASSERT_TRUE(none.taskPeriods.has_value());
    EXPECT_TRUE(none.taskPeriods->isEmpty());
    EXPECT_EQ(none.totalUsageSeconds, 0);
    EXPECT_TRUE(none.types.isEmpty());
    EXPECT_TRUE(none.apps.isEmpty());
}

TEST_F(InsightsQueriesTest, ADayWithoutAChoiceShowsAllItsUsageAndWork)
{
    const InsightsDayAnswer day = askDay(4);
    EXPECT_TRUE(day.taskPeriods.isEmpty());
    ASSERT_GT(day.events.size(), 150);
    for (const UsageEvent& event : day.events)
        EXPECT_EQ(event.startTime.date(), QDate(2026, 3, 4));
    EXPECT_GE(day.events.first().startTime, day.events.last().startTime); // newest first
    EXPECT_TRUE(day.usageTypeIds.contains(u"work"_s));

    ASSERT_FALSE(day.software.isEmpty());
    EXPECT_TRUE(std::is_sorted(day.software.begin(), day.software.end(),
                               [](const TypeUsage& a, const TypeUsage& b) { return a.type < b.type; }));
    for (const TypeUsage& type : day.software)
        EXPECT_EQ(secondsOf(type.apps), type.seconds) << type.type.toStdString();
    const InsightsPeriodQuestion sameDay{midnight(4), midnight(5), {}, std::nullopt, std::nullopt, {}};
    EXPECT_EQ(secondsOf(day.software), ask(sameDay).totalUsageSeconds);

    ASSERT_EQ(day.taskTime.size(), 2);
    EXPECT_EQ(day.taskTime[0].title, u"Home"_s); // by title
    EXPECT_EQ(day.taskTime[0].seconds, 900);
    EXPECT_EQ(day.taskTime[1].categoryId, work);
    ASSERT_EQ(day.taskTime[1].tasks.size(), 1);
    EXPECT_EQ(day.taskTime[1].tasks[0].title, u"Report"_s);
    ASSERT_EQ(day.activeTasks.size(), 2);
    for (const Tasks& task : day.activeTasks)
        EXPECT_EQ(task.actualDurationSeconds, task.id == report ? 1800 : 900);
}

TEST_F(InsightsQueriesTest, ACategoryOrTaskNarrowsTheDaysUsageToItsSessions)
{
    const qint64 wholeDay = secondsOf(askDay(4).software);
    const InsightsDayAnswer ofCategory = askDay(4, home);
    ASSERT_EQ(ofCategory.taskPeriods.size(), 1);
    EXPECT_EQ(ofCategory.taskPeriods[0].taskId, garden);
    const InsightsDayAnswer ofTask = askDay(4, home, report); // the task wins over the category
    ASSERT_EQ(ofTask.taskPeriods.size(), 1);
    for (const InsightsDayAnswer* day : {&ofCategory, &ofTask}) {
        ASSERT_FALSE(day->software.isEmpty());
        EXPECT_GT(secondsOf(day->software), 0);
        EXPECT_LT(secondsOf(day->software), wholeDay);
        EXPECT_TRUE(test::largestFirst(day->software));
        for (const TypeUsage& type : day->software) {
            EXPECT_FALSE(type.type.isEmpty());
            EXPECT_EQ(secondsOf(type.apps), type.seconds);
        }
        EXPECT_EQ(day->taskTime.size(), 2); // the work of the day stays whole
    }
    // A choice without sessions that day narrows nothing.
    EXPECT_EQ(secondsOf(askDay(8, home).software), secondsOf(askDay(8).software));
}

TEST_F(InsightsQueriesTest, CategoriesOfOneTitleStayApart)
{
    const QString otherWork = addTask(u"Work"_s, u"category"_s, std::nullopt);
    addSession(addTask(u"Mail"_s, u"todo"_s, otherWork), localTime(2026, 3, 4, 14), 600);
    const InsightsDayAnswer day = askDay(4);
    ASSERT_EQ(day.taskTime.size(), 3);
    EXPECT_EQ(day.taskTime[1].title, u"Work"_s);
    EXPECT_EQ(day.taskTime[2].title, u"Work"_s);
    EXPECT_NE(day.taskTime[1].categoryId, day.taskTime[2].categoryId);
    EXPECT_EQ(day.taskTime[1].tasks.size() + day.taskTime[2].tasks.size(), 2);
}

// One load reads the device list once and resolves a period's device name against it: every id of the name.
TEST_F(InsightsQueriesTest, ALoadReadsTheDevicesOnceAndCoversEveryIdOfTheChosenName)
{
    InsightsLoadQuestion first{.period = week()};
    const InsightsLoadAnswer read = store().ask<InsightsLoadAnswer>(first);
    QStringList ids;
    for (const DeviceOverview& device : read.devices)
        ids.append(device.deviceId);
    ids.sort();
    QStringList expected = devices;
    expected.sort();
    EXPECT_EQ(ids, expected);
    ASSERT_TRUE(read.period.has_value());
    EXPECT_EQ(read.period->totalUsageSeconds, ask(week()).totalUsageSeconds);
    EXPECT_FALSE(read.day.has_value());

    // Known devices are not read again: two ids under one name, as an earlier load may have seen them.
    const QList<DeviceOverview> known{{devices[0], u"laptop"_s, {}, {}, {}, {}},
                                      {devices[1], u"laptop"_s, {}, {}, {}, {}},
                                      {devices[2], u"desk"_s, {}, {}, {}, {}}};
    InsightsLoadQuestion laptop{.period = week(), .deviceName = u"laptop"_s, .knownDevices = known};
    const InsightsLoadAnswer narrowed = store().ask<InsightsLoadAnswer>(laptop);
    ASSERT_EQ(narrowed.devices.size(), 3);
    EXPECT_EQ(narrowed.devices[0].name, u"laptop"_s);
    InsightsPeriodQuestion bothIds = week();
    bothIds.deviceIds = devices.mid(0, 2);
    ASSERT_TRUE(narrowed.period.has_value());
    EXPECT_EQ(narrowed.period->totalUsageSeconds, ask(bothIds).totalUsageSeconds);
    EXPECT_LT(narrowed.period->totalUsageSeconds, read.period->totalUsageSeconds);

    InsightsLoadQuestion day{.day = InsightsDayQuestion{QDate(2026, 3, 4), midnight(4), midnight(5), {}, {}},
                             .knownDevices = known};
    const InsightsLoadAnswer dayAnswer = store().ask<InsightsLoadAnswer>(day);
    ASSERT_TRUE(dayAnswer.day.has_value());
    EXPECT_FALSE(dayAnswer.period.has_value());
    EXPECT_EQ(dayAnswer.day->events.size(), askDay(4).events.size());
}

} // namespace
} // namespace orvane::test
