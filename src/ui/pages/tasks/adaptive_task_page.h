#pragma once

#include "ui/pages/tasks/task_page_actions.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <memory>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace orvane {

class Clock;
class DatabaseWorker;
class ChangeBus;
class RecentValues;
class TaskPageState;

// The task page: a title bar with the view toggle and refresh, a filter bar and below it the task table or the
// kanban board; below 600 pixels of width the narrow filter bar and the narrow task list instead. The page owns
// the state of its visit (filter, view mode, lists), so leaving it starts the next visit from the defaults.
class AdaptiveTaskPage final : public QWidget {
    Q_OBJECT
public:
    // With recent values, a visit opens on what the last one showed while it loads (see TaskPageState).
    AdaptiveTaskPage(DatabaseWorker& store, const Clock& clock, ChangeBus& bus, RecentValues* recent = nullptr,
                     QWidget* parent = nullptr);
    ~AdaptiveTaskPage() override;

    TaskPageState& state() const { return *m_state; }
    TaskPageActions& actions() { return m_actions; }
    bool isNarrow() const { return m_narrow; }
    QWidget* body() const { return m_body; }
    QToolButton* viewToggle() const { return m_viewToggle; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildActions();
    QCoro::Task<> taskOptionsSheet(Tasks task);
    QCoro::Task<> categoryOptionsSheet(Tasks category);
    void renderBody();
    void showView();
    void renderTitleBar();

    std::unique_ptr<TaskPageState> m_state;
    TaskPageActions m_actions;
    QString m_newTaskDraft; // shared by the quick-add rows of both layouts
    QVBoxLayout* m_layout;
    QLabel* m_title;
    QToolButton* m_viewToggle;
    QToolButton* m_refresh;
    QWidget* m_body = nullptr;
    bool m_narrow = false;
    // The wide body's two views, each made when first shown and kept while the width stays wide.
    QWidget* m_table = nullptr;
    QWidget* m_kanban = nullptr;
};

} // namespace orvane
