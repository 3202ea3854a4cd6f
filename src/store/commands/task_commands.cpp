#include "store/commands/task_commands.h"

#include "store/sqlite_service.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace orvane::commands {

QString CreateTask::operator()(SqliteService& store) const
{
    return store.insertTask(task);
}

void StartTask::operator()(SqliteService& store) const
{
    store.startTask(id);
}

void PauseTask::operator()(SqliteService& store) const
{
    store.pauseTask(id);
}

void ResumeTask::operator()(SqliteService& store) const
{
    store.resumeTask(id);
}

void CompleteTask::operator()(SqliteService& store) const
{
    const std::optional<Tasks> task = store.getTaskById(id);
    if (task && task->status == u"running"_s)
        store.stopTask(id);
    store.updateTaskStatus(id, u"completed"_s);
}

void StopTask::operator()(SqliteService& store) const
{
    store.stopTask(id);
}

void SetTaskStatus::operator()(SqliteService& store) const
{
    store.updateTaskStatus(id, status);
}

void SaveTaskDetails::operator()(SqliteService& store) const
{
    store.updateTaskDetails(id, title, description, isLocked);
}

void DeleteTask::operator()(SqliteService& store) const
{
    store.deleteTask(id);
}

void MoveTaskToCategory::operator()(SqliteService& store) const
{
    store.moveTaskToCategory(taskId, categoryId);
}

void CreateDefaultCategories::operator()(SqliteService& store) const
{
    store.createDefaultCategories();
}

void CreateCategory::operator()(SqliteService& store) const
{
    const QString id = store.createDailyWithGeneral(name);
    const QList<Tasks> tasks = store.getTasksByType(u"todo"_s, id);
    if (std::ranges::any_of(tasks, &Tasks::isGeneral))
        return;
    Tasks general;
    general.title = u"General "_s + name;
    general.description = u"Default task for uncategorized items in "_s + name;
    general.parentId = id;
    general.createdAt = now;
    general.updatedAt = now;
    store.insertTask(general);
}

void RenameCategory::operator()(SqliteService& store) const
{
    store.renameCategory(id, name);
}

void DeleteCategory::operator()(SqliteService& store) const
{
    store.deleteCategory(id, deleteTasks, targetId);
}

} // namespace orvane::commands
