#pragma once

#include "ui/pages/tasks/task_summary.h"

#include <QWidget>

#include <memory>

class QLabel;
class QMenu;
class QVBoxLayout;

namespace orvane {

class ElidedLabel;
struct AccessibleAction;
class TaskDurationTicker;
class TaskPageState;
class TaskListBody;
class TaskRowsModel;
class VirtualRowList;
struct TaskPageActions;

namespace taskui {
class CollapsibleSection;
class CompletionBox;
class QuickAddRow;
class StartStopButton;
}

// One task of the table: status dot, completion box, lock mark and title, status chip, last session end, time in
// the period and start or stop. A right click opens the task menu.
class TaskTableRow final : public QWidget {
    Q_OBJECT
public:
    TaskTableRow(const TaskSummary& summary, int position, TaskPageState& state, TaskPageActions& actions,
                 QWidget* parent = nullptr);

    const TaskSummary& summary() const { return m_summary; }
    void setPosition(int position); // the row's place in its list, for the alternate shading
    // Shows another task of the same status and lock in place; false for one that needs other parts.
    bool showTask(const TaskSummary& summary, int position);
    QMenu* openMenu(const QPoint& globalPos); // the task menu, shown at the pointer

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QList<AccessibleAction> menuEntries(); // Edit and Delete
    void offerMenuEntries();

    TaskSummary m_summary;
    int m_position;
    TaskPageActions& m_actions;
    taskui::CompletionBox* m_check;
    ElidedLabel* m_title;
    QLabel* m_lastActive;
    TaskDurationTicker* m_ticker;
    taskui::StartStopButton* m_start = nullptr; // none for a completed task
    bool m_hovered = false;
};

// The table of the wide layout in table mode: header, quick-add row, the open tasks and a collapsible section of
// the completed ones; the empty state when there is no task at all. Each list is a model of its rows shown by a
// virtual row list, so a reload changes only the rows that changed.
class TaskTableView final : public QWidget {
    Q_OBJECT
public:
    TaskTableView(TaskPageState& state, TaskPageActions& actions, QString& draft, QWidget* parent = nullptr);
    ~TaskTableView() override;

    taskui::QuickAddRow* quickAddRow() const;
    QList<TaskTableRow*> rows() const; // the rows made now (those in view), open ones first
    VirtualRowList* openList() const { return m_openList; }
    VirtualRowList* completedList() const { return m_completedList; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildLists();
    void showCompletedSection(); // after each render of the list's state
    int rowHeight();

    TaskPageState& m_state;
    TaskPageActions& m_actions;
    QVBoxLayout* m_layout;
    QWidget* m_header = nullptr;
    std::unique_ptr<TaskListBody> m_body; // the quick-add row, the models and the state of the list
    QWidget* m_lists = nullptr; // the body while there are tasks; kept across reloads
    VirtualRowList* m_openList = nullptr;
    VirtualRowList* m_completedList = nullptr;
    taskui::CollapsibleSection* m_completedSection = nullptr;
    int m_rowHeight = 0;
};

} // namespace orvane
