#pragma once

#include "core/records/tasks.h"
#include "store/bound_store.h"
#include "ui/pages/tasks/task_summary.h"
#include "ui/state/async_provider.h"

#include <QHash>
#include <QList>

#include <optional>

namespace orvane {

class Clock;
class DatabaseWorker;
class TaskList;

// The live categories, newest created first (the order of the tabs, drop-downs and kanban choices). The
// operations are jobs on the database worker; their tasks throw the store's refusals. A write reloads the list
// through the change bus, which the owner has it listen to.
class CategoryList final : public AsyncProvider<QList<Tasks>> {
    Q_OBJECT
public:
    CategoryList(DatabaseWorker& store, const Clock& clock, QObject* parent = nullptr);

    QCoro::Task<> createDefaults(); // the missing ones of Work, Life, Study, Others
    // The writes of a dialog go through the store it was bound to (see bindToData).
    // The live category with exactly this name, made with its General task when there is none; a category that
    // exists without a General task gains one.
    QCoro::Task<> createCategory(BoundStore store, QString name);
    // The category and its General task take the name; throws "Category not found".
    QCoro::Task<> renameCategory(BoundStore store, QString id, QString name);
    // Deletes the category with its tasks, or moves them all to the target first (one job, one transaction); a
    // locked task refuses the delete before anything changes.
    QCoro::Task<> deleteCategory(BoundStore store, QString id, bool deleteTasks, std::optional<QString> targetId);

protected:
    QCoro::Task<QList<Tasks>> build() override;

private:
    DatabaseWorker& m_store;
    const Clock& m_clock;
};

// The open tasks per category in the current task list (so they follow the filter's category, status and
// search); recounted whenever the category list or the task list has loaded.
class CategoryTaskCount final : public AsyncProvider<QHash<QString, int>> {
    Q_OBJECT
public:
    CategoryTaskCount(CategoryList& categories, TaskList& tasks, QObject* parent = nullptr);

    int countFor(const std::optional<QString>& categoryId) const; // 0 when unknown or not loaded

protected:
    QCoro::Task<QHash<QString, int>> build() override;

private:
    void recount();

    CategoryList& m_categories;
    TaskList& m_tasks;
};

} // namespace orvane
