#include "ui/pages/tasks/task_page_state.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace orvane {

TaskPageState::TaskPageState(SqliteService& store, const Clock& clock, ChangeBus& bus, QObject* parent)
    : QObject(parent), m_store(store), m_clock(clock), m_taskList(store, clock, m_filter), m_categories(store, clock),
      m_counts(m_categories, m_taskList)
{
    m_taskList.listenToTables(bus, {u"tasks"_s, u"task_sessions"_s});
    m_categories.listenToTables(bus, {u"tasks"_s});
    // A selected category that is gone (deleted here or by a sync) leaves the Overall view selected, so that
    // nothing is added under it any more.
    connect(&m_categories, &ProviderBase::changed, this, [this] {
        const auto& categories = m_categories.state();
        const std::optional<QString> selected = m_filter.state().selectedCategoryId;
        if (!selected || categories.isLoading() || !categories.hasValue())
            return;
        if (std::ranges::none_of(*categories.value(), [&selected](const Tasks& c) { return c.id == selected; }))
            m_filter.selectCategory(std::nullopt);
    });
    m_categories.invalidate();
    m_taskList.invalidate();
}

void TaskPageState::createDefaultCategories()
{
    m_categories.createDefaults();
    m_taskList.invalidate();
}

void TaskPageState::createCategory(const QString& name)
{
    m_categories.createCategory(name);
    m_taskList.invalidate();
}

void TaskPageState::renameCategory(const QString& id, const QString& name)
{
    m_categories.renameCategory(id, name);
    m_taskList.invalidate();
}

void TaskPageState::deleteCategory(const QString& id, bool deleteTasks, const std::optional<QString>& targetId)
{
    const bool selected = m_filter.state().selectedCategoryId == id;
    m_categories.deleteCategory(id, deleteTasks, targetId); // a selected category returns the filter to Overall
    if (!selected)
        m_taskList.invalidate();
}

void TaskPageState::toggleViewMode()
{
    if (m_viewMode.mode() == TaskViewMode::Table)
        m_filter.selectCategory(std::nullopt);
    m_viewMode.toggleMode();
}

} // namespace orvane
