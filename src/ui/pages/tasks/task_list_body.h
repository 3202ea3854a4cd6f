#pragma once

#include "ui/pages/tasks/task_summary.h"

#include <QString>

#include <initializer_list>
#include <optional>

class QVBoxLayout;
class QWidget;

namespace orvane {

class TaskPageState;
class TaskRowsModel;

// The lower part of a task list view: its lists while there are tasks, otherwise the busy indicator, the
// failure or the empty state. The lists are one widget kept for the life of the view; the other bodies are made
// when shown and go when replaced.
class TaskListBody {
public:
    TaskListBody(QWidget& host, QVBoxLayout& layout, QWidget& lists);

    // Shows the task list's state, giving a load to each of the view's models; the empty state when none of
    // them holds a task. While a reload runs over a shown load, nothing changes. The results of a new search
    // start at the top.
    void render(TaskPageState& state, std::initializer_list<TaskRowsModel*> models);
    bool showsLists() const { return m_body == &m_lists; }

private:
    void show(QWidget* body);
    void scrollListsToTop();

    QWidget& m_host;
    QVBoxLayout& m_layout;
    QWidget& m_lists;
    QWidget* m_body = nullptr;
    std::optional<QString> m_search; // the search of the rows shown
};

} // namespace orvane
