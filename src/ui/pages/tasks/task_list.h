#pragma once

#include "store/bound_store.h"
#include "ui/pages/tasks/task_filter.h"
#include "ui/pages/tasks/task_summary.h"
#include "ui/state/async_provider.h"

#include <QList>

#include <functional>
#include <optional>

namespace orvane {

class Clock;
class DatabaseWorker;

// The filtered task list of the task page with each task's time in the selected period. Reloads when the category
// or the period changes (a change of the search or the status filters the last load again, in memory) and when the
// change bus tells of its tables, its own operations' writes included. The operations are jobs on the database worker; their tasks throw the store's refusals (a locked
// task, a category that is gone), and a failed write reloads nothing.
class TaskList final : public AsyncProvider<SummaryList> {
    Q_OBJECT
public:
    using CreatedHook = std::function<void(const QString& taskId)>;

    TaskList(DatabaseWorker& store, const Clock& clock, TaskFilter& filter, QObject* parent = nullptr);

    // Told the id of each task created here, once it is stored (usage analytics).
    void setOnTaskCreated(CreatedHook hook) { m_onTaskCreated = std::move(hook); }
    // A new pending task under the category; callers pass a trimmed, non-empty title.
    QCoro::Task<> createTask(std::optional<QString> categoryId, QString title);
    QCoro::Task<> startTask(QString id);
    QCoro::Task<> stopTask(QString id); // back to pending
    QCoro::Task<> toggleTaskStatus(QString id, bool completed);
    // The writes of a dialog go through the store it was bound to (see bindToData).
    // The edit dialog's fields only; the rest of the row stays as stored now.
    QCoro::Task<> saveTaskDetails(BoundStore store, QString id, QString title, std::optional<QString> description,
                                  bool isLocked);
    QCoro::Task<> deleteTask(BoundStore store, QString id);
    // Refuses a category that is not live ("Category not found").
    QCoro::Task<> moveTaskToCategory(QString taskId, QString categoryId);

protected:
    QCoro::Task<SummaryList> build() override;

private:
    void onFilterChanged();
    SummaryList filtered(const TaskFilterState& filter); // the last load under the search and status

    DatabaseWorker& m_store;
    const Clock& m_clock;
    TaskFilter& m_filter;
    CreatedHook m_onTaskCreated;
    SummaryList m_unfiltered;                    // the last load, every status, before the search
    std::optional<TaskFilterState> m_loadedWith; // the filter of that load
    TitleSearchKeys m_searchKeys;                // of that load's titles
    // What the last search over that load found, and with which status and search text (trimmed, lower-cased).
    struct LastSearch {
        QString status;
        QString text;
        SummaryList found;
    };
    std::optional<LastSearch> m_lastSearch;
};

} // namespace orvane
