#pragma once

#include "ui/pages/tasks/task_widgets.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QVBoxLayout;
class QWidget;

namespace orvane {

class PageStateView;
class TaskPageState;
class TaskRowsModel;

// What the task list views (the wide table, the narrow list) share: the quick-add row, the models of the open and
// the completed tasks, and the body under them in the task list's state: the busy bar, the failure with Retry,
// the empty state or the view's lists. The lists are one widget kept for the life of the view; an empty state is
// made anew each time it is shown, as it follows the categories and the filter.
class TaskListBody final : public QObject {
    Q_OBJECT
public:
    // Adds the quick-add row at the end of the host's layout.
    TaskListBody(TaskPageState& state, TaskPageActions& actions, taskui::QuickAddRow::Look look, QString& draft,
                 QVBoxLayout& layout, QWidget& host);
    ~TaskListBody() override;

    TaskRowsModel& open() const { return *m_open; }
    TaskRowsModel& completed() const { return *m_completed; }
    taskui::QuickAddRow* quickAddRow() const { return m_quickAdd; }
    PageStateView* view() const { return m_view; }

    // Adds the body at the end of the host's layout with the lists as its data, shows the task list's state and
    // follows it from then on.
    void setLists(QWidget* lists);

    // Shows the task list's state, giving a load to both models; the empty state when neither holds a task. While
    // a reload runs over a shown load, nothing changes. The results of a new search start at the top.
    void render();
    bool showsLists() const;

signals:
    void rendered();

private:
    void renderQuickAdd();
    void scrollListsToTop();

    TaskPageState& m_state;
    TaskPageActions& m_actions;
    taskui::QuickAddRow::Look m_look;
    QString& m_draft;
    QVBoxLayout& m_layout;
    QWidget& m_host;
    std::unique_ptr<TaskRowsModel> m_open;
    std::unique_ptr<TaskRowsModel> m_completed;
    taskui::QuickAddRow* m_quickAdd = nullptr;
    bool m_filled = false; // rows were given to the models
    std::optional<QString> m_quickAddCategory;
    PageStateView* m_view = nullptr;
    QWidget* m_lists = nullptr;
    std::optional<QString> m_search; // the search of the rows shown
    QString m_emptySaying;            // what the empty view says (EmptyStateView::sayingFor)
};

} // namespace orvane
