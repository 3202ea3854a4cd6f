#include "store/usage_day_totals.h"

#include "store/sql.h"
#include "store/usage_event_dao.h"
#include "store/usage_event_summaries.h"
#include "store/usage_summary_batch.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

const QString kTotalsColumns = u"device_id, category, key, app_name, type"_s;

// Rows counted in the totals: live, with a numeric start not before the epoch. The events' own range
// conditions (start_time >= ? AND start_time < ?) leave out text and NULL starts the same way.
QString counted(const QString& row)
{
    return u"%1.is_deleted = 0 AND typeof(%1.start_time) IN ('integer', 'real') AND %1.start_time >= 0"_s
        .arg(row);
}

QString dayOf(const QString& row)
{
    return u"CAST(%1.start_time / %2 AS INTEGER)"_s.arg(row).arg(UsageDayTotals::kDayMs);
}

// The expressions that make a group, of the table's own row or of `row`; NULL stands as a value of its own
// (x'00' is no text), as in GROUP BY.
QStringList groupParts(const QString& row = {})
{
    const QString prefix = row.isEmpty() ? QString() : row + QLatin1Char('.');
    QStringList parts{row.isEmpty() ? u"day"_s : dayOf(row)};
    for (const char* column : {"device_id", "category", "key", "app_name", "type"})
        parts << u"IFNULL(%1%2, x'00')"_s.arg(prefix, QLatin1String(column));
    return parts;
}

QString groupKey()
{
    return groupParts().join(u", "_s);
}

QString sameGroup(const QString& row)
{
    const QStringList ours = groupParts();
    const QStringList theirs = groupParts(row);
    QStringList equal;
    for (qsizetype i = 0; i < ours.size(); ++i)
        equal << ours[i] + u" = "_s + theirs[i];
    return equal.join(u" AND "_s);
}

QString addRow(const QString& row)
{
    return u"INSERT INTO usage_day_totals (day, %2, duration_seconds, event_count) "
            "VALUES (%3, %1.device_id, %1.category, %1.key, %1.app_name, %1.type, "
            "IFNULL(%1.duration_seconds, 0), 1) ON CONFLICT (%4) DO UPDATE SET "
            "duration_seconds = duration_seconds + excluded.duration_seconds, "
            "event_count = event_count + 1;"_s
        .arg(row, kTotalsColumns, dayOf(row), groupKey());
}

QString removeRow(const QString& row)
{
    return u"UPDATE usage_day_totals SET duration_seconds = duration_seconds - "
            "IFNULL(%1.duration_seconds, 0), event_count = event_count - 1 WHERE %2; "
            "DELETE FROM usage_day_totals WHERE %2 AND event_count <= 0;"_s
        .arg(row, sameGroup(row));
}

bool tableExists(SQLite::Database& db)
{
    return sql::scalar(db, u"SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = "
                            "'usage_day_totals'"_s)
        .isValid();
}

// Appends one SELECT of the rows of `table` whose `bounds` condition holds and that pass the filter.
void appendRows(RowSource& source, const QString& table, const QString& bounds, const QVariantList& boundValues,
                const WhereClause& filter)
{
    if (!source.sql.isEmpty())
        source.sql += u" UNION ALL "_s;
    source.sql += u"SELECT %1, duration_seconds FROM %2 WHERE %3"_s.arg(kTotalsColumns, table, bounds);
    source.values.append(boundValues);
    if (!filter.sql().isEmpty()) {
        source.sql += u" AND "_s + filter.sql();
        source.values.append(filter.values());
    }
}

void appendEvents(RowSource& source, std::optional<qint64> from, std::optional<qint64> to, const WhereClause& filter)
{
    QString bounds;
    QVariantList values;
    if (from) {
        bounds += u"start_time >= ? AND "_s;
        values << *from;
    }
    if (to) {
        bounds += u"start_time < ? AND "_s;
        values << *to;
    }
    appendRows(source, UsageEventDao::eventsByTime(), bounds + u"is_deleted = 0"_s, values, filter);
}

constexpr const char* kDayTotalTriggers[] = {"usage_day_totals_insert", "usage_day_totals_delete",
                                     "usage_day_totals_update_old", "usage_day_totals_update_new"};

void createTriggers(SQLite::Database& db)
{
    const QString changedColumns =
        u"UPDATE OF start_time, device_id, category, key, app_name, type, duration_seconds, is_deleted"_s;
    // A batch of recorded events adds its rows in one go (UsageSummaryBatch).
    sql::createUsageEventsTrigger(db, kDayTotalTriggers[0], u"INSERT"_s,
                                  QLatin1String(UsageSummaryBatch::kTriggersActive) + u" AND "_s + counted(u"NEW"_s),
                                  addRow(u"NEW"_s));
    sql::createUsageEventsTrigger(db, kDayTotalTriggers[1], u"DELETE"_s, counted(u"OLD"_s), removeRow(u"OLD"_s));
    sql::createUsageEventsTrigger(db, kDayTotalTriggers[2], changedColumns, counted(u"OLD"_s), removeRow(u"OLD"_s));
    sql::createUsageEventsTrigger(db, kDayTotalTriggers[3], changedColumns, counted(u"NEW"_s), addRow(u"NEW"_s));
}

} // namespace

UsageDayTotals::UsageDayTotals(SQLite::Database& db) : m_db(db), m_available(tableExists(db)) {}

void UsageDayTotals::ensure(SQLite::Database& db)
{
    const bool fill = !tableExists(db);
    db.exec("CREATE TABLE IF NOT EXISTS usage_day_totals (day INTEGER NOT NULL, device_id TEXT, category TEXT, "
            "key TEXT, app_name TEXT, type TEXT, duration_seconds INTEGER NOT NULL, event_count INTEGER NOT NULL)");
    db.exec(u"CREATE UNIQUE INDEX IF NOT EXISTS idx_usage_day_totals_group ON usage_day_totals(%1)"_s
                .arg(groupKey())
                .toStdString());
    // The device list's latest day of each device.
    db.exec("CREATE INDEX IF NOT EXISTS idx_usage_day_totals_device_day ON usage_day_totals(device_id, day)");
    createTriggers(db);
    if (fill)
        addEvents(db, std::numeric_limits<qint64>::min());
}

void UsageDayTotals::addEvents(SQLite::Database& db, qint64 afterRowId)
{
    sql::execute(db, addEventsQuery(), {afterRowId});
}

const QString& UsageDayTotals::addEventsQuery()
{
    // NOT INDEXED keeps the planner on the rowid range: the time index covers these columns, and its walk from the
    // first start on would read the whole year for a batch of a hundred rows.
    static const QString query =
        u"INSERT INTO usage_day_totals (day, %1, duration_seconds, event_count) "
         "SELECT %2, %1, SUM(IFNULL(duration_seconds, 0)), COUNT(*) FROM usage_events e NOT INDEXED "
         "WHERE e.rowid > ? AND %3 GROUP BY 1, 2, 3, 4, 5, 6 ON CONFLICT (%4) DO UPDATE SET "
         "duration_seconds = duration_seconds + excluded.duration_seconds, "
         "event_count = event_count + excluded.event_count"_s
            .arg(kTotalsColumns, dayOf(u"e"_s), counted(u"e"_s), groupKey());
    return query;
}

void UsageDayTotals::deleteAllEvents(SQLite::Database& db)
{
    const bool kept = tableExists(db);
    for (const char* trigger : kDayTotalTriggers)
        db.exec(std::string("DROP TRIGGER IF EXISTS ") + trigger);
    UsageEventSummaries::dropTriggers(db);
    db.exec("DELETE FROM usage_events WHERE true"); // a WHERE keeps the change hooks informed
    UsageEventSummaries::clearAndRestore(db);
    if (kept) {
        db.exec("DELETE FROM usage_day_totals");
        createTriggers(db);
    }
}

RowSource UsageDayTotals::liveRows(std::optional<qint64> start, std::optional<qint64> end,
                                   const WhereClause& filter) const
{
    RowSource source;
    // Whole days [firstDay, endDay) come from the totals; the parts of days before and after from the events.
    // Without an end every whole day from the first one on comes from the totals (a range open to the future,
    // such as the catalogue's "this month").
    const qint64 firstDay = start ? (std::max<qint64>(*start, 0) + kDayMs - 1) / kDayMs : 0;
    const qint64 endDay = !end ? std::numeric_limits<qint64>::max() / kDayMs : *end >= 0 ? *end / kDayMs : 0;
    if (m_available && !start && !end) {
        // All of time: every day of the totals, and the live events they leave out (starts that are not a
        // number of at least 0), found through the time index.
        appendRows(source, u"usage_day_totals"_s, u"1"_s, {}, filter);
        for (const char* outside : kStartsOutsideTheTotals)
            appendRows(source, UsageEventDao::eventsByTime(),
                       QLatin1String(outside) + u" AND is_deleted = 0"_s, {}, filter);
    } else if (!m_available || !start || endDay <= firstDay) {
        appendEvents(source, start, end, filter);
    } else {
        if (*start < firstDay * kDayMs)
            appendEvents(source, start, firstDay * kDayMs, filter);
        if (end && endDay * kDayMs < *end)
            appendEvents(source, endDay * kDayMs, end, filter);
        // Over a few months the table is read through in order: cheaper than a lookup per row from the index. A
        // range open to the future holds the days up to the last one in the table, however far its end lies.
        qint64 daysHeld = endDay - firstDay;
        if (!end) {
            const QVariant lastDay = sql::scalar(m_db, u"SELECT MAX(day) FROM usage_day_totals"_s);
            daysHeld = lastDay.isNull() ? 0 : lastDay.toLongLong() + 1 - firstDay;
        }
        appendRows(source, u"usage_day_totals"_s,
                   daysHeld > kDaysReadByIndex ? u"+day >= ? AND +day < ?"_s : u"day >= ? AND day < ?"_s,
                   {firstDay, endDay}, filter);
    }
    source.sql = u"("_s + source.sql + u")"_s;
    return source;
}

} // namespace orvane
