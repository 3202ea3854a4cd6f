#include "ui/pages/tasks/task_list.h"

#include "core/clock.h"
#include "store/database_worker.h"

#include <QPointer>

namespace orvane {

TaskList::TaskList(DatabaseWorker& store, const Clock& clock, TaskFilter& filter, QObject* parent)
    : AsyncProvider(parent), m_store(store), m_clock(clock), m_filter(filter)
{
    connect(&m_filter, &TaskFilter::changed, this, &TaskList::onFilterChanged);
}

void TaskList::onFilterChanged()
{
    const TaskFilterState& filter = m_filter.state();
    if (m_loadedWith && state().status() == AsyncState<SummaryList>::Status::Data
        && m_loadedWith->copyWith({.searchQuery = filter.searchQuery, .status = filter.status}) == filter) {
        m_loadedWith = filter;
        setValue(filtered(filter));
        return;
    }
    invalidate();
}

SummaryList TaskList::filtered(const TaskFilterState& filter) const
{
    return taskSummaries::search(m_unfiltered, filter.status, filter.searchQuery);
}

QCoro::Task<SummaryList> TaskList::build()
{
    const TaskFilterState filter = m_filter.state();
    const QDateTime now = m_clock.now();
    const QDateTime start = taskSummaries::rangeStart(filter.timeRange, now);
    TaskSummaryQuery query;
    query.topLevelOnly = !filter.selectedCategoryId;
    query.parentId = filter.selectedCategoryId;
    query.rangeStart = start.toMSecsSinceEpoch();
    query.rangeEnd = now.toMSecsSinceEpoch();
    // Every status is read: the status filter, like the search, then works on this load in memory.
    query.status = QStringLiteral("all");
    QPointer<TaskList> self(this);
    // The titles' search keys are made on the worker too, reusing the last load's for titles it held.
    auto read = [query, previous = m_unfiltered](SqliteService& store) {
        QList<TaskSummaryRow> rows = store.getTaskSummaries(query);
        QList<TitleSearchKey> keys = taskSummaries::searchKeys(rows, previous);
        return std::pair(std::move(rows), std::move(keys));
    };
    auto [rows, keys] = co_await m_store.run(std::move(read));
    if (!self)
        throw std::runtime_error("The task list was closed");
    SummaryList summaries =
        taskSummaries::fromRows(std::move(rows), std::move(keys), now, start, m_clock.now());
    taskSummaries::sort(summaries);
    m_unfiltered = std::move(summaries);
    m_loadedWith = filter;
    co_return filtered(filter);
}

QCoro::Task<> TaskList::write(std::function<void(SqliteService&)> job)
{
    co_await m_store.run(std::move(job));
}

QCoro::Task<> TaskList::createTask(std::optional<QString> categoryId, QString title)
{
    Tasks task;
    task.title = title;
    task.parentId = categoryId;
    task.taskType = QStringLiteral("todo");
    task.status = QStringLiteral("pending");
    task.createdAt = m_clock.now();
    task.updatedAt = task.createdAt;
    const CreatedHook onCreated = m_onTaskCreated; // told even when the list closed meanwhile
    auto insert = [task](SqliteService& store) { return store.insertTask(task); };
    const QString id = co_await m_store.run(std::move(insert));
    if (onCreated)
        onCreated(id);
}

QCoro::Task<> TaskList::startTask(QString id)
{
    return write([id](SqliteService& store) { store.startTask(id); });
}

QCoro::Task<> TaskList::stopTask(QString id)
{
    return write([id](SqliteService& store) { store.stopTask(id); });
}

QCoro::Task<> TaskList::toggleTaskStatus(QString id, bool completed)
{
    const QString status = completed ? QStringLiteral("completed") : QStringLiteral("pending");
    return write([id, status](SqliteService& store) { store.updateTaskStatus(id, status); });
}

QCoro::Task<> TaskList::saveTaskDetails(QString id, QString title, std::optional<QString> description, bool isLocked)
{
    return write([id, title, description, isLocked](SqliteService& store) {
        store.updateTaskDetails(id, title, description, isLocked);
    });
}

QCoro::Task<> TaskList::deleteTask(QString id)
{
    return write([id](SqliteService& store) { store.deleteTask(id); });
}

QCoro::Task<> TaskList::moveTaskToCategory(QString taskId, QString categoryId)
{
    return write([taskId, categoryId](SqliteService& store) { store.moveTaskToCategory(taskId, categoryId); });
}

} // namespace orvane
