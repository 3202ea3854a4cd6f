#include "store/commands/task_commands.h"

#include "store/sqlite_service.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace orvane::commands {

QString CreateTask::operator()(SqliteService& store) const
{
    return store.tasks().insertTask(task);
}

void StartTask::operator()(SqliteService& store) const
{
    store.tasks().startTask(id);
}

void PauseTask::operator()(SqliteService& store) const
{
    store.tasks().pauseTask(id);
}

void ResumeTask::operator()(SqliteService& store) const
{
    store.tasks().resumeTask(id);
}

void CompleteTask::operator()(SqliteService& store) const
{
    const std::optional<Tasks> task = store.tasks().getTaskById(id);
    if (task && task->status == u"running"_s)
        store.tasks().stopTask(id);
    store.tasks().updateTaskStatus(id, u"completed"_s);
}

void StopTask::operator()(SqliteService& store) const
{
    store.tasks().stopTask(id);
}

void SetTaskStatus::operator()(SqliteService& store) const
{
    store.tasks().updateTaskStatus(id, status);
}

void SaveTaskDetails::operator()(SqliteService& store) const
{
    store.tasks().updateTaskDetails(id, title, description, isLocked);
}

void DeleteTask::operator()(SqliteService& store) const
{
    store.tasks().deleteTask(id);
}

void MoveTaskToCategory::operator()(SqliteService& store) const
{
    store.tasks().moveTaskToCategory(taskId, categoryId);
}

void CreateDefaultCategories::operator()(SqliteService& store) const
{
    store.tasks().createDefaultCategories();
}

void CreateCategory::operator()(SqliteService& store) const
{
    const QString id = store.tasks().createDailyWithGeneral(name);
    const QList<Tasks> tasks = store.tasks().getTasksByType(u"todo"_s, id);
    if (std::ranges::any_of(tasks, &Tasks::isGeneral))
        return;
    Tasks general;
    general.title = u"General "_s + name;
    general.description = u"Default task for uncategorized items in "_s + name;
    general.parentId = id;
    general.createdAt = now;
    general.updatedAt = now;
    store.tasks().insertTask(general);
}

void RenameCategory::operator()(SqliteService& store) const
{
    store.tasks().renameCategory(id, name);
}

void DeleteCategory::operator()(SqliteService& store) const
{
    store.tasks().deleteCategory(id, deleteTasks, targetId);
}

} // namespace orvane::commands
