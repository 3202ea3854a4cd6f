#pragma once

#include "ui/pages/tasks/task_filter.h"
#include "ui/pages/tasks/task_summary.h"
#include "ui/state/async_provider.h"

#include <QList>

#include <optional>

namespace orvane {

class Clock;
class SqliteService;

// The filtered task list of the task page with each task's time in the selected period. Reloads when the filter
// changes (a change of the search alone filters the last load again, without a new query) and after each of its
// own operations. The operations write through the store and throw its refusals (a locked task, a category that
// is gone); a failed write reloads nothing.
class TaskList final : public AsyncProvider<QList<TaskSummary>> {
    Q_OBJECT
public:
    TaskList(SqliteService& store, const Clock& clock, TaskFilter& filter, QObject* parent = nullptr);

    // A new pending task under the category; callers pass a trimmed, non-empty title.
    void createTask(const std::optional<QString>& categoryId, const QString& title);
    void startTask(const QString& id);
    void stopTask(const QString& id); // back to pending
    void toggleTaskStatus(const QString& id, bool completed);
    // The edit dialog's fields only; the rest of the row stays as stored now.
    void saveTaskDetails(const QString& id, const QString& title, const std::optional<QString>& description,
                         bool isLocked);
    void deleteTask(const QString& id);
    // Refuses a category that is not live ("Category not found").
    void moveTaskToCategory(const QString& taskId, const QString& categoryId);

protected:
    QCoro::Task<QList<TaskSummary>> build() override;

private:
    void onFilterChanged();

    SqliteService& m_store;
    const Clock& m_clock;
    TaskFilter& m_filter;
    QList<TaskSummary> m_unsearched;        // the last load before the search was applied
    std::optional<TaskFilterState> m_loadedWith; // the filter of that load
};

} // namespace orvane
