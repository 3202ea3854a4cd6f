#pragma once

#include "ui/pages/tasks/task_summary.h"

#include <QWidget>

class QLabel;
class QMenu;
class QVBoxLayout;

namespace orvane {

class TaskPageState;
struct TaskPageActions;

namespace taskui {
class QuickAddRow;
}

// One task of the table: status dot, completion box, lock mark and title, status chip, last session end, time in
// the period and start or stop. A right click opens the task menu.
class TaskTableRow final : public QWidget {
    Q_OBJECT
public:
    TaskTableRow(const TaskSummary& summary, int position, TaskPageState& state, TaskPageActions& actions,
                 QWidget* parent = nullptr);

    const TaskSummary& summary() const { return m_summary; }
    QMenu* openMenu(const QPoint& globalPos); // the task menu, shown at the pointer

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    TaskSummary m_summary;
    int m_position;
    TaskPageActions& m_actions;
    bool m_hovered = false;
};

// The table of the wide layout in table mode: header, quick-add row, the open tasks and a collapsible section of
// the completed ones; the empty state when there is no task at all.
class TaskTableView final : public QWidget {
    Q_OBJECT
public:
    TaskTableView(TaskPageState& state, TaskPageActions& actions, QString& draft, QWidget* parent = nullptr);

    taskui::QuickAddRow* quickAddRow() const { return m_quickAdd; }
    QList<TaskTableRow*> rows() const;

private:
    void renderQuickAdd();
    void renderList();

    TaskPageState& m_state;
    TaskPageActions& m_actions;
    QString& m_draft;
    QVBoxLayout* m_layout;
    taskui::QuickAddRow* m_quickAdd = nullptr;
    std::optional<QString> m_quickAddCategory;
    QWidget* m_body = nullptr;
    bool m_completedExpanded = false;
};

} // namespace orvane
