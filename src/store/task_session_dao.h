#pragma once

#include "core/records/task_session.h"
#include "store/task_period.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <QVariantMap>

#include <SQLiteCpp/Database.h>

#include <optional>

namespace orvane {

class Clock;

// Timed work sessions of tasks (table task_sessions).
class TaskSessionDao final {
public:
    TaskSessionDao(SQLite::Database& db, const Clock& clock);

    static void createTable(SQLite::Database& db);


    // Opens a session of the task at start; returns its id.
    QString insertSession(const QString& taskId, const QDateTime& start);
    // The task's newest open live session as a row, or none.
    std::optional<QVariantMap> getOpenSession(const QString& taskId);
    // Closes the task's newest open session at end (whole seconds); nothing when none is open.
    void closeOpenSession(const QString& taskId, const QDateTime& end);

    // Ranges below are [start, end) in milliseconds; open sessions run up to now where time is clipped.
    // Live sessions that spend time in the local day, unclipped, by start.
    QList<TaskSession> getTaskSessionsForDate(const QDate& day);
    QStringList getActiveTaskIds(qint64 start, qint64 end); // tasks with a session starting in the range
    // Seconds inside the range of every session, or of the sessions of the tasks under a category.
    qint64 getTotalDuration(const std::optional<QString>& categoryId, qint64 start, qint64 end);
    // Closed sessions starting in the range, whole, oldest first.
    QList<TaskPeriod> getTaskTimePeriods(qint64 start, qint64 end, const QString& taskId);
    QList<TaskPeriod> getCategoryTimePeriods(const QString& categoryId, qint64 start, qint64 end);
    // parentId, category, taskId, taskName, total (seconds inside the range, above 0); by category, then total.
    QList<QVariantMap> getTaskHierarchy(qint64 start, qint64 end);

private:
    SQLite::Database& m_db;
    const Clock& m_clock;
};

} // namespace orvane
