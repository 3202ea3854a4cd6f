#pragma once

#include "core/records/tasks.h"
#include "ui/kit/icon_button.h"
#include "ui/style/icons.h"
#include "ui/style/theme_roles.h"

#include <QColor>
#include <QFrame>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace orvane {

class Clock;
class TaskDurationTicker;
class TaskPageState;
struct TaskPageActions;
struct TaskSummary;

// Pieces of the task page shared by the table, the kanban board and the narrow list.
namespace taskui {

// The role of a stored status: "completed" green, "running" blue, "paused" orange, any other grey.
ColorRole statusRole(const QString& status);

// The task's live time in the period: counts on by itself while the task runs.
TaskDurationTicker* durationTicker(const Clock& clock, const TaskSummary& summary, const QFont& font, ColorRole color,
                                   QWidget* parent = nullptr);

// Start or Stop for a task, by whether it runs: the play arrow at `size`, the stop square 2 pixels smaller. Screen
// readers hear the task's title with it ("Start Draft"); it relabels itself on a language change.
class StartStopButton final : public IconButton {
    Q_OBJECT
public:
    StartStopButton(bool running, int size, const QString& task, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    bool m_running;
};

// The stored status in capitals, bold, on a tint of its colour.
QWidget* statusChip(const QString& status, QWidget* parent);

// The completion box of a task: ticking completes it, clearing reopens it. A locked open task cannot be
// completed: its box is disabled and a click on it asks the page to say why (setCompleted on a locked task).
class CompletionBox final : public QWidget {
    Q_OBJECT
public:
    CompletionBox(const Tasks& task, TaskPageActions& actions, QWidget* parent = nullptr);
    QCheckBox* box() const { return m_box; }
    void setTask(const Tasks& task); // another task of the same status and lock

protected:
    void mousePressEvent(QMouseEvent* event) override; // reached only through the disabled box

private:
    Tasks m_task;
    TaskPageActions& m_actions;
    QCheckBox* m_box;
};

// A title that opens and closes the content below it; starts closed.
class CollapsibleSection final : public QWidget {
    Q_OBJECT
public:
    CollapsibleSection(const QString& title, QWidget* content, QWidget* parent = nullptr);
    bool isExpanded() const;
    void setExpanded(bool expanded);
    void setTitle(const QString& title); // the header's text and accessible name
    QToolButton* header() const { return m_header; }

private:
    void showChevron();

    QToolButton* m_header;
    QWidget* m_content;
};

// The row that adds tasks to the selected category: with no category an information strip, otherwise a field
// whose Enter adds the trimmed text as a task, clears it and keeps the focus for the next one. The text
// typed so far is kept in `draft`, which the page shares between its layouts.
class QuickAddRow final : public QFrame {
    Q_OBJECT
public:
    enum class Look { Wide, Narrow };
    QuickAddRow(TaskPageState& state, TaskPageActions& actions, Look look, QString& draft, QWidget* parent = nullptr);
    QLineEdit* field() const { return m_field; } // none while no category is selected

protected:
    void changeEvent(QEvent* event) override;

private:
    void submit();
    void relabel();

    TaskPageState& m_state;
    TaskPageActions& m_actions;
    QString& m_draft;
    Look m_look;
    QLabel* m_icon;
    QLabel* m_hint = nullptr;
    QLabel* m_arrow = nullptr;
    QLineEdit* m_field = nullptr;
};

// What the list shows when it has no task: an offer to make the default categories when there are none, else a
// pointer to the quick-add row.
class EmptyStateView final : public QWidget {
    Q_OBJECT
public:
    EmptyStateView(TaskPageState& state, TaskPageActions& actions, QWidget* parent = nullptr);

    // What the view says for `state`, in the language shown: a list that would show the same keeps its view, and the
    // keys on its button.
    static QString sayingFor(TaskPageState& state);
};

} // namespace taskui
} // namespace orvane
