#include "store/usage_query_dao.h"

#include "store/sql.h"
#include "store/system_app_filter.h"
#include "store/usage_event_dao.h"
#include "store/usage_day_totals.h"
#include "store/usage_event_summaries.h"


#include <sqlite3.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

const QString kEvents = u" FROM usage_events WHERE "_s;

} // namespace

UsageQueryDao::UsageQueryDao(SQLite::Database& db)
    : m_db(db), m_dayTotals(db), m_summaries(UsageEventSummaries::available(db))
{
}

WhereClause UsageQueryDao::usageFilter(const UsageRange& range, bool withType) const
{
    WhereClause where;
    where.addDevices(range.deviceIds);
    if (withType && range.type)
        where.add(u"type = ?"_s, {*range.type});
    where.add(u"category != 'idle'"_s);
    where.add(systemAppFilter::clause(), systemAppFilter::args());
    return where;
}

std::optional<WhereClause> UsageQueryDao::periodFilter(const TaskPeriodFilter& filter, bool withType) const
{
    if (filter.periods.isEmpty())
        return std::nullopt;
    // Each period looks up its events through the time index: those starting at or before its end and no
    // earlier than the longest event could have begun, that end at or after its start, so that an event that
    // only touches a period counts. The row ids count each event once.
    // Idle and deleted rows never count here, and idle stretches can be long: the longest of the others.
    const qint64 longestMs = longestEventMs();
    QStringList rows;
    QVariantList values;
    for (const TaskPeriod& period : filter.periods) {
        rows.append(u"(?, ?)"_s);
        values << period.startTime << period.endTime;
    }
    values << longestMs;
    WhereClause where;
    where.add(u"rowid IN (SELECT u.rowid FROM (VALUES "_s + rows.join(u", "_s)
                  + u") AS p CROSS JOIN "_s + UsageEventDao::eventsByTime(u"u"_s)
                  + u" ON u.start_time >= p.column1 - ? AND u.start_time <= p.column2 AND u.end_time >= p.column1)"_s,
              values);
    where.addDevices(filter.deviceIds);
    if (withType && filter.type)
        where.add(u"type = ?"_s, {*filter.type});
    where.add(u"category != 'idle'"_s);
    where.add(u"is_deleted = 0"_s);
    return where;
}

qint64 UsageQueryDao::longestEventMs() const
{
    if (m_summaries)
        return UsageEventSummaries::longestEventMs(m_db, false);
    return sql::scalar(m_db, u"SELECT COALESCE((SELECT end_time - start_time FROM usage_events WHERE category != "
                              "'idle' AND is_deleted = 0 ORDER BY end_time - start_time DESC LIMIT 1), 0)"_s)
        .toLongLong();
}

qint64 UsageQueryDao::sum(const WhereClause& where)
{
    return sql::scalar(m_db, u"SELECT COALESCE(SUM(duration_seconds), 0)"_s + kEvents + where.sql(),
                       where.values())
        .toLongLong();
}

qint64 UsageQueryDao::sum(const RowSource& rows)
{
    return sql::scalar(m_db, u"SELECT COALESCE(SUM(duration_seconds), 0) FROM "_s + rows.sql, rows.values)
        .toLongLong();
}

QList<QVariantMap> UsageQueryDao::grouped(const QString& columns, const RowSource& rows, const QString& grouping)
{
    return sql::rows(m_db, u"SELECT "_s + columns + u" FROM "_s + rows.sql + grouping,
                     rows.values);
}

QList<QVariantMap> UsageQueryDao::getBreakdownByApp(const UsageRange& range)
{
    return grouped(u"app_name, MAX(type) AS type, SUM(duration_seconds) AS total"_s,
                   m_dayTotals.liveRows(range.start, range.end, usageFilter(range, true)),
                   u" GROUP BY app_name ORDER BY total DESC LIMIT 10"_s);
}

QList<QVariantMap> UsageQueryDao::getBreakdownByType(const UsageRange& range)
{
    return grouped(u"type, SUM(duration_seconds) AS total"_s,
                   m_dayTotals.liveRows(range.start, range.end, usageFilter(range, false)),
                   u" GROUP BY type ORDER BY total DESC"_s);
}

qint64 UsageQueryDao::getTotalDuration(const UsageRange& range)
{
    return sum(m_dayTotals.liveRows(range.start, range.end, usageFilter(range, false)));
}

QList<qint64> UsageQueryDao::getTotalsByBuckets(const UsageRange& range, const QList<qint64>& boundaries)
{
    const WhereClause filter = usageFilter(range, false);
    QList<qint64> totals;
    for (qsizetype i = 0; i + 1 < boundaries.size(); ++i)
        totals.append(sum(m_dayTotals.liveRows(boundaries[i], boundaries[i + 1], filter)));
    return totals;
}

QList<QVariantMap> UsageQueryDao::getDailyTrend(const UsageRange& range)
{
    WhereClause where = usageFilter(range, false);
    where.add(u"start_time >= ? AND start_time < ?"_s, {range.start, range.end});
    where.add(u"is_deleted = 0"_s);
    return sql::rows(m_db, u"SELECT start_time, duration_seconds FROM "_s + UsageEventDao::eventsByTime()
                         + u" WHERE "_s + where.sql(),
                     where.values());
}

qint64 UsageQueryDao::getIdleTotalDuration(const UsageRange& range)
{
    WhereClause idle;
    idle.add(u"category = 'idle'"_s);
    idle.addDevices(range.deviceIds);
    return sum(m_dayTotals.liveRows(range.start, range.end, idle));
}

QList<QVariantMap> UsageQueryDao::getSoftwareHierarchy(qint64 start, qint64 end)
{
    return getSoftwareHierarchy(UsageRange{start, end, {}, std::nullopt});
}

QList<QVariantMap> UsageQueryDao::getSoftwareHierarchy(const UsageRange& range)
{
    return grouped(u"type AS category, app_name, SUM(duration_seconds) AS total"_s,
                   m_dayTotals.liveRows(range.start, range.end, usageFilter(range, false)),
                   u" GROUP BY type, app_name ORDER BY type ASC, total DESC"_s);
}

QList<QVariantMap> UsageQueryDao::getBreakdownByAppForTaskPeriods(const TaskPeriodFilter& filter)
{
    const auto where = periodFilter(filter, true);
    if (!where)
        return {};
    return sql::rows(m_db,
                     u"SELECT app_name, MAX(type) AS type, SUM(duration_seconds) AS total"_s + kEvents
                         + where->sql() + u" GROUP BY app_name ORDER BY total DESC"_s,
                     where->values());
}

QList<QVariantMap> UsageQueryDao::getBreakdownByTypeForTaskPeriods(const TaskPeriodFilter& filter)
{
    const auto where = periodFilter(filter, false);
    if (!where)
        return {};
    return sql::rows(m_db,
                     u"SELECT type, SUM(duration_seconds) AS total"_s + kEvents + where->sql()
                         + u" GROUP BY type ORDER BY total DESC"_s,
                     where->values());
}

qint64 UsageQueryDao::getTotalDurationForTaskPeriods(const TaskPeriodFilter& filter)
{
    const auto where = periodFilter(filter, false);
    return where ? sum(*where) : 0;
}

QHash<QString, QList<QVariantMap>> UsageQueryDao::getBreakdownByAppPerTask(qint64 start, qint64 end,
                                                                           const QStringList& deviceIds)
{
    if (auto perTask = breakdownPerTaskInOnePass(start, end, deviceIds))
        return std::move(*perTask);
    // Values that only the database sums and compares exactly: one statement per task.
    QHash<QString, QList<TaskPeriod>> periods;
    for (const QVariantMap& row :
         sql::rows(m_db,
                   u"SELECT task_id, start_time, end_time, duration_seconds FROM task_sessions WHERE start_time >= ? "
                    "AND start_time < ? AND end_time IS NOT NULL AND is_deleted = 0 ORDER BY start_time ASC"_s,
                   {start, end}))
        periods[row.value(u"task_id"_s).toString()].append({row.value(u"start_time"_s).toLongLong(),
                                                            row.value(u"end_time"_s).toLongLong(),
                                                            row.value(u"duration_seconds"_s).toLongLong(),
                                                            std::nullopt});
    QHash<QString, QList<QVariantMap>> perTask;
    for (auto it = periods.cbegin(); it != periods.cend(); ++it) {
        QList<QVariantMap> rows = getBreakdownByAppForTaskPeriods({it.value(), deviceIds, std::nullopt});
        if (!rows.isEmpty())
            perTask.insert(it.key(), std::move(rows));
    }
    return perTask;
}

namespace {

// A text or NULL value of one column, compared as the database compares text (bytes).
struct TextValue {
    bool isNull = true;
    QByteArray bytes;

    QVariant toVariant() const
    {
        return isNull ? QVariant() : QVariant(QString::fromUtf8(bytes.constData())); // as sql::value reads it
    }
};

struct AppTotal {
    TextValue name;
    TextValue maxType;
    qint64 seconds = 0;
    bool anySeconds = false; // SUM of nothing but NULL is NULL
};

struct TaskTotals {
    QHash<QByteArray, qsizetype> appIndex;
    qsizetype nullApp = -1;
    QList<AppTotal> apps;
};

} // namespace

// Per session of the range, the latest end among the same task's sessions that come before it (by start, then
// row id); none for a task's first. An event overlapping a session also overlapped one of those earlier sessions
// exactly when it starts at or before that end, so each event counts once per task, in the first session it
// overlaps.
std::optional<QHash<qint64, std::optional<qint64>>> UsageQueryDao::earlierSessionEnds(qint64 start, qint64 end)
{
    struct Session {
        qint64 row;
        qint64 start;
        qint64 end;
    };
    SQLite::Statement statement(m_db, "SELECT rowid, task_id, start_time, end_time FROM task_sessions WHERE "
                                      "start_time >= ? AND start_time < ? AND end_time IS NOT NULL AND is_deleted = 0");
    sql::bindValues(statement, {start, end});
    QHash<QByteArray, QList<Session>> byTask;
    while (statement.executeStep()) {
        const SQLite::Column task = statement.getColumn(1);
        if (!task.isText() || !statement.getColumn(2).isInteger() || !statement.getColumn(3).isInteger())
            return std::nullopt;
        byTask[QByteArray(static_cast<const char*>(task.getBlob()), task.getBytes())].append(
            {statement.getColumn(0).getInt64(), statement.getColumn(2).getInt64(), statement.getColumn(3).getInt64()});
    }
    QHash<qint64, std::optional<qint64>> earlier;
    for (QList<Session>& sessions : byTask) {
        std::sort(sessions.begin(), sessions.end(), [](const Session& a, const Session& b) {
            return a.start != b.start ? a.start < b.start : a.row < b.row;
        });
        std::optional<qint64> latestEnd;
        for (const Session& session : sessions) {
            earlier.insert(session.row, latestEnd);
            latestEnd = std::max(latestEnd.value_or(session.end), session.end);
        }
    }
    return earlier;
}

// The sessions' events come from one join, each session looking up its events through the time index as
// periodFilter does, and are summed here: grouping them in the database would sort every row.
std::optional<QHash<QString, QList<QVariantMap>>>
UsageQueryDao::breakdownPerTaskInOnePass(qint64 start, qint64 end, const QStringList& deviceIds)
{
    const auto earlierEnds = earlierSessionEnds(start, end);
    if (!earlierEnds)
        return std::nullopt;
    WhereClause devices;
    devices.addDevices(deviceIds, u"u.device_id"_s);
    // CROSS JOIN keeps the sessions outside; "+" keeps is_deleted from being used for an automatic index.
    SQLite::Statement statement(
        m_db, (u"SELECT s.rowid, s.task_id, u.start_time, u.app_name, u.type, "
                "u.duration_seconds FROM task_sessions s CROSS JOIN "_s + UsageEventDao::eventsByTime(u"u"_s) + u" "
                "ON u.start_time >= s.start_time - ? AND u.start_time <= s.end_time AND u.end_time >= s.start_time "
                "WHERE s.start_time >= ? AND s.start_time < ? AND s.end_time IS NOT NULL AND s.is_deleted = 0 "
                "AND u.category != 'idle' AND +u.is_deleted = 0"_s
               + (devices.sql().isEmpty() ? QString() : u" AND "_s + devices.sql()))
                  .toStdString());
    sql::bindValues(statement, QVariantList{longestEventMs(), start, end} + devices.values());

    const auto bytes = [](const SQLite::Column& column) {
        return QByteArray::fromRawData(static_cast<const char*>(column.getBlob()), column.getBytes());
    };
    QHash<QByteArray, TaskTotals> tasks;
    std::optional<qint64> session;
    std::optional<qint64> earlierEnd;
    TaskTotals* current = nullptr;
    while (statement.executeStep()) {
        const qint64 sessionRow = statement.getColumn(0).getInt64();
        if (sessionRow != session) {
            const SQLite::Column task = statement.getColumn(1);
            const auto found = earlierEnds->constFind(sessionRow);
            if (!task.isText() || found == earlierEnds->cend())
                return std::nullopt;
            session = sessionRow;
            earlierEnd = *found;
            const QByteArray id = bytes(task);
            current = &tasks[QByteArray(id.constData(), id.size())];
        }
        const SQLite::Column eventStart = statement.getColumn(2);
        if (!eventStart.isInteger())
            return std::nullopt;
        if (earlierEnd && eventStart.getInt64() <= *earlierEnd)
            continue; // counted in an earlier session of the task
        // Texts and NULLs are compared here as the database compares them; other kinds are left to it.
        const SQLite::Column app = statement.getColumn(3);
        const SQLite::Column type = statement.getColumn(4);
        const SQLite::Column seconds = statement.getColumn(5);
        const int appKind = app.getType();
        const int typeKind = type.getType();
        const int secondsKind = seconds.getType();
        if ((appKind != SQLITE_TEXT && appKind != SQLITE_NULL) || (typeKind != SQLITE_TEXT && typeKind != SQLITE_NULL)
            || (secondsKind != SQLITE_INTEGER && secondsKind != SQLITE_NULL))
            return std::nullopt;
        qsizetype index = -1;
        if (appKind == SQLITE_NULL) {
            if (current->nullApp < 0) {
                current->nullApp = current->apps.size();
                current->apps.append(AppTotal{});
            }
            index = current->nullApp;
        } else {
            const QByteArray name = bytes(app);
            const auto found = current->appIndex.constFind(name);
            if (found != current->appIndex.cend()) {
                index = *found;
            } else {
                index = current->apps.size();
                current->appIndex.insert(QByteArray(name.constData(), name.size()), index);
                current->apps.append({{false, QByteArray(name.constData(), name.size())}, {}, 0, false});
            }
        }
        AppTotal& total = current->apps[index];
        if (typeKind == SQLITE_TEXT) {
            const QByteArray typeName = bytes(type);
            if (total.maxType.isNull || total.maxType.bytes < typeName)
                total.maxType = {false, QByteArray(typeName.constData(), typeName.size())};
        }
        if (secondsKind == SQLITE_INTEGER) {
            total.seconds += seconds.getInt64();
            total.anySeconds = true;
        }
    }

    QHash<QString, QList<QVariantMap>> perTask;
    for (auto it = tasks.begin(); it != tasks.end(); ++it) {
        QList<AppTotal>& apps = it->apps;
        // Most seconds first; equal totals in the order the grouped statement gives them (by name, descending,
        // no name last).
        std::sort(apps.begin(), apps.end(), [](const AppTotal& a, const AppTotal& b) {
            if (a.anySeconds != b.anySeconds)
                return a.anySeconds; // a NULL total sorts last
            if (a.seconds != b.seconds)
                return a.seconds > b.seconds;
            if (a.name.isNull != b.name.isNull)
                return b.name.isNull;
            return b.name.bytes < a.name.bytes;
        });
        QList<QVariantMap> rows;
        for (const AppTotal& app : apps)
            rows.append({{u"app_name"_s, app.name.toVariant()},
                         {u"type"_s, app.maxType.toVariant()},
                         {u"total"_s, app.anySeconds ? QVariant::fromValue<qint64>(app.seconds) : QVariant()}});
        perTask.insert(QString::fromUtf8(it.key()), std::move(rows));
    }
    return perTask;
}

QList<QVariantMap> UsageQueryDao::catalogue(const QString& category, const CatalogueRange& range, bool withType)
{
    WhereClause where;
    where.add(u"category = ?"_s, {category});
    where.add(u"key IS NOT NULL"_s);
    if (category == QLatin1String("app"))
        where.add(u"key != ''"_s);
    if (range.deviceId)
        where.add(u"device_id = ?"_s, {*range.deviceId});

    QString columns = category == QLatin1String("app") ? u"key, MAX(app_name) AS app_name"_s
                                                       : u"key AS host"_s;
    columns += u", COALESCE(SUM(duration_seconds), 0) AS duration"_s;
    if (withType)
        columns += u", COALESCE(MAX(type), 'default') AS type"_s;
    return grouped(columns, m_dayTotals.liveRows(range.start, range.end, where),
                   u" GROUP BY key ORDER BY duration DESC"_s);
}

QList<QVariantMap> UsageQueryDao::getAllAppsWithDuration(const CatalogueRange& range)
{
    return catalogue(u"app"_s, range, false);
}

QList<QVariantMap> UsageQueryDao::getAllAppsWithDurationAndType(const CatalogueRange& range)
{
    return catalogue(u"app"_s, range, true);
}

QList<QVariantMap> UsageQueryDao::getAllSitesWithDuration(const CatalogueRange& range)
{
    return catalogue(u"site"_s, range, false);
}

QList<QVariantMap> UsageQueryDao::getAllSitesWithDurationAndType(const CatalogueRange& range)
{
    return catalogue(u"site"_s, range, true);
}

QList<QVariantMap> UsageQueryDao::getUncategorizedApps()
{
    // Empty keys are dropped before the limit, so that they cannot crowd out real applications.
    QList<QVariantMap> rows = sql::rows(
        m_db,
        u"SELECT DISTINCT COALESCE(key, '') AS key, COALESCE(app_name, '') AS app_name, "
         "COALESCE(title, '') AS title, COALESCE(category, '') AS category"
         " FROM usage_events INDEXED BY idx_usage_events_type WHERE type = 'default' AND key IS NOT NULL "
         "AND key != '' AND "_s
            + systemAppFilter::clause() + u" AND is_deleted = 0 LIMIT 100"_s,
        systemAppFilter::args());
    return rows;
}

namespace {

QList<DeviceOverview> toOverviews(const QList<QVariantMap>& rows)
{
    QList<DeviceOverview> devices;
    for (const QVariantMap& row : rows) {
        DeviceOverview device;
        device.deviceId = row.value(u"device_id"_s).toString();
        const QString slug = row.value(u"slug"_s).toString();
        const QVariant name = row.value(u"device_name"_s);
        device.name = !slug.isEmpty() ? slug
            : name.isNull()           ? u"Unknown Device"_s
                                      : name.toString();
        device.deviceType = row.value(u"device_type"_s).toString();
        const QVariant lastEnd = row.value(u"last_end"_s);
        if (!lastEnd.isNull())
            device.lastActive = QDateTime::fromMSecsSinceEpoch(lastEnd.toLongLong());
        devices.append(device);
    }
    return devices;
}

// The live events that count for a device: not deleted, no system application.
QString liveDeviceEvents()
{
    return u" AND is_deleted = 0 AND "_s + systemAppFilter::clause();
}

} // namespace

QList<DeviceOverview> UsageQueryDao::getDeviceOverviews()
{
    if (auto rows = deviceRowsFromIndexes())
        return toOverviews(*rows);
    return getDeviceOverviewsByScan();
}

QList<DeviceOverview> UsageQueryDao::getDeviceOverviewsByScan()
{
    return toOverviews(sql::rows(
        m_db,
        u"SELECT d.device_id, d.device_name, d.device_type, d.last_end, a.slug FROM ("
         "SELECT e.device_id AS device_id, MAX(e.device_name) AS device_name, "
         "MAX(e.device_type) AS device_type, MAX(e.end_time) AS last_end FROM usage_events e "
         "WHERE e.device_id IS NOT NULL AND e.device_id != '' AND "_s
            + systemAppFilter::clause(u"e."_s)
            + u" AND e.is_deleted = 0 GROUP BY e.device_id) d "
               "LEFT JOIN slug_aliases a ON a.key = 'device:' || d.device_id AND a.is_deleted = 0 "
               "ORDER BY d.last_end DESC"_s,
        systemAppFilter::args()));
}

// The rows of the scan above without walking every event: the devices and their last day from the day totals,
// the latest end from the events of that day (and those that began up to the longest event before it) through
// the time index, the largest name and type from the device names table.
// std::nullopt where that could differ from the scan: no totals, events with a start the totals leave out, or a
// last day whose events all end before it begins.
std::optional<QList<QVariantMap>> UsageQueryDao::deviceRowsFromIndexes()
{
    if (!m_dayTotals.available() || !m_summaries)
        return std::nullopt;
    const QVariantList filterArgs = systemAppFilter::args();
    // One probe of the time index per condition: joined by OR, they leave the planner free to walk the table.
    QStringList outside;
    for (const char* condition : UsageDayTotals::kStartsOutsideTheTotals)
        outside << u"SELECT 1 FROM "_s + UsageEventDao::eventsByTime() + u" WHERE "_s
                + QLatin1String(condition);
    if (sql::scalar(m_db, outside.join(u" UNION ALL "_s) + u" LIMIT 1"_s).isValid())
        return std::nullopt;
    const qint64 longest = UsageEventSummaries::longestEventMs(m_db, true);

    QList<QVariantMap> rows;
    // The devices by a step through the device index from one to the next (the column holds text, so "> ''"
    // leaves out exactly NULL and ''), and the last day of each with other than system applications read from the
    // end of its days: neither walks every day of a device.
    const QList<QVariantMap> devices = sql::rows(
        m_db, u"WITH RECURSIVE devices(id) AS (SELECT MIN(device_id) FROM usage_day_totals WHERE device_id > '' "
               "UNION ALL SELECT (SELECT MIN(device_id) FROM usage_day_totals WHERE device_id > devices.id) "
               "FROM devices WHERE devices.id IS NOT NULL) SELECT id FROM devices WHERE id IS NOT NULL"_s);
    for (const QVariantMap& device : devices) {
        const QVariant id = device.value(u"id"_s);
        const QVariant lastDay = sql::scalar(
            m_db, u"SELECT day FROM usage_day_totals INDEXED BY idx_usage_day_totals_device_day WHERE device_id = ? "
                   "AND "_s + systemAppFilter::clause() + u" ORDER BY day DESC LIMIT 1"_s,
            QVariantList{id} + filterArgs);
        if (!lastDay.isValid())
            continue; // only system applications
        const qint64 dayStart = lastDay.toLongLong() * UsageDayTotals::kDayMs;
        const QVariant lastEnd = sql::scalar(
            m_db,
            u"SELECT MAX(end_time) FROM "_s + UsageEventDao::eventsByTime()
                + u" WHERE start_time >= ? AND start_time < ? AND device_id = ?"_s + liveDeviceEvents(),
            QVariantList{std::max<qint64>(0, dayStart - std::max<qint64>(0, longest)),
                         dayStart + UsageDayTotals::kDayMs, id}
                + filterArgs);
        // Every event that began before the window ended before the last day began.
        if (lastEnd.typeId() != QMetaType::LongLong || lastEnd.toLongLong() < dayStart)
            return std::nullopt;

        // The largest name and type among the device's counted events (MAX skips NULLs, as in the scan).
        const QVariantMap names = sql::rows(m_db,
                                            u"SELECT MAX(device_name) AS name, MAX(device_type) AS type "
                                             "FROM usage_device_names WHERE device_id = ?"_s,
                                            {id})
                                      .value(0);
        const QVariant maxName = names.value(u"name"_s);
        const QVariant maxType = names.value(u"type"_s);

        const QVariant slug = sql::scalar(
            m_db, u"SELECT slug FROM slug_aliases WHERE key = 'device:' || ? AND is_deleted = 0"_s, {id});
        rows.append({{u"device_id"_s, id},
                     {u"device_name"_s, maxName},
                     {u"device_type"_s, maxType},
                     {u"last_end"_s, lastEnd},
                     {u"slug"_s, slug}});
    }
    // Latest first; equal ends in the order the scan's sort gives them (device id descending).
    std::sort(rows.begin(), rows.end(), [](const QVariantMap& a, const QVariantMap& b) {
        const qint64 left = a.value(u"last_end"_s).toLongLong();
        const qint64 right = b.value(u"last_end"_s).toLongLong();
        if (left != right)
            return left > right;
        return b.value(u"device_id"_s).toString().toUtf8() < a.value(u"device_id"_s).toString().toUtf8();
    });
    return rows;
}

} // namespace orvane
