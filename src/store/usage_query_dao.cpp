#include "store/usage_query_dao.h"

#include "store/sql.h"
#include "store/system_app_filter.h"
#include "store/usage_day_totals.h"

namespace orvane {
namespace {

const QString kEvents = QStringLiteral(" FROM usage_events WHERE ");

} // namespace

UsageQueryDao::UsageQueryDao(SQLite::Database& db) : m_db(db), m_dayTotals(db) {}

WhereClause UsageQueryDao::usageFilter(const UsageRange& range, bool withType) const
{
    WhereClause where;
    where.addDevices(range.deviceIds);
    if (withType && range.type)
        where.add(QStringLiteral("type = ?"), {*range.type});
    where.add(QStringLiteral("category != 'idle'"));
    where.add(systemAppFilter::clause(), systemAppFilter::args());
    return where;
}

std::optional<WhereClause> UsageQueryDao::periodFilter(const TaskPeriodFilter& filter, bool withType) const
{
    if (filter.periods.isEmpty())
        return std::nullopt;
    QStringList overlaps;
    QVariantList values;
    qint64 latestEnd = filter.periods.first().endTime;
    for (const TaskPeriod& period : filter.periods) {
        overlaps.append(QStringLiteral("(start_time < ? AND end_time > ?)"));
        values << period.endTime << period.startTime;
        latestEnd = std::max(latestEnd, period.endTime);
    }
    WhereClause where;
    // The bound on start_time lets the time index end the scan at the last period.
    where.add(QStringLiteral("start_time < ?"), {latestEnd});
    where.add(QStringLiteral("(") + overlaps.join(QStringLiteral(" OR ")) + QStringLiteral(")"), values);
    where.addDevices(filter.deviceIds);
    if (withType && filter.type)
        where.add(QStringLiteral("type = ?"), {*filter.type});
    where.add(QStringLiteral("category != 'idle'"));
    where.add(QStringLiteral("is_deleted = 0"));
    return where;
}

qint64 UsageQueryDao::sum(const WhereClause& where)
{
    return sql::scalar(m_db, QStringLiteral("SELECT COALESCE(SUM(duration_seconds), 0)") + kEvents + where.sql(),
                       where.values())
        .toLongLong();
}

qint64 UsageQueryDao::sum(const RowSource& rows)
{
    return sql::scalar(m_db, QStringLiteral("SELECT COALESCE(SUM(duration_seconds), 0) FROM ") + rows.sql, rows.values)
        .toLongLong();
}

QList<QVariantMap> UsageQueryDao::grouped(const QString& columns, const RowSource& rows, const QString& grouping)
{
    return sql::rows(m_db, QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + rows.sql + grouping,
                     rows.values);
}

QList<QVariantMap> UsageQueryDao::getBreakdownByApp(const UsageRange& range)
{
    return grouped(QStringLiteral("app_name, MAX(type) AS type, SUM(duration_seconds) AS total"),
                   m_dayTotals.liveRows(range.start, range.end, usageFilter(range, true)),
                   QStringLiteral(" GROUP BY app_name ORDER BY total DESC LIMIT 10"));
}

QList<QVariantMap> UsageQueryDao::getBreakdownByType(const UsageRange& range)
{
    return grouped(QStringLiteral("type, SUM(duration_seconds) AS total"),
                   m_dayTotals.liveRows(range.start, range.end, usageFilter(range, false)),
                   QStringLiteral(" GROUP BY type ORDER BY total DESC"));
}

qint64 UsageQueryDao::getTotalDuration(const UsageRange& range)
{
    return sum(m_dayTotals.liveRows(range.start, range.end, usageFilter(range, false)));
}

QList<QVariantMap> UsageQueryDao::getDailyTrend(const UsageRange& range)
{
    WhereClause where = usageFilter(range, false);
    where.add(QStringLiteral("start_time >= ? AND start_time < ?"), {range.start, range.end});
    where.add(QStringLiteral("is_deleted = 0"));
    return sql::rows(m_db, QStringLiteral("SELECT start_time, duration_seconds") + kEvents + where.sql(),
                     where.values());
}

qint64 UsageQueryDao::getIdleTotalDuration(const UsageRange& range)
{
    WhereClause idle;
    idle.add(QStringLiteral("category = 'idle'"));
    idle.addDevices(range.deviceIds);
    return sum(m_dayTotals.liveRows(range.start, range.end, idle));
}

QList<QVariantMap> UsageQueryDao::getSoftwareHierarchy(qint64 start, qint64 end)
{
    WhereClause where;
    where.add(systemAppFilter::clause(), systemAppFilter::args());
    where.add(QStringLiteral("category != 'idle'"));
    return grouped(QStringLiteral("type AS category, app_name, SUM(duration_seconds) AS total"),
                   m_dayTotals.liveRows(start, end, where),
                   QStringLiteral(" GROUP BY type, app_name ORDER BY type ASC, total DESC"));
}

QList<QVariantMap> UsageQueryDao::getBreakdownByAppForTaskPeriods(const TaskPeriodFilter& filter)
{
    const auto where = periodFilter(filter, true);
    if (!where)
        return {};
    return sql::rows(m_db,
                     QStringLiteral("SELECT app_name, MAX(type) AS type, SUM(duration_seconds) AS total") + kEvents
                         + where->sql() + QStringLiteral(" GROUP BY app_name ORDER BY total DESC"),
                     where->values());
}

QList<QVariantMap> UsageQueryDao::getBreakdownByTypeForTaskPeriods(const TaskPeriodFilter& filter)
{
    const auto where = periodFilter(filter, false);
    if (!where)
        return {};
    return sql::rows(m_db,
                     QStringLiteral("SELECT type, SUM(duration_seconds) AS total") + kEvents + where->sql()
                         + QStringLiteral(" GROUP BY type ORDER BY total DESC"),
                     where->values());
}

qint64 UsageQueryDao::getTotalDurationForTaskPeriods(const TaskPeriodFilter& filter)
{
    const auto where = periodFilter(filter, false);
    return where ? sum(*where) : 0;
}

QList<QVariantMap> UsageQueryDao::catalogue(const QString& category, const CatalogueRange& range, bool withType)
{
    WhereClause where;
    where.add(QStringLiteral("category = ?"), {category});
    where.add(QStringLiteral("key IS NOT NULL"));
    if (category == QLatin1String("app"))
        where.add(QStringLiteral("key != ''"));
    if (range.deviceId)
        where.add(QStringLiteral("device_id = ?"), {*range.deviceId});

    QString columns = category == QLatin1String("app") ? QStringLiteral("key, MAX(app_name) AS app_name")
                                                       : QStringLiteral("key AS host");
    columns += QStringLiteral(", COALESCE(SUM(duration_seconds), 0) AS duration");
    if (withType)
        columns += QStringLiteral(", COALESCE(MAX(type), 'default') AS type");
    return grouped(columns, m_dayTotals.liveRows(range.start, range.end, where),
                   QStringLiteral(" GROUP BY key ORDER BY duration DESC"));
}

QList<QVariantMap> UsageQueryDao::getAllAppsWithDuration(const CatalogueRange& range)
{
    return catalogue(QStringLiteral("app"), range, false);
}

QList<QVariantMap> UsageQueryDao::getAllAppsWithDurationAndType(const CatalogueRange& range)
{
    return catalogue(QStringLiteral("app"), range, true);
}

QList<QVariantMap> UsageQueryDao::getAllSitesWithDuration(const CatalogueRange& range)
{
    return catalogue(QStringLiteral("site"), range, false);
}

QList<QVariantMap> UsageQueryDao::getAllSitesWithDurationAndType(const CatalogueRange& range)
{
    return catalogue(QStringLiteral("site"), range, true);
}

QList<QVariantMap> UsageQueryDao::getUncategorizedApps()
{
    // Empty keys are dropped before the limit, so that they cannot crowd out real applications.
    QList<QVariantMap> rows = sql::rows(
        m_db,
        QStringLiteral("SELECT DISTINCT COALESCE(key, '') AS key, COALESCE(app_name, '') AS app_name, "
                       "COALESCE(title, '') AS title, COALESCE(category, '') AS category"
                       " FROM usage_events WHERE type = 'default' AND key IS NOT NULL AND key != '' AND ")
            + systemAppFilter::clause() + QStringLiteral(" AND is_deleted = 0 LIMIT 100"),
        systemAppFilter::args());
    return rows;
}

QList<DeviceOverview> UsageQueryDao::getDeviceOverviews()
{
    const QList<QVariantMap> rows = sql::rows(
        m_db,
        QStringLiteral("SELECT d.device_id, d.device_name, d.device_type, d.last_end, a.slug FROM ("
                       "SELECT e.device_id AS device_id, MAX(e.device_name) AS device_name, "
                       "MAX(e.device_type) AS device_type, MAX(e.end_time) AS last_end FROM usage_events e "
                       "WHERE e.device_id IS NOT NULL AND e.device_id != '' AND ")
            + systemAppFilter::clause(QStringLiteral("e."))
            + QStringLiteral(" AND e.is_deleted = 0 GROUP BY e.device_id) d "
                             "LEFT JOIN slug_aliases a ON a.key = 'device:' || d.device_id AND a.is_deleted = 0 "
                             "ORDER BY d.last_end DESC"),
        systemAppFilter::args());

    QList<DeviceOverview> devices;
    for (const QVariantMap& row : rows) {
        DeviceOverview device;
        device.deviceId = row.value(QStringLiteral("device_id")).toString();
        const QString slug = row.value(QStringLiteral("slug")).toString();
        const QVariant name = row.value(QStringLiteral("device_name"));
        device.name = !slug.isEmpty() ? slug
            : name.isNull()           ? QStringLiteral("Unknown Device")
                                      : name.toString();
        device.deviceType = row.value(QStringLiteral("device_type")).toString();
        const QVariant lastEnd = row.value(QStringLiteral("last_end"));
        if (!lastEnd.isNull())
            device.lastActive = QDateTime::fromMSecsSinceEpoch(lastEnd.toLongLong());
        devices.append(device);
    }
    return devices;
}

} // namespace orvane
