#pragma once

#include "ui/pages/tasks/category_list.h"
#include "ui/pages/tasks/task_filter.h"
#include "ui/pages/tasks/task_list.h"

#include <QObject>

#include <optional>

namespace orvane {

class Clock;
class SqliteService;
class ChangeBus;

// The state of one visit of the task page: filter, view mode, task list, categories and open counts. The page
// owns it, so leaving the page drops it and the next visit starts from the defaults. The task list and the
// categories reload when the sync bus names the tasks (and, for the list, the sessions) table.
//
// The category operations here also reload the task list. When the selected category is no longer among the
// categories (deleted here or by a sync), the filter returns to the Overall view.
class TaskPageState final : public QObject {
    Q_OBJECT
public:
    TaskPageState(SqliteService& store, const Clock& clock, ChangeBus& bus, QObject* parent = nullptr);

    SqliteService& store() const { return m_store; }
    const Clock& clock() const { return m_clock; }
    TaskFilter& filter() { return m_filter; }
    TaskViewModeNotifier& viewMode() { return m_viewMode; }
    TaskList& taskList() { return m_taskList; }
    CategoryList& categories() { return m_categories; }
    CategoryTaskCount& counts() { return m_counts; }

    void createDefaultCategories();
    void createCategory(const QString& name);
    void renameCategory(const QString& id, const QString& name);
    void deleteCategory(const QString& id, bool deleteTasks, const std::optional<QString>& targetId);

    // What the view toggle does: from table to kanban it first selects the Overall view.
    void toggleViewMode();

private:
    SqliteService& m_store;
    const Clock& m_clock;
    TaskFilter m_filter;
    TaskViewModeNotifier m_viewMode;
    TaskList m_taskList;
    CategoryList m_categories;
    CategoryTaskCount m_counts;
};

} // namespace orvane
