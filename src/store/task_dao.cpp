#include "store/task_dao.h"

#include "core/clock.h"
#include "store/row_writer.h"
#include "store/savepoint.h"
#include "store/sql.h"
#include "store/task_session_dao.h"

#include <QSet>

#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace orvane {

void TaskDao::createTable(SQLite::Database& db)
{
    db.exec("CREATE TABLE IF NOT EXISTS tasks (id TEXT PRIMARY KEY, title TEXT NOT NULL, description TEXT, parent_id TEXT, "
        "category_id TEXT, task_type TEXT DEFAULT 'todo', status TEXT DEFAULT 'pending', priority INTEGER, "
        "start_time INTEGER, last_resume_time INTEGER, end_time INTEGER, due_date INTEGER, "
        "estimated_duration_seconds INTEGER, actual_duration_seconds INTEGER, color TEXT, icon TEXT, "
        "created_at INTEGER NOT NULL, updated_at INTEGER, completed_at INTEGER, is_archived INTEGER DEFAULT 0, "
        "is_locked INTEGER DEFAULT 0, tags TEXT, " + std::string(sql::kSyncColumns) + ")");
}

namespace {

const QStringList kColumns{
    u"id"_s, u"title"_s, u"description"_s, u"parent_id"_s,
    u"category_id"_s, u"task_type"_s, u"status"_s, u"priority"_s,
    u"start_time"_s, u"last_resume_time"_s, u"end_time"_s,
    u"due_date"_s, u"estimated_duration_seconds"_s, u"actual_duration_seconds"_s,
    u"color"_s, u"icon"_s, u"created_at"_s, u"updated_at"_s,
    u"completed_at"_s, u"is_archived"_s, u"is_locked"_s, u"tags"_s};
const QString kRunning = u"running"_s;
const QString kCompleted = u"completed"_s;
constexpr const char* kLockedDelete = "Cannot delete locked task. Please unlock it first.";
constexpr const char* kLockedComplete = "Cannot complete locked task. Please unlock it first.";
constexpr qsizetype kIdsPerStatement = 500;

// Each row becomes a task as it is read: the rows are never all held as maps at once.
QList<Tasks> selectTasks(SQLite::Database& db, const QString& query, const QVariantList& values = {})
{
    QList<Tasks> tasks;
    sql::forEachRow(db, query, values, [&tasks](const QVariantMap& row) { tasks.append(Tasks::fromMap(row)); });
    return tasks;
}

// Whole seconds since the task's latest resume (else its first start) up to now.
qint64 elapsedSeconds(const Tasks& task, qint64 now)
{
    const std::optional<QDateTime> base = task.lastResumeTime ? task.lastResumeTime : task.startTime;
    if (!base)
        return 0;
    return std::max<qint64>(0, (now - base->toMSecsSinceEpoch()) / 1000);
}

} // namespace

TaskDao::TaskDao(SQLite::Database& db, const Clock& clock, TaskSessionDao& sessions)
    : m_db(db), m_clock(clock), m_sessions(sessions)
{
}

QList<Tasks> TaskDao::getAllTasks()
{
    return selectTasks(m_db,
                       u"SELECT * FROM tasks WHERE is_deleted = 0 AND is_archived = 0 ORDER BY created_at DESC"_s);
}

QList<Tasks> TaskDao::getTasksByIds(const QStringList& ids)
{
    QList<Tasks> tasks;
    for (qsizetype from = 0; from < ids.size(); from += kIdsPerStatement) {
        const QStringList chunk = ids.mid(from, kIdsPerStatement);
        QVariantList values;
        for (const QString& id : chunk)
            values.append(id);
        tasks += selectTasks(m_db,
                             u"SELECT * FROM tasks WHERE is_deleted = 0 AND id IN ("_s
                                 + sql::placeholders(chunk.size()) + u")"_s,
                             values);
    }
    return tasks;
}

QList<Tasks> TaskDao::getTasksByType(const QString& taskType, const std::optional<QString>& parentId)
{
    QVariantList values{taskType};
    QString query = u"SELECT * FROM tasks WHERE is_deleted = 0 AND is_archived = 0 AND task_type = ?"_s;
    if (parentId) {
        query += u" AND parent_id = ?"_s;
        values.append(*parentId);
    }
    return selectTasks(m_db, query + u" ORDER BY created_at DESC"_s, values);
}

std::optional<Tasks> TaskDao::getTaskById(const QString& id)
{
    const QList<QVariantMap> rows =
        sql::rows(m_db, u"SELECT * FROM tasks WHERE id = ? AND is_deleted = 0 LIMIT 1"_s, {id});
    if (rows.isEmpty())
        return std::nullopt;
    return Tasks::fromMap(rows.first());
}

QList<Tasks> TaskDao::getDailyRootTasks()
{
    return getTasksByType(u"category"_s);
}

QString TaskDao::insertTask(const Tasks& task)
{
    const QString id = rowWriter::insertNew(m_db, u"tasks"_s, kColumns, task.toMap(), m_clock.nowMs());
    return id;
}

int TaskDao::updateTask(const Tasks& task)
{
    if (!task.id)
        return 0;
    const int changed =
        rowWriter::updateById(m_db, u"tasks"_s, kColumns, task.toMap(), *task.id, m_clock.nowMs());
    return changed;
}

int TaskDao::deleteTask(const QString& id)
{
    const std::optional<Tasks> task = getTaskById(id);
    if (task && task->isLocked)
        throw std::runtime_error(kLockedDelete);
    const qint64 now = m_clock.nowMs();
    Savepoint writes(m_db, "task");
    if (task && task->isCategory()) {
        // Deleting a category deletes its tasks too, so a locked task under it forbids the delete as well.
        const QVariant lockedChildren = sql::scalar(
            m_db, u"SELECT COUNT(*) FROM tasks WHERE parent_id = ? AND is_deleted = 0 AND is_locked = 1"_s,
            {id});
        if (lockedChildren.toLongLong() > 0)
            throw std::runtime_error(kLockedDelete);
        sql::execute(m_db,
                     u"UPDATE tasks SET is_deleted = 1, local_updated_at = ? "
                      "WHERE parent_id = ? AND is_deleted = 0"_s,
                     {now, id});
    }
    const int changed = sql::execute(
        m_db, u"UPDATE tasks SET is_deleted = 1, local_updated_at = ? WHERE id = ?"_s, {now, id});
    writes.release();
    return changed;
}

int TaskDao::startTask(const QString& id)
{
    const qint64 now = m_clock.nowMs();
    const std::optional<Tasks> task = getTaskById(id);
    if (!task)
        return 0; // a session for a task that does not exist would be an orphan
    // Starting a running task again must not lose the time since its last resume.
    const qint64 booked = task->status == kRunning ? elapsedSeconds(*task, now) : 0;
    Savepoint writes(m_db, "task");
    if (!m_sessions.getOpenSession(id))
        m_sessions.insertSession(id, QDateTime::fromMSecsSinceEpoch(now));
    const int changed = sql::execute(
        m_db,
        u"UPDATE tasks SET status = 'running', start_time = COALESCE(start_time, ?), "
         "last_resume_time = ?, actual_duration_seconds = CASE WHEN ? > 0 "
         "THEN COALESCE(actual_duration_seconds, 0) + ? ELSE actual_duration_seconds END, "
         "updated_at = ?, local_updated_at = ? WHERE id = ? AND is_deleted = 0"_s,
        {now, now, booked, booked, now, now, id});
    writes.release();
    return changed;
}

int TaskDao::resumeTask(const QString& id)
{
    return startTask(id);
}

int TaskDao::pauseTask(const QString& id)
{
    return halt(id, u"paused"_s, false);
}

int TaskDao::stopTask(const QString& id)
{
    return halt(id, u"pending"_s, true);
}

int TaskDao::halt(const QString& id, const QString& status, bool stop)
{
    const qint64 now = m_clock.nowMs();
    const std::optional<Tasks> task = getTaskById(id);
    if (!task)
        return 0;
    Savepoint writes(m_db, "task");
    m_sessions.closeOpenSession(id, QDateTime::fromMSecsSinceEpoch(now));
    int changed = 0;
    if (task->status == kRunning && task->lastResumeTime) {
        changed = sql::execute(
            m_db,
            u"UPDATE tasks SET status = ?, actual_duration_seconds = COALESCE(actual_duration_seconds, 0) + ?, "
             "last_resume_time = NULL, end_time = CASE WHEN ? THEN ? ELSE end_time END, updated_at = ?, "
             "local_updated_at = ? WHERE id = ?"_s,
            {status, elapsedSeconds(*task, now), stop ? 1 : 0, now, now, now, id});
    } else {
        // Not running: there is no running stretch to book, only the status changes.
        changed = sql::execute(
            m_db, u"UPDATE tasks SET status = ?, updated_at = ?, local_updated_at = ? WHERE id = ?"_s,
            {status, now, now, id});
    }
    writes.release();
    return changed;
}

int TaskDao::updateTaskStatus(const QString& id, const QString& status)
{
    const qint64 now = m_clock.nowMs();
    const std::optional<Tasks> task = getTaskById(id);
    if (!task)
        return 0;
    if (task->isLocked && status == kCompleted)
        throw std::runtime_error(kLockedComplete);
    Savepoint writes(m_db, "task");
    int changed = 0;
    if (status == kCompleted) {
        m_sessions.closeOpenSession(id, QDateTime::fromMSecsSinceEpoch(now));
        const qint64 added = task->status == kRunning ? elapsedSeconds(*task, now) : 0;
        changed = sql::execute(
            m_db,
            u"UPDATE tasks SET status = ?, completed_at = ?, end_time = ?, last_resume_time = NULL, "
             "actual_duration_seconds = COALESCE(actual_duration_seconds, 0) + ?, updated_at = ?, "
             "local_updated_at = ? WHERE id = ?"_s,
            {status, now, now, added, now, now, id});
    } else {
        changed = sql::execute(m_db,
                               u"UPDATE tasks SET status = ?, completed_at = NULL, end_time = NULL, "
                                "updated_at = ?, local_updated_at = ? WHERE id = ?"_s,
                               {status, now, now, id});
    }
    writes.release();
    return changed;
}

void TaskDao::createDefaultCategories()
{
    QSet<QString> existing;
    for (const Tasks& category : getDailyRootTasks())
        existing.insert(category.title);
    QStringList missing;
    for (const char* title : {"Work", "Life", "Study", "Others"})
        if (!existing.contains(QLatin1String(title)))
            missing.append(QLatin1String(title));
    if (missing.isEmpty())
        return;
    const qint64 now = m_clock.nowMs();
    Savepoint writes(m_db, "task");
    for (const QString& title : missing)
        insertCategory(title, now);
    writes.release();
}

QString TaskDao::createDailyWithGeneral(const QString& title)
{
    const QVariant existing = sql::scalar(
        m_db, u"SELECT id FROM tasks WHERE title = ? AND task_type = 'category' AND is_deleted = 0 LIMIT 1"_s,
        {title});
    if (!existing.isNull())
        return existing.toString();
    const qint64 now = m_clock.nowMs();
    Savepoint writes(m_db, "task");
    const QString id = insertCategory(title, now);
    sql::execute(m_db,
                 u"INSERT INTO tasks (id, title, description, parent_id, task_type, status, created_at, "
                  "is_archived, local_updated_at) VALUES (?, ?, ?, ?, 'todo', 'pending', ?, 0, ?)"_s,
                 {sql::newUuid(), u"General "_s + title,
                  u"Default task for uncategorized items in "_s + title, id, now, now});
    writes.release();
    return id;
}

QString TaskDao::insertCategory(const QString& title, qint64 now)
{
    const QString id = sql::newUuid();
    sql::execute(m_db,
                 u"INSERT INTO tasks (id, title, task_type, status, created_at, is_archived, "
                  "local_updated_at) VALUES (?, ?, 'category', 'pending', ?, 0, ?)"_s,
                 {id, title, now, now});
    return id;
}

namespace {

std::optional<QDateTime> optionalTime(const SQLite::Column& column)
{
    if (column.isNull())
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(column.getInt64());
}

std::optional<qint64> optionalInteger(const SQLite::Column& column)
{
    if (column.isNull())
        return std::nullopt;
    return column.getInt64();
}

} // namespace

QList<TaskSummaryRow> TaskDao::getTaskSummaries(const TaskSummaryQuery& query)
{
    // Read by position into records: the list may hold tens of thousands of tasks.
    QVariantList values{query.rangeStart, query.rangeEnd};
    QString text = u"SELECT t.id, t.title, t.description, t.parent_id, t.category_id, t.task_type, t.status, "
                    "t.priority, t.start_time, t.last_resume_time, t.end_time, t.due_date, "
                    "t.estimated_duration_seconds, t.actual_duration_seconds, t.color, t.icon, t.created_at, "
                    "t.updated_at, t.completed_at, t.is_archived, t.is_locked, t.tags, "
                    "COALESCE((SELECT SUM(s.duration_seconds) FROM task_sessions s WHERE s.task_id = t.id "
                    "AND s.start_time >= ? AND s.start_time < ?), 0) AS range_duration, "
                    "(SELECT MAX(s.end_time) FROM task_sessions s WHERE s.task_id = t.id) AS last_session_end "
                    "FROM tasks t WHERE t.is_archived = 0 AND t.is_deleted = 0"_s;
    if (query.status != QLatin1String("all")) {
        text += u" AND t.status = ?"_s;
        values.append(query.status);
    }
    if (query.parentId) {
        text += u" AND t.parent_id = ?"_s;
        values.append(*query.parentId);
    } else if (query.topLevelOnly) {
        text += u" AND t.task_type != 'category'"_s;
    }
    text += u" ORDER BY last_session_end IS NULL, last_session_end DESC, t.updated_at DESC"_s;
    SQLite::Statement statement(m_db, text.toStdString());
    sql::bindValues(statement, values);
    QList<TaskSummaryRow> rows;
    while (statement.executeStep()) {
        TaskSummaryRow row;
        Tasks& t = row.task;
        int c = 0;
        const auto next = [&statement, &c] { return statement.getColumn(c++); };
        t.id = sql::optionalText(next());
        t.title = sql::text(next());
        t.description = sql::optionalText(next());
        t.parentId = sql::optionalText(next());
        t.categoryId = sql::optionalText(next());
        t.taskType = sql::optionalText(next()).value_or(u"todo"_s);
        t.status = sql::optionalText(next()).value_or(u"pending"_s);
        t.priority = optionalInteger(next());
        t.startTime = optionalTime(next());
        t.lastResumeTime = optionalTime(next());
        t.endTime = optionalTime(next());
        t.dueDate = optionalTime(next());
        t.estimatedDurationSeconds = optionalInteger(next());
        t.actualDurationSeconds = optionalInteger(next());
        t.color = sql::optionalText(next());
        t.icon = sql::optionalText(next());
        t.createdAt = QDateTime::fromMSecsSinceEpoch(sql::integer(next()));
        t.updatedAt = optionalTime(next());
        t.completedAt = optionalTime(next());
        t.isArchived = sql::integer(next()) != 0;
        t.isLocked = sql::integer(next()) != 0;
        t.tags = sql::optionalText(next());
        row.rangeDuration = sql::integer(next());
        row.lastSessionEnd = optionalInteger(next());
        rows.append(std::move(row));
    }
    return rows;
}

} // namespace orvane

namespace orvane {

namespace {
constexpr const char* kCategoryNotFound = "Category not found";
} // namespace

bool TaskDao::isLiveCategory(const QString& id)
{
    return !sql::scalar(m_db,
                        QStringLiteral("SELECT 1 FROM tasks WHERE id = ? AND task_type = 'category' AND is_deleted = 0 "
                                       "AND is_archived = 0"),
                        {id})
                .isNull();
}

int TaskDao::updateTaskDetails(const QString& id, const QString& title, const std::optional<QString>& description,
                               bool isLocked)
{
    const qint64 now = m_clock.nowMs();
    const int changed = sql::execute(
        m_db,
        QStringLiteral("UPDATE tasks SET title = ?, description = ?, is_locked = ?, updated_at = ?, "
                       "local_updated_at = ? WHERE id = ? AND is_deleted = 0"),
        {title, description ? QVariant(*description) : QVariant(), isLocked ? 1 : 0, now, now, id});
    return changed;
}

int TaskDao::moveTaskToCategory(const QString& taskId, const QString& categoryId)
{
    if (!isLiveCategory(categoryId))
        throw std::runtime_error(kCategoryNotFound);
    const qint64 now = m_clock.nowMs();
    const int changed = sql::execute(m_db,
                                     QStringLiteral("UPDATE tasks SET parent_id = ?, updated_at = ?, local_updated_at = ? "
                                                    "WHERE id = ? AND is_deleted = 0 AND task_type != 'category'"),
                                     {categoryId, now, now, taskId});
    return changed;
}

void TaskDao::renameCategory(const QString& id, const QString& name)
{
    if (!isLiveCategory(id))
        throw std::runtime_error(kCategoryNotFound);
    const qint64 now = m_clock.nowMs();
    Savepoint writes(m_db, "task");
    sql::execute(m_db, QStringLiteral("UPDATE tasks SET title = ?, updated_at = ?, local_updated_at = ? WHERE id = ?"),
                 {name, now, now, id});
    // A category made by the defaults or by sync elsewhere may have no General task: it is then left without one.
    for (const Tasks& task : getTasksByType(QStringLiteral("todo"), id)) {
        if (!task.isGeneral())
            continue;
        sql::execute(m_db,
                     QStringLiteral("UPDATE tasks SET title = ?, description = ?, updated_at = ?, local_updated_at = ? "
                                    "WHERE id = ?"),
                     {QStringLiteral("General ") + name, QStringLiteral("Default task for uncategorized items in ") + name,
                      now, now, *task.id});
        break;
    }
    writes.release();
}

void TaskDao::deleteCategory(const QString& id, bool deleteTasks, const std::optional<QString>& targetId)
{
    if (!isLiveCategory(id))
        throw std::runtime_error(kCategoryNotFound);
    if (deleteTasks) {
        deleteTask(id); // checks every task under it for a lock before it writes, and writes in one savepoint
        return;
    }
    if (!targetId || targetId->isEmpty())
        throw std::runtime_error("Target category is required when migrating tasks");
    if (*targetId == id || !isLiveCategory(*targetId))
        throw std::runtime_error(kCategoryNotFound);
    const qint64 now = m_clock.nowMs();
    Savepoint writes(m_db, "task");
    sql::execute(m_db,
                 QStringLiteral("UPDATE tasks SET parent_id = ?, updated_at = ?, local_updated_at = ? "
                                "WHERE parent_id = ? AND is_deleted = 0"),
                 {*targetId, now, now, id});
    deleteTask(id);
    writes.release();
}

} // namespace orvane
