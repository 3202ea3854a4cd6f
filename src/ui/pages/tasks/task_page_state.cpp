#include "ui/pages/tasks/task_page_state.h"

using namespace Qt::StringLiterals;

namespace orvane {

TaskPageState::TaskPageState(SqliteService& store, const Clock& clock, SyncEventBus& bus, QObject* parent)
    : QObject(parent), m_store(store), m_clock(clock), m_taskList(store, clock, m_filter), m_categories(store, clock),
      m_counts(m_categories, m_taskList)
{
    m_taskList.listenToTables(bus, {u"tasks"_s, u"task_sessions"_s});
    m_categories.listenToTables(bus, {u"tasks"_s});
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
    m_categories.deleteCategory(id, deleteTasks, targetId);
    if (m_filter.state().selectedCategoryId == id)
        m_filter.selectCategory(std::nullopt); // reloads the list
    else
        m_taskList.invalidate();
}

void TaskPageState::toggleViewMode()
{
    if (m_viewMode.mode() == TaskViewMode::Table)
        m_filter.selectCategory(std::nullopt);
    m_viewMode.toggleMode();
}

} // namespace orvane
