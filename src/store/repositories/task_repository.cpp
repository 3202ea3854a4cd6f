#include "store/repositories/task_repository.h"

#include "store/store_daos.h"

namespace orvane {

int TaskRepository::startTask(const QString& id)
{
    return daos().tasks.startTask(id);
}

int TaskRepository::pauseTask(const QString& id)
{
    return daos().tasks.pauseTask(id);
}

int TaskRepository::stopTask(const QString& id)
{
    return daos().tasks.stopTask(id);
}

int TaskRepository::updateTaskStatus(const QString& id, const QString& status)
{
    return daos().tasks.updateTaskStatus(id, status);
}

QList<Tasks> TaskRepository::getAllTasks()
{
    return daos().tasks.getAllTasks();
}

QList<Tasks> TaskRepository::getTasksByIds(const QStringList& ids)
{
    return daos().tasks.getTasksByIds(ids);
}

QList<Tasks> TaskRepository::getTasksByType(const QString& taskType, const std::optional<QString>& parentId)
{
    return daos().tasks.getTasksByType(taskType, parentId);
}

std::optional<Tasks> TaskRepository::getTaskById(const QString& id)
{
    return daos().tasks.getTaskById(id);
}

QList<Tasks> TaskRepository::getDailyRootTasks()
{
    return daos().tasks.getDailyRootTasks();
}

QString TaskRepository::insertTask(const Tasks& task)
{
    return daos().tasks.insertTask(task);
}

int TaskRepository::updateTask(const Tasks& task)
{
    return daos().tasks.updateTask(task);
}

int TaskRepository::deleteTask(const QString& id)
{
    return daos().tasks.deleteTask(id);
}

int TaskRepository::resumeTask(const QString& id)
{
    return daos().tasks.resumeTask(id);
}

void TaskRepository::createDefaultCategories()
{
    daos().tasks.createDefaultCategories();
}

QString TaskRepository::createDailyWithGeneral(const QString& title)
{
    return daos().tasks.createDailyWithGeneral(title);
}

QList<TaskSummaryRow> TaskRepository::getTaskSummaries(const TaskSummaryQuery& query)
{
    return daos().tasks.getTaskSummaries(query);
}

QList<TaskSession> TaskRepository::getTaskSessionsForDate(const QDate& day)
{
    return daos().taskSessions.getTaskSessionsForDate(day);
}

QList<TaskPeriod> TaskRepository::getTaskTimePeriods(qint64 start, qint64 end, const QString& taskId)
{
    return daos().taskSessions.getTaskTimePeriods(start, end, taskId);
}

int TaskRepository::updateTaskDetails(const QString& id, const QString& title, const std::optional<QString>& description,
                                     bool isLocked)
{
    return daos().tasks.updateTaskDetails(id, title, description, isLocked);
}

int TaskRepository::moveTaskToCategory(const QString& taskId, const QString& categoryId)
{
    return daos().tasks.moveTaskToCategory(taskId, categoryId);
}

void TaskRepository::renameCategory(const QString& id, const QString& name)
{
    daos().tasks.renameCategory(id, name);
}

void TaskRepository::deleteCategory(const QString& id, bool deleteTasks, const std::optional<QString>& targetId)
{
    daos().tasks.deleteCategory(id, deleteTasks, targetId);
}

} // namespace orvane
