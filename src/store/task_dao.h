#pragma once

#include "core/records/tasks.h"
#include "store/task_summary_query.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <QVariantMap>

#include <SQLiteCpp/Database.h>

#include <optional>

namespace orvane {

class Clock;
class TaskSessionDao;

// Tasks and task categories (table tasks).
class TaskDao final {
public:
    TaskDao(SQLite::Database& db, const Clock& clock, TaskSessionDao& sessions);

    static void createTable(SQLite::Database& db);


    QList<Tasks> getAllTasks(); // live, unarchived, newest first
    QList<Tasks> getTasksByIds(const QStringList& ids); // live, archived ones too
    QList<Tasks> getTasksByType(const QString& taskType, const std::optional<QString>& parentId = {});
    std::optional<Tasks> getTaskById(const QString& id); // live, archived or not
    QList<Tasks> getDailyRootTasks(); // every live, unarchived category

    QString insertTask(const Tasks& task); // under a new id
    int updateTask(const Tasks& task);     // every column of the task's row
    // Soft-deletes the task (a category with its tasks). Throws for a locked task, or a category holding one.
    int deleteTask(const QString& id);
    // Throws when completing a locked task. Completion closes the open session and books a running stretch.
    int updateTaskStatus(const QString& id, const QString& status);

    // Status machine with work sessions. Each returns the rows changed: 0 for an id without a live task, which
    // then gets no session either. Starting a running task books its time so far first; pausing or stopping a
    // task that is not running only changes its status.
    int startTask(const QString& id);
    int resumeTask(const QString& id); // 0 while a resume of the same id is under way
    int pauseTask(const QString& id);
    int stopTask(const QString& id);

    void createDefaultCategories(); // the missing ones of "Work", "Life", "Study", "Others"
    // The id of the live category with this exact title, else a new one with its "General" task.
    QString createDailyWithGeneral(const QString& title);
    // The tasks with their time in the range; by last session end, then update.
    QList<TaskSummaryRow> getTaskSummaries(const TaskSummaryQuery& query);

    // Edits that write only their own columns, so that a start, stop or sync download that happened meanwhile
    // is kept. Each returns the rows changed (0 for an id without a live task).
    // Title, description (none removes it) and lock of one task.
    int updateTaskDetails(const QString& id, const QString& title, const std::optional<QString>& description,
                          bool isLocked);
    // Puts a task under another category; throws "Category not found" unless that is a live, unarchived category.
    int moveTaskToCategory(const QString& taskId, const QString& categoryId);
    // Renames a live category and its newest General task, when it has one; throws "Category not found".
    void renameCategory(const QString& id, const QString& name);
    // In one transaction: deletes a live category with every task under it, or first moves every task under it
    // (archived ones too) to the target category. Refuses before writing anything: a missing category or target,
    // a target that is the category itself, or, when deleting, a locked task under it.
    void deleteCategory(const QString& id, bool deleteTasks, const std::optional<QString>& targetId);

private:
    int halt(const QString& id, const QString& status, bool stop);
    QString insertCategory(const QString& title, qint64 now);
    bool isLiveCategory(const QString& id);

    SQLite::Database& m_db;
    const Clock& m_clock;
    TaskSessionDao& m_sessions;
};

} // namespace orvane
