#include "store/task_session_dao.h"

#include "core/clock.h"
#include "core/records/field_readers.h"
#include "store/day_range.h"
#include "store/sql.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace orvane {

TaskSessionDao::TaskSessionDao(SQLite::Database& db, const Clock& clock) : m_db(db), m_clock(clock) {}

void TaskSessionDao::createTable(SQLite::Database& db)
{
    db.exec("CREATE TABLE IF NOT EXISTS task_sessions (id TEXT PRIMARY KEY, task_id TEXT NOT NULL, "
        "start_time INTEGER NOT NULL, end_time INTEGER, duration_seconds INTEGER, created_at INTEGER NOT NULL, "
        "updated_at INTEGER, meta TEXT, " + std::string(sql::kSyncColumns) + ", "
        "FOREIGN KEY(task_id) REFERENCES tasks(id))");
}

namespace {

// Seconds of a session inside [start, end), an open session running up to now; never negative.
const QString kClippedSeconds = u"MAX(0, (MIN(COALESCE(s.end_time, ?), ?) - MAX(s.start_time, ?)) / 1000)"_s;
// Sessions that overlap [start, end).
const QString kOverlaps =
    u"s.start_time < ? AND (s.end_time IS NULL OR s.end_time > ?) AND s.is_deleted = 0"_s;

QList<TaskPeriod> toPeriods(const QList<QVariantMap>& rows)
{
    QList<TaskPeriod> periods;
    for (const QVariantMap& row : rows) {
        TaskPeriod period;
        period.startTime = row.value(u"start_time"_s).toLongLong();
        period.endTime = row.value(u"end_time"_s).toLongLong();
        period.durationSeconds = row.value(u"duration_seconds"_s).toLongLong();
        if (row.contains(u"task_id"_s))
            period.taskId = row.value(u"task_id"_s).toString();
        periods.append(period);
    }
    return periods;
}

} // namespace

QString TaskSessionDao::insertSession(const QString& taskId, const QDateTime& start)
{
    const QString id = sql::newUuid();
    const qint64 now = m_clock.nowMs();
    sql::execute(m_db,
                 u"INSERT INTO task_sessions (id, task_id, start_time, created_at, local_updated_at, meta) "
                  "VALUES (?, ?, ?, ?, ?, NULL)"_s,
                 {id, taskId, start.toMSecsSinceEpoch(), now, now});
    return id;
}

std::optional<QVariantMap> TaskSessionDao::getOpenSession(const QString& taskId)
{
    const QList<QVariantMap> rows = sql::rows(
        m_db,
        u"SELECT * FROM task_sessions WHERE task_id = ? AND end_time IS NULL AND is_deleted = 0 "
         "ORDER BY start_time DESC LIMIT 1"_s,
        {taskId});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

void TaskSessionDao::closeOpenSession(const QString& taskId, const QDateTime& end)
{
    const auto open = getOpenSession(taskId);
    if (!open)
        return;
    const auto start = fields::integer(open->value(u"start_time"_s));
    if (!start)
        throw std::runtime_error("task session has no integer start_time");
    const qint64 endMs = end.toMSecsSinceEpoch();
    const qint64 now = m_clock.nowMs();
    sql::execute(m_db,
                 u"UPDATE task_sessions SET end_time = ?, duration_seconds = ?, updated_at = ?, "
                  "local_updated_at = ? WHERE id = ?"_s,
                 {endMs, (endMs - *start) / 1000, now, now, open->value(u"id"_s)});
}

QList<TaskSession> TaskSessionDao::getTaskSessionsForDate(const QDate& day)
{
    const DayRange range = DayRange::of(day);
    // A session that ends exactly at midnight spent no time in the day after it.
    const QList<QVariantMap> rows = sql::rows(
        m_db,
        u"SELECT * FROM task_sessions WHERE start_time < ? "
         "AND (end_time IS NULL OR end_time > ? OR start_time >= ?) AND is_deleted = 0 "
         "ORDER BY start_time ASC"_s,
        {range.end, range.start, range.start});
    QList<TaskSession> sessions;
    for (const QVariantMap& row : rows)
        sessions.append(TaskSession::fromMap(row));
    return sessions;
}

QStringList TaskSessionDao::getActiveTaskIds(qint64 start, qint64 end)
{
    QStringList ids;
    for (const QVariantMap& row :
         sql::rows(m_db,
                   u"SELECT DISTINCT task_id FROM task_sessions "
                    "WHERE start_time >= ? AND start_time < ? AND is_deleted = 0"_s,
                   {start, end}))
        ids.append(row.value(u"task_id"_s).toString());
    return ids;
}

qint64 TaskSessionDao::getTotalDuration(const std::optional<QString>& categoryId, qint64 start, qint64 end)
{
    QVariantList values{m_clock.nowMs(), end, start, end, start};
    QString query = u"SELECT COALESCE(SUM("_s + kClippedSeconds + u"), 0) FROM task_sessions s"_s;
    if (categoryId)
        query += u" JOIN tasks t ON s.task_id = t.id"_s;
    query += u" WHERE "_s + kOverlaps;
    if (categoryId) {
        query += u" AND t.parent_id = ?"_s;
        values.append(*categoryId);
    }
    return sql::scalar(m_db, query, values).toLongLong();
}

QList<TaskPeriod> TaskSessionDao::getTaskTimePeriods(qint64 start, qint64 end, const QString& taskId)
{
    return toPeriods(sql::rows(
        m_db,
        u"SELECT start_time, end_time, duration_seconds FROM task_sessions WHERE task_id = ? "
         "AND start_time >= ? AND start_time < ? AND end_time IS NOT NULL AND is_deleted = 0 "
         "ORDER BY start_time ASC"_s,
        {taskId, start, end}));
}

QList<TaskPeriod> TaskSessionDao::getCategoryTimePeriods(const QString& categoryId, qint64 start, qint64 end)
{
    return toPeriods(sql::rows(
        m_db,
        u"SELECT s.start_time, s.end_time, s.duration_seconds, s.task_id FROM task_sessions s "
         "JOIN tasks t ON s.task_id = t.id WHERE t.parent_id = ? AND s.start_time >= ? "
         "AND s.start_time < ? AND s.end_time IS NOT NULL AND s.is_deleted = 0 "
         "ORDER BY s.start_time ASC"_s,
        {categoryId, start, end}));
}

QList<QVariantMap> TaskSessionDao::getTaskHierarchy(qint64 start, qint64 end)
{
    return sql::rows(m_db,
                     u"SELECT p.id AS parentId, p.title AS category, t.id AS taskId, t.title AS taskName, "
                      "SUM("_s
                         + kClippedSeconds
                         + u") AS total FROM task_sessions s JOIN tasks t ON s.task_id = t.id "
                            "JOIN tasks p ON t.parent_id = p.id WHERE "_s
                         + kOverlaps
                         + u" GROUP BY p.id, t.id HAVING total > 0 ORDER BY category ASC, total DESC"_s,
                     {m_clock.nowMs(), end, start, end, start});
}

} // namespace orvane
