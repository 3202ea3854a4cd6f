#include "ui/pages/tasks/task_filter.h"

namespace orvane {

TaskFilterState TaskFilterState::copyWith(const Changes& changes) const
{
    TaskFilterState next = *this;
    if (changes.searchQuery)
        next.searchQuery = *changes.searchQuery;
    if (changes.status)
        next.status = *changes.status;
    if (changes.timeRange)
        next.timeRange = *changes.timeRange;
    if (changes.forceOverall)
        next.selectedCategoryId.reset();
    else if (changes.selectedCategoryId)
        next.selectedCategoryId = changes.selectedCategoryId;
    return next;
}

void TaskFilter::setSearch(const QString& text)
{
    replace(m_state.copyWith({.searchQuery = text}));
}

void TaskFilter::setStatus(const QString& status)
{
    replace(m_state.copyWith({.status = status}));
}

void TaskFilter::setTimeRange(TimeRange range)
{
    replace(m_state.copyWith({.timeRange = range}));
}

void TaskFilter::selectCategory(const std::optional<QString>& id)
{
    replace(id ? m_state.copyWith({.selectedCategoryId = id}) : m_state.copyWith({.forceOverall = true}));
}

void TaskFilter::replace(TaskFilterState next)
{
    if (next == m_state)
        return;
    m_state = std::move(next);
    emit changed();
}

void TaskViewModeNotifier::toggleMode()
{
    m_mode = m_mode == TaskViewMode::Table ? TaskViewMode::Kanban : TaskViewMode::Table;
    emit changed();
}

} // namespace orvane
