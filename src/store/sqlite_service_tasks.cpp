#include "store/sqlite_service.h"

#include "store/store_daos.h"

// Tasks, categories and the timing of their work sessions.
namespace orvane {

int SqliteService::startTask(const QString& id)
{
    return daos().tasks.startTask(id);
}

int SqliteService::pauseTask(const QString& id)
{
    return daos().tasks.pauseTask(id);
}

int SqliteService::stopTask(const QString& id)
{
    return daos().tasks.stopTask(id);
}

int SqliteService::updateTaskStatus(const QString& id, const QString& status)
{
    return daos().tasks.updateTaskStatus(id, status);
}

QList<Tasks> SqliteService::getAllTasks()
{
    return daos().tasks.getAllTasks();
}

QList<Tasks> SqliteService::getTasksByIds(const QStringList& ids)
{
    return daos().tasks.getTasksByIds(ids);
}

QList<Tasks> SqliteService::getTasksByType(const QString& taskType, const std::optional<QString>& parentId)
{
    return daos().tasks.getTasksByType(taskType, parentId);
}

std::optional<Tasks> SqliteService::getTaskById(const QString& id)
{
    return daos().tasks.getTaskById(id);
}

QList<Tasks> SqliteService::getDailyRootTasks()
{
    return daos().tasks.getDailyRootTasks();
}

QString SqliteService::insertTask(const Tasks& task)
{
    return daos().tasks.insertTask(task);
}

int SqliteService::updateTask(const Tasks& task)
{
    return daos().tasks.updateTask(task);
}

int SqliteService::deleteTask(const QString& id)
{
    return daos().tasks.deleteTask(id);
}

int SqliteService::resumeTask(const QString& id)
{
    return daos().tasks.resumeTask(id);
}

void SqliteService::createDefaultCategories()
{
    daos().tasks.createDefaultCategories();
}

QString SqliteService::createDailyWithGeneral(const QString& title)
{
    return daos().tasks.createDailyWithGeneral(title);
}

QList<TaskSummaryRow> SqliteService::getTaskSummaries(const TaskSummaryQuery& query)
{
    return daos().tasks.getTaskSummaries(query);
}

QList<TaskSession> SqliteService::getTaskSessionsForDate(const QDate& day)
{
    return daos().taskSessions.getTaskSessionsForDate(day);
}



QList<TaskPeriod> SqliteService::getTaskTimePeriods(qint64 start, qint64 end, const QString& taskId)
{
    return daos().taskSessions.getTaskTimePeriods(start, end, taskId);
}



int SqliteService::updateTaskDetails(const QString& id, const QString& title, const std::optional<QString>& description,
                                     bool isLocked)
{
    return daos().tasks.updateTaskDetails(id, title, description, isLocked);
}

int SqliteService::moveTaskToCategory(const QString& taskId, const QString& categoryId)
{
    return daos().tasks.moveTaskToCategory(taskId, categoryId);
}

void SqliteService::renameCategory(const QString& id, const QString& name)
{
    daos().tasks.renameCategory(id, name);
}

void SqliteService::deleteCategory(const QString& id, bool deleteTasks, const std::optional<QString>& targetId)
{
    daos().tasks.deleteCategory(id, deleteTasks, targetId);
}

} // namespace orvane
