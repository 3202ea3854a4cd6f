#include "ui/pages/tasks/task_list.h"

#include "core/clock.h"
#include "store/commands/task_commands.h"
#include "store/database_worker.h"

#include <QPointer>

namespace orvane {
namespace {

struct LoadedSummaries {
    SummaryList summaries;
    TitleSearchKeys keysByTitle;
};

} // namespace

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

SummaryList TaskList::filtered(const TaskFilterState& filter)
{
    // Typing on searches what the last keystroke found: a title that holds the longer text holds the shorter.
    const QString text = filter.searchQuery.toLower().trimmed();
    const bool narrows = m_lastSearch && m_lastSearch->status == filter.status && text.contains(m_lastSearch->text);
    SummaryList found =
        taskSummaries::search(narrows ? m_lastSearch->found : m_unfiltered, filter.status, filter.searchQuery);
    m_lastSearch = LastSearch{filter.status, text, found};
    return found;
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
    // The titles' search keys are made on the worker, reusing the last load's for titles it held, and so are the
    // summaries in their order: the interface thread only takes the finished list. A running task's time counts
    // on from the moment its seconds were summed up to.
    auto load = [question = TasksListQuestion{query, m_searchKeys}, now, start](SqliteService& store) {
        TasksListAnswer answer = question(store);
        LoadedSummaries loaded{taskSummaries::fromRows(std::move(answer.rows), std::move(answer.keys), now, start, now),
                               std::move(answer.keysByTitle)};
        taskSummaries::sort(loaded.summaries);
        return loaded;
    };
    LoadedSummaries loaded = co_await m_store.run(std::move(load));
    if (!self)
        throw std::runtime_error("The task list was closed");
    m_searchKeys = std::move(loaded.keysByTitle);
    m_unfiltered = std::move(loaded.summaries);
    m_lastSearch.reset();
    m_loadedWith = filter;
    co_return filtered(filter);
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
    commands::CreateTask create{task};
    const QString id = co_await m_store.run(std::move(create));
    if (onCreated)
        onCreated(id);
}

QCoro::Task<> TaskList::startTask(QString id)
{
    return m_store.run(commands::StartTask{id});
}

QCoro::Task<> TaskList::stopTask(QString id)
{
    return m_store.run(commands::StopTask{id});
}

QCoro::Task<> TaskList::toggleTaskStatus(QString id, bool completed)
{
    const QString status = completed ? QStringLiteral("completed") : QStringLiteral("pending");
    return m_store.run(commands::SetTaskStatus{id, status});
}

QCoro::Task<> TaskList::saveTaskDetails(BoundStore store, QString id, QString title, std::optional<QString> description,
                                        bool isLocked)
{
    return store.run(commands::SaveTaskDetails{id, title, description, isLocked});
}

QCoro::Task<> TaskList::deleteTask(BoundStore store, QString id)
{
    return store.run(commands::DeleteTask{id});
}

QCoro::Task<> TaskList::moveTaskToCategory(QString taskId, QString categoryId)
{
    return m_store.run(commands::MoveTaskToCategory{taskId, categoryId});
}

} // namespace orvane
