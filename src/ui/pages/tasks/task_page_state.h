#pragma once

#include "ui/pages/tasks/category_list.h"
#include "ui/pages/tasks/task_filter.h"
#include "ui/pages/tasks/task_list.h"

#include <QObject>

#include <optional>

namespace orvane {

class Clock;
class DatabaseWorker;
class ChangeBus;
class RecentValues;

// The state of one visit of the task page: filter, view mode, task list, categories and open counts. The page
// owns it, so leaving the page drops it and the next visit starts from the defaults. The task list and the
// categories reload when the change bus names the tasks (and, for the list, the sessions) table. With recent
// values, a visit opens on the categories and the default filter's list that the last one held, while they load.
//
// A category written here reaches the task list and the categories the way one written elsewhere does: through
// the bus. When the selected category is no longer among the categories (deleted here or by a sync), the filter
// returns to the Overall view.
class TaskPageState final : public QObject {
    Q_OBJECT
public:
    TaskPageState(DatabaseWorker& store, const Clock& clock, ChangeBus& bus, RecentValues* recent = nullptr,
                  QObject* parent = nullptr);

    DatabaseWorker& store() const { return m_store; }
    const Clock& clock() const { return m_clock; }
    TaskFilter& filter() { return m_filter; }
    TaskViewModeNotifier& viewMode() { return m_viewMode; }
    TaskList& taskList() { return m_taskList; }
    CategoryList& categories() { return m_categories; }
    CategoryTaskCount& counts() { return m_counts; }

    // Each writes as a job and throws the store's refusal; a dialog's through the store it was bound to.
    QCoro::Task<> createDefaultCategories();
    QCoro::Task<> createCategory(BoundStore store, QString name);
    QCoro::Task<> renameCategory(BoundStore store, QString id, QString name);
    QCoro::Task<> deleteCategory(BoundStore store, QString id, bool deleteTasks, std::optional<QString> targetId);

    // What the view toggle does: from table to kanban it first selects the Overall view.
    void toggleViewMode();

private:
    void keepForNextVisit(RecentValues& recent);

    DatabaseWorker& m_store;
    const Clock& m_clock;
    TaskFilter m_filter;
    TaskViewModeNotifier m_viewMode;
    TaskList m_taskList;
    CategoryList m_categories;
    CategoryTaskCount m_counts;
};

} // namespace orvane
