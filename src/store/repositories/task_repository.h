#pragma once

#include "core/records/task_session.h"
#include "core/records/tasks.h"
#include "store/repositories/store_repository.h"
#include "store/task_period.h"
#include "store/task_summary_query.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane {

// Tasks, categories and the timing of their work sessions.
class TaskRepository final : public StoreRepository {
public:
    using StoreRepository::StoreRepository;

    QList<Tasks> getAllTasks();
    QList<Tasks> getTasksByIds(const QStringList& ids);
    QList<Tasks> getTasksByType(const QString& taskType, const std::optional<QString>& parentId = {});
    std::optional<Tasks> getTaskById(const QString& id);
    QList<Tasks> getDailyRootTasks();
    QString insertTask(const Tasks& task);
    int updateTask(const Tasks& task);
    int deleteTask(const QString& id);
    int updateTaskStatus(const QString& id, const QString& status);
    int startTask(const QString& id);
    int resumeTask(const QString& id);
    int pauseTask(const QString& id);
    int stopTask(const QString& id);
    void createDefaultCategories();
    QString createDailyWithGeneral(const QString& title);
    QList<TaskSummaryRow> getTaskSummaries(const TaskSummaryQuery& query);
    QList<TaskSession> getTaskSessionsForDate(const QDate& day);
    // The closed sessions of a task starting in [start, end) in milliseconds; see TaskSessionDao.
    QList<TaskPeriod> getTaskTimePeriods(qint64 start, qint64 end, const QString& taskId);
    // Writes that touch only their own columns; see TaskDao.
    int updateTaskDetails(const QString& id, const QString& title, const std::optional<QString>& description,
                          bool isLocked);
    int moveTaskToCategory(const QString& taskId, const QString& categoryId);
    void renameCategory(const QString& id, const QString& name);
    void deleteCategory(const QString& id, bool deleteTasks, const std::optional<QString>& targetId);
};

} // namespace orvane
