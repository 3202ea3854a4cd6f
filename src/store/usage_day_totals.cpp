#include "store/usage_day_totals.h"

#include "store/sql.h"

namespace orvane {
namespace {

const QString kColumns = QStringLiteral("device_id, category, key, app_name, type");

// Rows counted in the totals: live, with a numeric start not before the epoch. The events' own range
// conditions (start_time >= ? AND start_time < ?) leave out text and NULL starts the same way.
QString counted(const QString& row)
{
    return QStringLiteral("%1.is_deleted = 0 AND typeof(%1.start_time) IN ('integer', 'real') AND %1.start_time >= 0")
        .arg(row);
}

QString dayOf(const QString& row)
{
    return QStringLiteral("CAST(%1.start_time / %2 AS INTEGER)").arg(row).arg(UsageDayTotals::kDayMs);
}

// The expressions that make a group, of the table's own row or of `row`; NULL stands as a value of its own
// (x'00' is no text), as in GROUP BY.
QStringList groupParts(const QString& row = {})
{
    const QString prefix = row.isEmpty() ? QString() : row + QLatin1Char('.');
    QStringList parts{row.isEmpty() ? QStringLiteral("day") : dayOf(row)};
    for (const char* column : {"device_id", "category", "key", "app_name", "type"})
        parts << QStringLiteral("IFNULL(%1%2, x'00')").arg(prefix, QLatin1String(column));
    return parts;
}

QString groupKey()
{
    return groupParts().join(QStringLiteral(", "));
}

QString sameGroup(const QString& row)
{
    const QStringList ours = groupParts();
    const QStringList theirs = groupParts(row);
    QStringList equal;
    for (qsizetype i = 0; i < ours.size(); ++i)
        equal << ours[i] + QStringLiteral(" = ") + theirs[i];
    return equal.join(QStringLiteral(" AND "));
}

QString addRow(const QString& row)
{
    return QStringLiteral("INSERT INTO usage_day_totals (day, %2, duration_seconds, event_count) "
                          "VALUES (%3, %1.device_id, %1.category, %1.key, %1.app_name, %1.type, "
                          "IFNULL(%1.duration_seconds, 0), 1) ON CONFLICT (%4) DO UPDATE SET "
                          "duration_seconds = duration_seconds + excluded.duration_seconds, "
                          "event_count = event_count + 1;")
        .arg(row, kColumns, dayOf(row), groupKey());
}

QString removeRow(const QString& row)
{
    return QStringLiteral("UPDATE usage_day_totals SET duration_seconds = duration_seconds - "
                          "IFNULL(%1.duration_seconds, 0), event_count = event_count - 1 WHERE %2; "
                          "DELETE FROM usage_day_totals WHERE %2 AND event_count <= 0;")
        .arg(row, sameGroup(row));
}

void createTrigger(SQLite::Database& db, const char* name, const QString& event, const QString& row,
                   const QString& body)
{
    db.exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER %2 ON usage_events WHEN %3 BEGIN %4 END")
                .arg(QLatin1String(name), event, counted(row), body)
                .toStdString());
}

bool tableExists(SQLite::Database& db)
{
    return sql::scalar(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = "
                                          "'usage_day_totals'"))
        .isValid();
}

// Appends one SELECT of the rows of `table` whose `bounds` condition holds and that pass the filter.
void appendRows(RowSource& source, const QString& table, const QString& bounds, const QVariantList& boundValues,
                const WhereClause& filter)
{
    if (!source.sql.isEmpty())
        source.sql += QStringLiteral(" UNION ALL ");
    source.sql += QStringLiteral("SELECT %1, duration_seconds FROM %2 WHERE %3").arg(kColumns, table, bounds);
    source.values.append(boundValues);
    if (!filter.sql().isEmpty()) {
        source.sql += QStringLiteral(" AND ") + filter.sql();
        source.values.append(filter.values());
    }
}

void appendEvents(RowSource& source, std::optional<qint64> from, std::optional<qint64> to, const WhereClause& filter)
{
    QString bounds;
    QVariantList values;
    if (from) {
        bounds += QStringLiteral("start_time >= ? AND ");
        values << *from;
    }
    if (to) {
        bounds += QStringLiteral("start_time < ? AND ");
        values << *to;
    }
    appendRows(source, QStringLiteral("usage_events"), bounds + QStringLiteral("is_deleted = 0"), values, filter);
}

constexpr const char* kTriggers[] = {"usage_day_totals_insert", "usage_day_totals_delete",
                                     "usage_day_totals_update_old", "usage_day_totals_update_new"};

void createTriggers(SQLite::Database& db)
{
    const QString changedColumns =
        QStringLiteral("UPDATE OF start_time, device_id, category, key, app_name, type, duration_seconds, is_deleted");
    createTrigger(db, kTriggers[0], QStringLiteral("INSERT"), QStringLiteral("NEW"),
                  addRow(QStringLiteral("NEW")));
    createTrigger(db, kTriggers[1], QStringLiteral("DELETE"), QStringLiteral("OLD"),
                  removeRow(QStringLiteral("OLD")));
    createTrigger(db, kTriggers[2], changedColumns, QStringLiteral("OLD"),
                  removeRow(QStringLiteral("OLD")));
    createTrigger(db, kTriggers[3], changedColumns, QStringLiteral("NEW"),
                  addRow(QStringLiteral("NEW")));
}

} // namespace

UsageDayTotals::UsageDayTotals(SQLite::Database& db) : m_available(tableExists(db)) {}

void UsageDayTotals::ensure(SQLite::Database& db)
{
    const bool fill = !tableExists(db);
    db.exec("CREATE TABLE IF NOT EXISTS usage_day_totals (day INTEGER NOT NULL, device_id TEXT, category TEXT, "
            "key TEXT, app_name TEXT, type TEXT, duration_seconds INTEGER NOT NULL, event_count INTEGER NOT NULL)");
    db.exec(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS idx_usage_day_totals_group ON usage_day_totals(%1)")
                .arg(groupKey())
                .toStdString());
    createTriggers(db);
    if (fill) {
        db.exec(QStringLiteral("INSERT INTO usage_day_totals (day, %1, duration_seconds, event_count) "
                               "SELECT %2, %1, SUM(IFNULL(duration_seconds, 0)), COUNT(*) FROM usage_events e "
                               "WHERE %3 GROUP BY 1, 2, 3, 4, 5, 6")
                    .arg(kColumns, dayOf(QStringLiteral("e")), counted(QStringLiteral("e")))
                    .toStdString());
    }
}

void UsageDayTotals::deleteAllEvents(SQLite::Database& db)
{
    const bool kept = tableExists(db);
    for (const char* trigger : kTriggers)
        db.exec(std::string("DROP TRIGGER IF EXISTS ") + trigger);
    db.exec("DELETE FROM usage_events");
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
    const qint64 firstDay = start ? (std::max<qint64>(*start, 0) + kDayMs - 1) / kDayMs : 0;
    const qint64 endDay = end && *end >= 0 ? *end / kDayMs : 0;
    if (!m_available || !start || !end || endDay <= firstDay) {
        appendEvents(source, start, end, filter);
    } else {
        if (*start < firstDay * kDayMs)
            appendEvents(source, start, firstDay * kDayMs, filter);
        if (endDay * kDayMs < *end)
            appendEvents(source, endDay * kDayMs, end, filter);
        appendRows(source, QStringLiteral("usage_day_totals"), QStringLiteral("day >= ? AND day < ?"),
                   {firstDay, endDay}, filter);
    }
    source.sql = QStringLiteral("(") + source.sql + QStringLiteral(")");
    return source;
}

} // namespace orvane
