#pragma once

#include "ui/components/live_seconds.h"
#include "ui/pages/tasks/task_summary.h"

#include <QComboBox>
#include <QFrame>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace orvane {

class ColumnCategory;
class Pill;
class TaskPageState;
class TaskRowsModel;
class VirtualRowList;
struct TaskPageActions;

// The MIME type of a dragged task card: the task's id as UTF-8.
inline constexpr char kTaskMimeType[] = "application/x-orvane-task";

// A small card of an open task: completion box, title, status dot, time and start or stop. It can be dragged
// onto another column. Only the box and the button are widgets; the rest is painted, so that a board of cards
// is quick to make.
class DraggableTaskCard final : public QFrame {
    Q_OBJECT
public:
    DraggableTaskCard(const TaskSummary& summary, TaskPageState& state, TaskPageActions& actions,
                      QWidget* parent = nullptr);
    const TaskSummary& summary() const { return m_summary; }
    QString timeText() const; // as painted now

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QFont titleFont() const;
    static QFont timeFont();
    int firstLineHeight() const;

    TaskSummary m_summary;
    LiveSeconds m_time; // shown
    QWidget* m_box;
    QWidget* m_button;
    QRect m_lock, m_title, m_dot, m_timeRect; // where the painted parts go, set on each resize
    QPoint m_pressAt;
    bool m_pressed = false;
};

// The drop-down of a column: every category with its open tasks; choosing one reports its id.
class CategorySelectorDropdown final : public QWidget {
    Q_OBJECT
public:
    CategorySelectorDropdown(TaskPageState& state, std::optional<QString> selected, QWidget* parent = nullptr);
    QComboBox* box() const { return m_box; }

signals:
    void chosen(const QString& categoryId);

protected:
    void changeEvent(QEvent* event) override;

private:
    void render();
    void fillBox(); // the categories, with their counts, and the column's choice

    TaskPageState& m_state;
    std::optional<QString> m_selected;
    QComboBox* m_box = nullptr;
    QWidget* m_content = nullptr;
};

// One column of the board: a category's open tasks as cards, its drop-down and open count, and a field that adds
// tasks to it. Dropping a card moves the task into the column's category, when that category is still there.
class KanbanColumn final : public QFrame {
    Q_OBJECT
public:
    KanbanColumn(int index, std::optional<QString> categoryId, TaskPageState& state, ColumnCategory& columns,
                 TaskPageActions& actions, QWidget* parent = nullptr);
    ~KanbanColumn() override;

    const std::optional<QString>& categoryId() const { return m_categoryId; }
    QList<DraggableTaskCard*> cards() const; // the cards made now (those in view)
    VirtualRowList* list() const { return m_list; }
    QLineEdit* addField() const { return m_addField; }
    CategorySelectorDropdown* dropdown() const { return m_dropdown; }
    bool isHighlighted() const { return m_highlighted; }
    // What a drop does: moves the task here and tells how it went.
    void dropTask(const QString& taskId);
    // Shows the column's category choice, count and cards; until then the column is an empty frame. The board
    // fills its columns one per turn of the event loop, so that the window answers while the board is made.
    void fill();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void relabel(); // colours and words, in place
    void renderCards();
    void relabelPlaceholder();
    void renderCount();
    int cardHeight();
    void setHighlighted(bool on);

    int m_index;
    std::optional<QString> m_categoryId;
    TaskPageState& m_state;
    ColumnCategory& m_columns;
    TaskPageActions& m_actions;
    bool m_highlighted = false;
    bool m_filled = false;
    bool m_rowsGiven = false; // rows were given to the model
    QHBoxLayout* m_header;
    QWidget* m_choicePlace = nullptr; // where the category choice goes once the column is filled
    CategorySelectorDropdown* m_dropdown = nullptr;
    Pill* m_count;
    QFrame* m_divider;
    QFrame* m_addRow;
    QLabel* m_plus;
    std::unique_ptr<TaskRowsModel> m_model; // the column's open tasks
    VirtualRowList* m_list;
    QWidget* m_placeholderHost; // loading, failure or no tasks, in place of the list
    QWidget* m_loadingBar;
    QLabel* m_failure;
    QWidget* m_empty;
    QLabel* m_emptyText;
    int m_cardHeight = 0;
    QLineEdit* m_addField;
};

// The kanban board: up to four columns, one category each, chosen once and kept for the process.
class TaskKanbanView final : public QWidget {
    Q_OBJECT
public:
    TaskKanbanView(TaskPageState& state, TaskPageActions& actions, QWidget* parent = nullptr);
    ~TaskKanbanView() override;

    ColumnCategory& columnCategory() const { return *m_columns; }
    QList<KanbanColumn*> columns() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void render();
    void fillLater(QList<QPointer<KanbanColumn>> columns);

    TaskPageState& m_state;
    TaskPageActions& m_actions;
    std::unique_ptr<ColumnCategory> m_columns;
    QVBoxLayout* m_layout;
    QWidget* m_content = nullptr;
};

} // namespace orvane
