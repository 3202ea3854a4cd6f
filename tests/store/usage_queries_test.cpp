#include "store/queries/catalogue_query.h"
#include "store/queries/usage_breakdown_query.h"
#include "store/sqlite_service.h"
#include "store/store_internals.h"
#include "store/usage_query_dao.h"
#include "support/store_test.h"
#include "usage_rows.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

using test::addUsageRow;
using test::localTime;
using test::UsageRow;

qint64 ms(const QDateTime& t)
{
    return t.toMSecsSinceEpoch();
}

// One day of usage with every kind of row the range filters must tell apart.
class UsageQueries : public test::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        const auto at = [](int h, int m = 0) { return localTime(2026, 3, 10, h, m); };
        add({.key = "code", .start = at(9), .seconds = 600, .type = "work"});
        add({.category = "site", .key = "github.com", .start = at(10), .seconds = 300, .type = "work"});
        add({.category = "idle", .key = "idle", .start = at(11), .seconds = 900});
        add({.key = "explorer", .start = at(12), .seconds = 100, .appName = u"Explorer.EXE"_s});
        add({.key = "SearchHost", .start = at(12, 30), .seconds = 80});
        add({.key = "code", .start = at(13), .seconds = 50, .deleted = true});
        add({.key = "game", .start = at(14), .seconds = 200, .deviceId = "laptop", .type = "entertainment"});
        add({.key = "late", .start = localTime(2026, 3, 11, 0, 0), .seconds = 70});
        add({.key = "early", .start = localTime(2026, 3, 9, 23, 50), .seconds = 40});
    }

    void add(const UsageRow& row) { addUsageRow(db(), row); }

    UsageRange day(QStringList devices = {}) const
    {
        return {ms(localTime(2026, 3, 10)), ms(localTime(2026, 3, 11)), std::move(devices), std::nullopt};
    }
};

TEST_F(UsageQueries, RangeTotalsApplyDeviceIdleSystemAndDeletedFilters)
{
    const struct {
        const char* name;
        QStringList devices;
        qint64 total;
    } cases[] = {
        {"every device", {}, 600 + 300 + 200},
        {"one device is an equality", {"linux-test"}, 600 + 300},
        {"a device list", {"linux-test", "laptop"}, 600 + 300 + 200},
        {"an unknown device", {"nobody"}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(store().usageTotals().getTotalDuration(day(c.devices)), c.total) << c.name;

    // The day is half-open: the event at the next midnight belongs to the next day only.
    UsageRange next = day();
    next.start = ms(localTime(2026, 3, 11));
    next.end = ms(localTime(2026, 3, 12));
    EXPECT_EQ(store().usageTotals().getTotalDuration(next), 70);

    EXPECT_EQ(daos().usageQueries.getIdleTotalDuration(day()), 900);
    EXPECT_EQ(daos().usageQueries.getIdleTotalDuration(day({"laptop"})), 0);
    EXPECT_EQ(daos().usageQueries.getDailyTrend(day()).size(), 3);
}

TEST_F(UsageQueries, BreakdownsGroupAndFilterByType)
{
    const auto byType = store().ask<UsageBreakdownAnswer>({day(), true, false});
    EXPECT_TRUE(byType.topApps.isEmpty());
    ASSERT_EQ(byType.types.size(), 2);
    EXPECT_EQ(byType.types[0].type, "work");
    EXPECT_EQ(byType.types[0].seconds, 900);
    EXPECT_EQ(byType.types[1].type, "entertainment");

    UsageRange work = day();
    work.type = u"work"_s;
    const auto byApp = store().ask<UsageBreakdownAnswer>({work, false, true}).topApps;
    ASSERT_EQ(byApp.size(), 2);
    EXPECT_EQ(byApp[0], (TopApp{u"code"_s, u"work"_s, 600}));
    EXPECT_EQ(byApp[1].appName, "github.com");

    const auto hierarchy = daos().usageQueries.getSoftwareHierarchy(day().start, day().end);
    ASSERT_EQ(hierarchy.size(), 3);
    EXPECT_EQ(hierarchy[0]["category"].toString(), "entertainment");
    EXPECT_EQ(hierarchy[1]["app_name"].toString(), "code");
}

TEST_F(UsageQueries, BreakdownByAppKeepsTheTenLargest)
{
    for (int i = 1; i <= 12; ++i)
        add({.key = u"app%1"_s.arg(i), .start = localTime(2026, 3, 10, 15, i), .seconds = 1000 + i});
    const auto rows = store().ask<UsageBreakdownAnswer>({day()}).topApps;
    ASSERT_EQ(rows.size(), 10);
    EXPECT_EQ(rows.front().appName, "app12");
    EXPECT_EQ(rows.back().appName, "app3");
}

TEST_F(UsageQueries, TaskPeriodsCountOverlappingEventsWholeAndOnce)
{
    const auto period = [](int h1, int m1, int h2, int m2) {
        const qint64 s = ms(localTime(2026, 3, 10, h1, m1));
        const qint64 e = ms(localTime(2026, 3, 10, h2, m2));
        return TaskPeriod{s, e, (e - s) / 1000, std::nullopt};
    };
    // code runs 09:00–09:10; both periods overlap it, it still counts once and whole.
    TaskPeriodFilter filter{{period(9, 5, 9, 6), period(9, 8, 9, 20)}, {}, std::nullopt};
    EXPECT_EQ(daos().usageQueries.getTotalDurationForTaskPeriods(filter), 600);

    // The system filter does not apply here: explorer (12:00–12:01:40) counts.
    filter.periods = {period(8, 0, 12, 1)};
    EXPECT_EQ(daos().usageQueries.getTotalDurationForTaskPeriods(filter), 600 + 300 + 100);
    filter.type = u"work"_s;
    EXPECT_EQ(daos().usageQueries.getBreakdownByAppForTaskPeriods(filter).size(), 2);
    EXPECT_EQ(daos().usageQueries.getBreakdownByTypeForTaskPeriods(filter).size(), 2); // the type filter is not applied here

    // Bounds are inclusive: code (09:00-09:10) counts for a period that starts at its end or ends at its start,
    // and not for one a millisecond away.
    const qint64 codeStart = ms(localTime(2026, 3, 10, 9, 0));
    const qint64 codeEnd = codeStart + 600 * 1000;
    const struct {
        const char* name;
        qint64 start;
        qint64 end;
        qint64 total;
    } touching[] = {
        {"period starts where the event ends", codeEnd, codeEnd + 60'000, 600},
        {"period ends where the event starts", codeStart - 60'000, codeStart, 600},
        {"period starts just after the event", codeEnd + 1, codeEnd + 60'000, 0},
        {"period ends just before the event", codeStart - 60'000, codeStart - 1, 0},
    };
    for (const auto& c : touching) {
        filter = {{TaskPeriod{c.start, c.end, (c.end - c.start) / 1000, std::nullopt}}, {}, std::nullopt};
        EXPECT_EQ(daos().usageQueries.getTotalDurationForTaskPeriods(filter), c.total) << c.name;
        EXPECT_EQ(daos().usageQueries.getBreakdownByAppForTaskPeriods(filter).size(), c.total ? 1 : 0) << c.name;
    }

    // An event that began hours before a period and runs through it counts too, once for several periods.
    add({.key = u"long"_s, .start = localTime(2026, 3, 10, 2, 0), .seconds = 5 * 3600});
    filter = {{period(6, 30, 6, 40), period(6, 50, 6, 55)}, {}, std::nullopt};
    EXPECT_EQ(daos().usageQueries.getTotalDurationForTaskPeriods(filter), 5 * 3600);

    filter.periods.clear();
    EXPECT_TRUE(daos().usageQueries.getBreakdownByAppForTaskPeriods(filter).isEmpty());
    EXPECT_EQ(daos().usageQueries.getTotalDurationForTaskPeriods(filter), 0);
}

// The one-pass breakdown of every task's sessions answers as the per-task statement does.
TEST_F(UsageQueries, BreakdownPerTaskMatchesEachTasksPeriods)
{
    const auto at = [](int h, int m = 0) { return ms(localTime(2026, 3, 10, h, m)); };
    const auto session = [&](const QString& task, qint64 start, std::optional<qint64> end, bool deleted = false) {
        sql::execute(db(),
                     u"INSERT INTO task_sessions (id, task_id, start_time, end_time, duration_seconds, created_at, "
                      "is_deleted) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                     {sql::newUuid(), task, start, end ? QVariant(*end) : QVariant(),
                      end ? QVariant((*end - start) / 1000) : QVariant(), start, deleted ? 1 : 0});
    };
    // code (09:00-09:10) overlaps both sessions of "a"; "b" shares it. Ties of equal totals, a NULL name and an
    // open or deleted session on the side.
    add({.key = "tie1", .start = localTime(2026, 3, 10, 9, 20), .seconds = 30, .type = "work"});
    add({.key = "tie2", .start = localTime(2026, 3, 10, 9, 21), .seconds = 30, .type = "life"});
    add({.key = "noname", .start = localTime(2026, 3, 10, 9, 22), .seconds = 30});
    sql::execute(db(), u"UPDATE usage_events SET app_name = NULL WHERE key = 'noname'"_s);
    add({.key = "tie1", .start = localTime(2026, 3, 10, 14, 1), .seconds = 5, .deviceId = "laptop", .type = "zzz"});
    session(u"a"_s, at(9, 5), at(9, 6));
    session(u"a"_s, at(9, 8), at(9, 30));
    session(u"a"_s, at(13, 50), at(14, 10));
    session(u"b"_s, at(8, 0), at(12, 1));
    session(u"b"_s, at(13, 0), std::nullopt);
    session(u"c"_s, at(9, 0), at(10, 0), true);
    session(u"d"_s, at(15, 0), at(15, 30)); // no usage at all
    // Sessions that only touch usage: "f" ends as code starts and "g" starts as code ends, then touches the
    // game's start (14:00) with a second session.
    session(u"f"_s, at(8, 50), at(9, 0));
    session(u"g"_s, at(9, 10), at(9, 15));
    session(u"g"_s, at(13, 55), at(14, 0));
    // Recorded out of order, one inside another: code and the ties count once for "e", and "early" only in the
    // session recorded last.
    add({.key = "early", .start = localTime(2026, 3, 10, 9, 1), .seconds = 60, .type = "work"});
    session(u"e"_s, at(9, 8), at(9, 30));
    session(u"e"_s, at(9, 0), at(9, 9));
    session(u"e"_s, at(9, 20), at(9, 25));

    const auto perTaskStatements = [&](const QStringList& devices) {
        QHash<QString, QList<QVariantMap>> expected;
        for (const QString& task : {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s, u"g"_s}) {
            const auto periods = store().tasks().getTaskTimePeriods(at(0), at(23), task);
            const auto rows = daos().usageQueries.getBreakdownByAppForTaskPeriods({periods, devices, std::nullopt});
            if (!rows.isEmpty()) // tasks without usage are left out
                expected.insert(task, rows);
        }
        return expected;
    };
    for (const QStringList& devices : {QStringList(), QStringList{u"laptop"_s}, QStringList{u"linux-test"_s}}) {
        const auto expected = perTaskStatements(devices);
        EXPECT_EQ(daos().usageQueries.getBreakdownByAppPerTask(at(0), at(23), devices), expected) << devices.join(u',').toStdString();
    }
    const auto perTask = daos().usageQueries.getBreakdownByAppPerTask(at(0), at(23), {});
    EXPECT_EQ(perTask[u"a"_s].size(), 5);
    ASSERT_EQ(perTask[u"f"_s].size(), 1);
    EXPECT_EQ(perTask[u"f"_s][0][u"app_name"_s], u"code"_s);
    EXPECT_EQ(perTask[u"f"_s][0][u"total"_s].toLongLong(), 600);
    ASSERT_EQ(perTask[u"g"_s].size(), 2);
    EXPECT_EQ(perTask[u"g"_s][0][u"app_name"_s], u"code"_s);
    EXPECT_EQ(perTask[u"g"_s][1][u"app_name"_s], u"game"_s);
    EXPECT_TRUE(daos().usageQueries.getBreakdownByAppPerTask(at(16), at(23), {}).isEmpty());

    // A fraction of a second is summed by the database.
    sql::execute(db(), u"UPDATE usage_events SET duration_seconds = 29.5 WHERE key = 'tie2'"_s);
    EXPECT_EQ(daos().usageQueries.getBreakdownByAppPerTask(at(0), at(23), {}), perTaskStatements({}));
}

TEST_F(UsageQueries, CatalogueIgnoresTheSystemFilterAndEndsBeforeItsEnd)
{
    const auto apps = store().ask<CatalogueAnswer>({{}, true, false}).apps;
    QStringList keys;
    for (const auto& app : apps)
        keys << app.key;
    EXPECT_TRUE(keys.contains("explorer"));
    EXPECT_FALSE(keys.contains("github.com"));
    EXPECT_EQ(apps.front().key, "code"); // 600 live seconds; the deleted 50 do not count
    EXPECT_EQ(apps.front().seconds, 600);
    EXPECT_TRUE(apps.front().type.isEmpty()); // not asked for

    CatalogueRange range{ms(localTime(2026, 3, 10)), ms(localTime(2026, 3, 11)), u"linux-test"_s};
    const CatalogueAnswer typed = store().ask<CatalogueAnswer>({range, true, true, true});
    for (const auto& app : typed.apps)
        EXPECT_NE(app.key, "late");
    EXPECT_EQ(typed.apps.front().type, "work");

    ASSERT_EQ(typed.sites.size(), 1);
    EXPECT_EQ(typed.sites[0], (CatalogueEntry{u"github.com"_s, {}, 300, u"work"_s}));
}

// All of time comes from the day totals and the live rows they leave out (a start before 1970, none, or text).
TEST_F(UsageQueries, CatalogueOfAllTimeCountsEveryLiveEvent)
{
    add({.key = "code", .start = localTime(2025, 6, 1, 9), .seconds = 1000});
    execute(u"INSERT INTO usage_events (id, category, key, app_name, start_time, duration_seconds, created_at, "
             "is_deleted) VALUES ('neg', 'app', 'code', 'code', -5, 7, 0, 0), ('null', 'app', 'code', 'code', NULL, "
             "11, 0, 0), ('text', 'app', 'code', 'code', 'soon', 13, 0, 0), ('gone', 'app', 'code', 'code', NULL, "
             "17, 0, 1)"_s);
    const auto expected = value(u"SELECT SUM(duration_seconds) FROM usage_events WHERE category = 'app' AND "
                                 "key = 'code' AND is_deleted = 0"_s)
                              .toLongLong();
    ASSERT_EQ(expected, 600 + 1000 + 7 + 11 + 13);
    for (const auto& app : store().ask<CatalogueAnswer>({}).apps) {
        if (app.key == u"code"_s) {
            EXPECT_EQ(app.seconds, expected);
        }
    }
}

TEST_F(UsageQueries, UncategorizedListsDefaultTypedRowsWithoutSystemOrEmptyKeys)
{
    add({.key = "", .start = localTime(2026, 3, 10, 16), .seconds = 10});
    add({.key = "notes", .start = localTime(2026, 3, 10, 17), .seconds = 10, .title = u"a"_s});
    add({.key = "notes", .start = localTime(2026, 3, 10, 18), .seconds = 10, .title = u"b"_s});
    QStringList found;
    for (const UncategorizedApp& app : store().ask<UncategorizedAppsAnswer>({}).apps)
        found << app.key + "|" + app.title + "|" + app.category;
    found.sort();
    EXPECT_EQ(found, (QStringList{"early||app", "idle||idle", "late||app", "notes|a|app", "notes|b|app"}));
}

TEST_F(UsageQueries, DeviceOverviewsUseAliasesAndFallBackToUnknown)
{
    add({.key = "code", .start = localTime(2026, 3, 12, 9), .seconds = 60, .deviceId = "tablet",
         .deviceName = std::nullopt});
    store().aliases().set(u"device:laptop"_s, u"Work laptop"_s);
    const auto devices = store().usageTotals().getDeviceOverviews();
    ASSERT_EQ(devices.size(), 3);
    EXPECT_EQ(devices[0].deviceId, "tablet");
    EXPECT_EQ(devices[0].name, "Unknown Device");
    EXPECT_EQ(devices[1].deviceId, "linux-test"); // its latest event is the one at the next midnight
    EXPECT_EQ(devices[1].name, "test-host");
    EXPECT_EQ(devices[2].name, "Work laptop");
    EXPECT_EQ(devices[2].lastActive, localTime(2026, 3, 10, 14).addSecs(200));
}

// The device list read through the indexes gives what a walk over every event gives.
TEST_F(UsageQueries, DeviceOverviewsMatchAScanOfEveryEvent)
{
    const auto describe = [](const QList<DeviceOverview>& devices) {
        QStringList lines;
        for (const DeviceOverview& d : devices)
            lines << d.deviceId + u'|' + d.name + u'|' + d.deviceType + u'|'
                    + (d.lastActive ? QString::number(d.lastActive->toMSecsSinceEpoch()) : u"-"_s);
        return lines;
    };
    const auto scan = [&] {
        return describe(StoreInternals::daos(store()).usageQueries.getDeviceOverviewsByScan());
    };
    // A device renamed over time (the largest name counts, not the latest), one seen only through deleted or
    // system rows, one without a name whose last days had only system rows, a long event from the day before that
    // ends last, equal last ends.
    add({.key = "code", .start = localTime(2026, 2, 1, 9), .deviceId = "tablet", .deviceName = u"zeta"_s});
    add({.key = "code", .start = localTime(2026, 3, 12, 9), .deviceId = "tablet", .deviceName = u"alpha"_s});
    add({.key = "code", .start = localTime(2026, 3, 12, 10), .deviceId = "tablet", .deviceName = std::nullopt});
    add({.key = "code", .start = localTime(2026, 3, 13, 9), .deviceId = "gone", .deleted = true});
    add({.key = "explorer", .start = localTime(2026, 3, 13, 9), .deviceId = "gone"});
    add({.key = "code", .start = localTime(2026, 3, 5, 9), .deviceId = "phone", .deviceName = std::nullopt});
    add({.key = "explorer", .start = localTime(2026, 3, 9, 9), .deviceId = "phone", .deviceName = std::nullopt});
    add({.key = "explorer", .start = localTime(2026, 3, 14, 9), .deviceId = "phone", .deviceName = std::nullopt});
    add({.key = "code", .start = localTime(2026, 3, 4, 20), .seconds = 30 * 3600, .deviceId = "desk"});
    add({.key = "code", .start = localTime(2026, 3, 5, 9), .deviceId = "desk"});
    add({.key = "code", .start = localTime(2026, 3, 5, 8), .seconds = 3 * 3600 + 60, .deviceId = "desk2"});
    add({.key = "code", .start = localTime(2026, 3, 6, 1), .seconds = 60, .deviceId = "desk3"});
    sql::execute(db(), u"UPDATE usage_events SET device_type = 'phone' WHERE device_id = 'tablet' "
                        "AND device_name = 'zeta'"_s);
    store().aliases().set(u"device:phone"_s, u"My phone"_s);

    const QStringList expected = scan();
    ASSERT_EQ(expected.size(), 7);
    EXPECT_EQ(describe(store().usageTotals().getDeviceOverviews()), expected);
    EXPECT_TRUE(expected.front().startsWith(u"tablet|zeta|phone|"_s)) << expected.front().toStdString();

    // Rows the day totals leave out (a start before 1970) are read by the scan itself.
    sql::execute(db(), u"UPDATE usage_events SET start_time = -5 WHERE device_id = 'phone'"_s);
    EXPECT_EQ(describe(store().usageTotals().getDeviceOverviews()), scan());
}

} // namespace
} // namespace orvane
