#include "store/savepoint.h"
#include "store/sql.h"
#include "store/sqlite_service.h"
#include "store/store_internals.h"
#include "store/synced_table_store.h"
#include "store/system_app_filter.h"
#include "store/usage_event_dao.h"
#include "store/usage_query_dao.h"
#include "support/store_synthetic_year.h"
#include "support/store_test.h"
#include "support/qt_printers.h"
#include "usage_rows.h"

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

using namespace Qt::StringLiterals;

namespace orvane::test {
namespace {

QStringList joinedRows(SQLite::Database& db, const QString& query)
{
    QStringList result;
    for (const QVariantMap& row : sql::rows(db, query)) {
        QStringList fields;
        for (const QVariant& value : row)
            fields << (value.isNull() ? u"<null>"_s : value.toString());
        result << fields.join(QLatin1Char('|'));
    }
    result.sort();
    return result;
}

class UsageDayTotalsTest : public StoreTest {
protected:
    // The kept totals must equal the live events grouped from scratch.
    void expectTotalsMatchEvents(const char* step)
    {
        const QStringList kept = joinedRows(
            db(), u"SELECT day, device_id, category, key, app_name, type, duration_seconds AS seconds, "
                   "event_count AS events FROM usage_day_totals"_s);
        const QStringList fromEvents = joinedRows(
            db(), u"SELECT start_time / 86400000 AS day, device_id, category, key, app_name, type, "
                   "SUM(duration_seconds) AS seconds, COUNT(*) AS events FROM usage_events "
                   "WHERE is_deleted = 0 GROUP BY 1, 2, 3, 4, 5, 6"_s);
        EXPECT_EQ(kept, fromEvents) << step;
    }

    // So must the device names and, while nothing shortened or removed an event, the longest span of each day.
    void expectSummariesMatchEvents(const char* step, bool longestExact)
    {
        expectTotalsMatchEvents(step);
        const QString live = u"is_deleted = 0 AND "_s + systemAppFilter::literalClause({});
        EXPECT_EQ(joinedRows(db(), u"SELECT device_id, device_name, device_type, event_count FROM usage_device_names"_s),
                  joinedRows(db(), u"SELECT device_id, device_name, device_type, COUNT(*) AS event_count FROM "
                                    "usage_events WHERE %1 AND device_id != '' GROUP BY 1, 2, 3"_s.arg(live)))
            << step;
        const QString longest = u"SELECT start_time / 86400000 AS day, MAX(end_time - start_time) AS longest_ms, "
                                 "MAX(CASE WHEN category IS 'idle' THEN 0 ELSE end_time - start_time END) AS "
                                 "longest_active_ms FROM usage_events WHERE is_deleted = 0 AND end_time IS NOT NULL "
                                 "GROUP BY 1"_s;
        if (longestExact) {
            EXPECT_EQ(joinedRows(db(), u"SELECT day, longest_ms, longest_active_ms FROM usage_day_longest"_s),
                      joinedRows(db(), longest))
                << step;
        }
    }

    void dropTotals()
    {
        for (const char* trigger : {"usage_day_totals_insert", "usage_day_totals_delete", "usage_day_totals_update_old",
                                    "usage_day_totals_update_new"})
            db().exec(std::string("DROP TRIGGER ") + trigger);
        db().exec("DROP TABLE usage_day_totals");
    }
};

// Recording in batches, recording single events, edits, sync and clearing, one after the other: after each step
// every summary equals what the events give from scratch.
TEST_F(UsageDayTotalsTest, SummariesFollowEveryKindOfWrite)
{
    const QDateTime nearMidnightUtc = QDateTime(QDate(2026, 3, 9), QTime(23, 59, 30), Qt::UTC);
    const auto at = [](int day, int hour) { return localTime(2026, 3, day, hour, 0); };
    const struct {
        const char* name;
        std::function<void()> write;
    } steps[] = {
        {"recording",
         [&] {
             store().usageEvents().insertEvents({appEvent("code", at(9, 9), 600), appEvent("code", at(9, 10), 300),
                                        appEvent("slack", at(10, 9), 120), appEvent("code", nearMidnightUtc, 60),
                                        appEvent("code", at(10, 11), 30, u"linux-other"_s),
                                        appEvent("code", at(11, 11), 45, u"linux-old"_s)});
         }},
        {"recording a segment again, longer", [&] { store().usageEvents().insertEvents({appEvent("code", at(9, 9), 900)}); }},
        {"a batch that records a segment twice, a system application and another device's name",
         [&] {
             UsageEvent renamed = appEvent("notes", at(11, 8), 200, u"linux-other"_s);
             renamed.deviceName = u"renamed-host"_s;
             UsageEvent retyped = appEvent("notes", at(11, 7), 400); // the same segment, longer and of a type
             retyped.type = u"work"_s;
             store().usageEvents().insertEvents({appEvent("notes", at(11, 7), 100), appEvent("explorer.exe", at(11, 7), 50),
                                        retyped, renamed, appEvent("code", at(9, 10), 300)});
         }},
        {"merging rows from the server",
         [&] {
             const QVariantMap fromServer{{u"id"_s, u"server-row"_s}, {u"device_id"_s, u"linux-phone"_s},
                                          {u"device_name"_s, u"phone"_s}, {u"category"_s, u"app"_s},
                                          {u"key"_s, u"mail"_s}, {u"type"_s, u"default"_s},
                                          {u"start_time"_s, at(11, 12).toMSecsSinceEpoch()},
                                          {u"end_time"_s, at(11, 13).toMSecsSinceEpoch()},
                                          {u"duration_seconds"_s, 3600}, {u"created_at"_s, 0}};
             SyncedTableStore synced(store());
             synced.mergeRows(u"usage_events"_s, {u"id"_s}, {fromServer},
                              [](const QVariantMap& row) { return QVariantList{row.value(u"id"_s)}; },
                              [](const QVariantMap&, const std::optional<QVariantMap>& local) {
                                  return local ? MergeAction::Update : MergeAction::Insert;
                              });
         }},
        {"renaming an application", [&] { daos().usageEvents.updateAppNameByKey("code", "Code"); }},
        {"re-typing by key", [&] { store().usageEvents().updateTypeByKey("app", "slack", "communication"); }},
        {"deleting a usage type", [&] { store().usageTypes().deleteType("communication"); }},
        {"soft-deleting a row", [&] { db().exec("UPDATE usage_events SET is_deleted = 1 WHERE key = 'slack'"); }},
        {"moving a row to another day",
         [&] { db().exec("UPDATE usage_events SET start_time = start_time + 86400000 WHERE duration_seconds = 300"); }},
        {"replacing a row by id",
         [&] {
             db().exec("INSERT OR REPLACE INTO usage_events (id, device_id, category, key, app_name, type, start_time, "
                       "duration_seconds, created_at) SELECT id, device_id, 'site', 'example.org', NULL, 'default', "
                       "start_time, 5, created_at FROM usage_events WHERE duration_seconds = 60");
         }},
        {"a row without application name or key",
         [&] {
             db().exec("INSERT INTO usage_events (id, device_id, category, start_time, duration_seconds, created_at) "
                       "VALUES ('bare', 'linux-test', 'app', 1773100000000, 7, 0)");
         }},
        {"removing a row outright", [&] { db().exec("DELETE FROM usage_events WHERE duration_seconds = 30"); }},
        {"merging a device into another", [&] { store().account().mergeLocalDeviceData("linux-old", "linux-test"); }},
        {"clearing all data", [&] { store().account().clearAllData(); }},
        {"recording after clearing", [&] { store().usageEvents().insertEvents({appEvent("code", at(12, 9), 60)}); }},
    };
    bool onlyGrown = true; // up to the first step that removes an event, the longest spans are exact
    for (const auto& step : steps) {
        step.write();
        onlyGrown = onlyGrown && std::string_view(step.name) != "soft-deleting a row";
        expectSummariesMatchEvents(step.name, onlyGrown);
    }
    EXPECT_EQ(count(u"usage_summaries_deferred"_s), 0); // every batch handed the summaries back to the triggers
    EXPECT_EQ(count(u"usage_day_totals"_s), 1);
}

TEST_F(UsageDayTotalsTest, FileWithoutTotalsGetsThemOnOpen)
{
    store().usageEvents().insertEvents({appEvent("code", localTime(2026, 3, 9, 9, 0), 600),
                               appEvent("slack", localTime(2026, 3, 10, 9, 0), 120)});
    dropTotals();
    reopen();
    expectTotalsMatchEvents("after opening");
    store().usageEvents().insertEvents({appEvent("code", localTime(2026, 3, 9, 11, 0), 60)});
    expectTotalsMatchEvents("after recording");
}

struct RangeCase {
    const char* name;
    qint64 start;
    qint64 end;
    QStringList devices;
    std::optional<QString> type;
};

// Everything the range queries return for one range, as text, to compare the two ways of reading.
QStringList answers(UsageQueryDao& queries, const RangeCase& c)
{
    const UsageRange range{c.start, c.end, c.devices, c.type};
    QStringList result;
    const auto add = [&](const char* what, const QList<QVariantMap>& rows) {
        for (const QVariantMap& row : rows) {
            QStringList fields;
            for (auto it = row.begin(); it != row.end(); ++it)
                fields << it.key() + QLatin1Char('=') + it.value().toString();
            result << QString::fromLatin1(what) + QLatin1Char(' ') + fields.join(QLatin1Char(' '));
        }
    };
    add("by app", queries.getBreakdownByApp(range));
    add("by type", queries.getBreakdownByType(range));
    add("hierarchy", queries.getSoftwareHierarchy(c.start, c.end));
    const CatalogueRange catalogue{c.start, c.end, c.devices.isEmpty() ? std::nullopt : std::optional(c.devices[0])};
    add("apps", queries.getAllAppsWithDurationAndType(catalogue));
    add("sites", queries.getAllSitesWithDurationAndType(catalogue));
    const CatalogueRange openEnded{c.start, std::nullopt, catalogue.deviceId}; // "this month" and the like
    add("apps from start", queries.getAllAppsWithDurationAndType(openEnded));
    add("sites from start", queries.getAllSitesWithDurationAndType(openEnded));
    result << u"total %1"_s.arg(queries.getTotalDuration(range));
    result << u"idle %1"_s.arg(queries.getIdleTotalDuration(range));
    return result;
}

TEST_F(UsageDayTotalsTest, RangeQueriesGiveWhatTheEventsAloneGive)
{
    // Local midnight is 18:30 UTC here, so local days always cut UTC days in two.
    ScopedTimeZone india("Asia/Kolkata");
    SyntheticYear::Options options;
    options.firstDay = QDate(2026, 3, 1);
    options.days = 5;
    options.eventsPerDay = 150;
    SyntheticYear year(options);
    year.fill(store());
    addUsageRow(db(), {.key = "code", .start = localTime(2026, 3, 2, 1, 0), .seconds = 50, .deleted = true});
    addUsageRow(db(), {.key = "nameless", .start = localTime(2026, 3, 3, 2, 0), .seconds = 70,
                       .appName = QString()});

    const auto localMidnight = [](int day) { return localTime(2026, 3, day).toMSecsSinceEpoch(); };
    const qint64 utcMidnight = QDateTime(QDate(2026, 3, 2), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    const QString device = options.deviceIds[1];
    const RangeCase cases[] = {
        {"three local days", localMidnight(2), localMidnight(5), {}, std::nullopt},
        {"whole UTC days", utcMidnight, utcMidnight + 3 * 86'400'000, {}, std::nullopt},
        {"odd edges", localMidnight(1) + 12'345'678, localMidnight(5) + 1, {}, std::nullopt},
        {"inside one day", localMidnight(3) + 3'600'000, localMidnight(3) + 7'200'000, {}, std::nullopt},
        {"one device and type", localMidnight(1), localMidnight(6), {device}, u"work"_s},
        {"two devices", localMidnight(1), localMidnight(6), options.deviceIds.mid(0, 2), std::nullopt},
        {"from before the epoch", -86'400'000, localMidnight(4), {}, std::nullopt},
        {"empty", localMidnight(3), localMidnight(3), {}, std::nullopt},
    };

    QList<QStringList> withTotals;
    for (const RangeCase& c : cases)
        withTotals << answers(daos().usageQueries, c);

    Savepoint withoutTotals(db(), "without_totals"); // rolled back when it goes out of scope
    dropTotals();
    UsageQueryDao eventsOnly(db());
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(withTotals[static_cast<qsizetype>(i)], answers(eventsOnly, cases[i])) << cases[i].name;
    EXPECT_GT(withTotals[0].size(), 20);
}

} // namespace
} // namespace orvane::test
