#include "store/usage_event_summaries.h"

#include "store/sql.h"
#include "store/system_app_filter.h"
#include "store/usage_summary_batch.h"

#include <QString>

#include <limits>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

constexpr const char* kSummaryTriggers[] = {"usage_day_longest_insert", "usage_day_longest_update",
                                     "usage_device_names_insert", "usage_device_names_delete",
                                     "usage_device_names_update_old", "usage_device_names_update_new"};

bool tableExists(SQLite::Database& db, const QString& table)
{
    return sql::scalar(db, u"SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"_s, {table}).isValid();
}

// Live events with a numeric start and a span; a text start never falls in a range of times.
QString countedSpan(const QString& row)
{
    return u"%1.is_deleted = 0 AND typeof(%1.start_time) IN ('integer', 'real') "
            "AND %1.end_time - %1.start_time IS NOT NULL"_s
        .arg(row);
}

QString raiseLongest(const QString& row)
{
    return u"INSERT INTO usage_day_longest (day, longest_ms, longest_active_ms) VALUES (CAST(%1.start_time / "
            "86400000 AS INTEGER), %1.end_time - %1.start_time, CASE WHEN %1.category IS 'idle' THEN 0 ELSE "
            "%1.end_time - %1.start_time END) ON CONFLICT (day) DO UPDATE SET "
            "longest_ms = MAX(longest_ms, excluded.longest_ms), "
            "longest_active_ms = MAX(longest_active_ms, excluded.longest_active_ms);"_s
        .arg(row);
}

// Live events of a device outside the system applications; the names are a fixed list, written out because a
// trigger takes no bound values.
QString countedDevice(const QString& row)
{
    const QString filter = systemAppFilter::literalClause(row + u"."_s);
    return u"%1.is_deleted = 0 AND %1.device_id IS NOT NULL AND %1.device_id != '' AND %2"_s.arg(row, filter);
}

// The table's key: a name or a type may be NULL, which stands as x'00' (no text), a value of its own.
const QString kDeviceKey = u"device_id, IFNULL(device_name, x'00'), IFNULL(device_type, x'00')"_s;

QString sameDevice(const QString& row)
{
    return u"device_id = %1.device_id AND IFNULL(device_name, x'00') = IFNULL(%1.device_name, x'00') "
            "AND IFNULL(device_type, x'00') = IFNULL(%1.device_type, x'00')"_s
        .arg(row);
}

// The upsert of `rows`, which give device_id, device_name, device_type and a count, into the table.
QString countDevices(const QString& rows)
{
    return u"INSERT INTO usage_device_names (device_id, device_name, device_type, event_count) %1 "
            "ON CONFLICT (%2) DO UPDATE SET event_count = event_count + excluded.event_count"_s
        .arg(rows, kDeviceKey);
}

QString addDevice(const QString& row)
{
    return countDevices(u"VALUES (%1.device_id, %1.device_name, %1.device_type, 1)"_s.arg(row)) + u";"_s;
}

QString removeDevice(const QString& row)
{
    return u"UPDATE usage_device_names SET event_count = event_count - 1 WHERE %1; "
            "DELETE FROM usage_device_names WHERE %1 AND event_count <= 0;"_s
        .arg(sameDevice(row));
}

// The insert triggers stand aside while a batch of recorded events keeps the summaries itself.
QString whileTriggersActive(const QString& condition)
{
    return QLatin1String(UsageSummaryBatch::kTriggersActive) + u" AND "_s + condition;
}

// The FROM and WHERE of the events with a rowid above the bound value that meet `condition`, read by rowid range
// (the time index covers the span's columns, and a walk over it would read the whole year).
QString newEvents(const QString& condition)
{
    return u"FROM usage_events e NOT INDEXED WHERE e.rowid > ? AND "_s + condition;
}

QString raiseLongestOf()
{
    return u"INSERT INTO usage_day_longest (day, longest_ms, longest_active_ms) SELECT CAST(e.start_time / "
            "86400000 AS INTEGER), MAX(e.end_time - e.start_time), MAX(CASE WHEN e.category IS 'idle' THEN 0 "
            "ELSE e.end_time - e.start_time END) %1 GROUP BY 1 ON CONFLICT (day) DO UPDATE SET "
            "longest_ms = MAX(longest_ms, excluded.longest_ms), "
            "longest_active_ms = MAX(longest_active_ms, excluded.longest_active_ms)"_s
        .arg(newEvents(countedSpan(u"e"_s)));
}

QString countDevicesOf()
{
    return countDevices(u"SELECT e.device_id, e.device_name, e.device_type, COUNT(*) %1 GROUP BY 1, 2, 3"_s.arg(
        newEvents(countedDevice(u"e"_s))));
}

void runFromStart(SQLite::Database& db, const QString& query)
{
    sql::execute(db, query, {std::numeric_limits<qint64>::min()});
}

} // namespace

void UsageEventSummaries::ensure(SQLite::Database& db)
{
    const bool fillLongest = !tableExists(db, u"usage_day_longest"_s);
    // A file of an earlier release keeps its device names without the key: they are counted again from the events.
    const bool fillDevices = !sql::scalar(db, u"SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = "
                                               "'idx_usage_device_names_key'"_s)
                                  .isValid();
    if (fillDevices)
        db.exec("DROP TABLE IF EXISTS usage_device_names");
    db.exec("CREATE TABLE IF NOT EXISTS usage_day_longest (day INTEGER PRIMARY KEY, longest_ms NOT NULL, "
            "longest_active_ms NOT NULL)");
    db.exec("CREATE TABLE IF NOT EXISTS usage_device_names (device_id TEXT NOT NULL, device_name TEXT, "
            "device_type TEXT, event_count INTEGER NOT NULL)");
    db.exec(sql::utf8(u"CREATE UNIQUE INDEX IF NOT EXISTS idx_usage_device_names_key ON usage_device_names(%1)"_s.arg(
        kDeviceKey)));
    createTriggers(db);
    if (fillLongest)
        runFromStart(db, raiseLongestOf());
    if (fillDevices)
        runFromStart(db, countDevicesOf());
}

const QStringList& UsageEventSummaries::addEventsQueries()
{
    static const QStringList queries{raiseLongestOf(), countDevicesOf()};
    return queries;
}

bool UsageEventSummaries::available(SQLite::Database& db)
{
    return tableExists(db, u"usage_day_longest"_s) && tableExists(db, u"usage_device_names"_s);
}

void UsageEventSummaries::createTriggers(SQLite::Database& db)
{
    const QString spanColumns = u"UPDATE OF start_time, end_time, is_deleted, category"_s;
    const QString deviceColumns = u"UPDATE OF device_id, device_name, device_type, is_deleted, app_name, key"_s;
    sql::createUsageEventsTrigger(db, kSummaryTriggers[0], u"INSERT"_s,
                                  whileTriggersActive(countedSpan(u"NEW"_s)), raiseLongest(u"NEW"_s));
    sql::createUsageEventsTrigger(db, kSummaryTriggers[1], spanColumns, countedSpan(u"NEW"_s), raiseLongest(u"NEW"_s));
    sql::createUsageEventsTrigger(db, kSummaryTriggers[2], u"INSERT"_s,
                                  whileTriggersActive(countedDevice(u"NEW"_s)), addDevice(u"NEW"_s));
    sql::createUsageEventsTrigger(db, kSummaryTriggers[3], u"DELETE"_s,
                                  countedDevice(u"OLD"_s), removeDevice(u"OLD"_s));
    sql::createUsageEventsTrigger(db, kSummaryTriggers[4], deviceColumns,
                                  countedDevice(u"OLD"_s), removeDevice(u"OLD"_s));
    sql::createUsageEventsTrigger(db, kSummaryTriggers[5], deviceColumns, countedDevice(u"NEW"_s), addDevice(u"NEW"_s));
}

void UsageEventSummaries::dropTriggers(SQLite::Database& db)
{
    for (const char* trigger : kSummaryTriggers)
        db.exec(std::string("DROP TRIGGER IF EXISTS ") + trigger);
}

void UsageEventSummaries::clearAndRestore(SQLite::Database& db)
{
    if (!available(db))
        return;
    db.exec("DELETE FROM usage_day_longest");
    db.exec("DELETE FROM usage_device_names");
    createTriggers(db);
}

qint64 UsageEventSummaries::longestEventMs(SQLite::Database& db, bool withIdle)
{
    return sql::scalar(db, withIdle ? u"SELECT COALESCE(MAX(longest_ms), 0) FROM usage_day_longest"_s
                                    : u"SELECT COALESCE(MAX(longest_active_ms), 0) FROM usage_day_longest"_s)
        .toLongLong();
}

} // namespace orvane
