#include "ui/pages/tasks/task_list.h"

#include "core/clock.h"
#include "store/sqlite_service.h"

namespace orvane {

TaskList::TaskList(SqliteService& store, const Clock& clock, TaskFilter& filter, QObject* parent)
    : AsyncProvider(parent), m_store(store), m_clock(clock), m_filter(filter)
{
    connect(&m_filter, &TaskFilter::changed, this, &TaskList::onFilterChanged);
}

void TaskList::onFilterChanged()
{
    const TaskFilterState& filter = m_filter.state();
    if (m_loadedWith && state().status() == AsyncState<QList<TaskSummary>>::Status::Data
        && m_loadedWith->copyWith({.searchQuery = filter.searchQuery}) == filter) {
        m_loadedWith = filter;
        setValue(taskSummaries::search(m_unsearched, filter.searchQuery));
        return;
    }
    invalidate();
}

QCoro::Task<QList<TaskSummary>> TaskList::build()
{
    const TaskFilterState filter = m_filter.state();
    const QDateTime now = m_clock.now();
    const QDateTime start = taskSummaries::rangeStart(filter.timeRange, now);
    TaskSummaryQuery query;
    query.topLevelOnly = !filter.selectedCategoryId;
    query.parentId = filter.selectedCategoryId;
    query.rangeStart = start.toMSecsSinceEpoch();
    query.rangeEnd = now.toMSecsSinceEpoch();
    // "in_progress" is no stored status: it is applied below over every status.
    const bool storeFilters = filter.status != QLatin1String("in_progress");
    query.status = storeFilters ? filter.status : QStringLiteral("all");
    const QList<QVariantMap> rows = m_store.getTaskSummaries(query);
    QList<TaskSummary> summaries = taskSummaries::fromRows(rows, now, start, m_clock.now());
    if (!storeFilters)
        summaries.removeIf([&filter](const TaskSummary& s) { return !taskSummaries::statusMatches(filter.status, s.task.status); });
    taskSummaries::sort(summaries);
    m_unsearched = summaries;
    m_loadedWith = filter;
    co_return taskSummaries::search(summaries, filter.searchQuery);
}

void TaskList::createTask(const std::optional<QString>& categoryId, const QString& title)
{
    Tasks task;
    task.title = title;
    task.parentId = categoryId;
    task.taskType = QStringLiteral("todo");
    task.status = QStringLiteral("pending");
    task.createdAt = m_clock.now();
    task.updatedAt = task.createdAt;
    m_store.insertTask(task);
    invalidate();
}

void TaskList::startTask(const QString& id)
{
    m_store.startTask(id);
    invalidate();
}

void TaskList::stopTask(const QString& id)
{
    m_store.stopTask(id);
    invalidate();
}

void TaskList::toggleTaskStatus(const QString& id, bool completed)
{
    m_store.updateTaskStatus(id, completed ? QStringLiteral("completed") : QStringLiteral("pending"));
    invalidate();
}

void TaskList::saveTaskDetails(const QString& id, const QString& title, const std::optional<QString>& description,
                               bool isLocked)
{
    m_store.updateTaskDetails(id, title, description, isLocked);
    invalidate();
}

void TaskList::deleteTask(const QString& id)
{
    m_store.deleteTask(id);
    invalidate();
}

void TaskList::moveTaskToCategory(const QString& taskId, const QString& categoryId)
{
    m_store.moveTaskToCategory(taskId, categoryId);
    invalidate();
}

} // namespace orvane
