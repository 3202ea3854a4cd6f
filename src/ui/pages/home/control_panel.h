#pragma once

#include "store/bound_store.h"
#include "ui/kit/keyed_list_model.h"
#include "ui/pages/home/home_data.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class QFrame;
class QHBoxLayout;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace orvane {

class Chip;
class Clock;
class HomeDataState;
class TaskDurationTicker;
class VirtualRowList;

namespace home {
class DaySummaryView;
}

// One row of the todo list: the task as loaded, when its load started (its running time counts from there) and
// whether the panel runs an action on it.
struct TodoRow {
    SharedTask task;
    QDateTime fetchedAt;
    bool busy = false;
};
using TodoListModel = KeyedListModel<TodoRow>;

// The right-hand pane of the wide home page: the day totals with a completion ring, the goal strip, the running
// task with a stop button, category chips that filter the todo list, and the open todos with their actions.
// One task action runs at a time; completing asks first; each outcome is reported in a transient message.
// Every part is made once and takes new data in place: the chips are kept by category id and the todo list is a
// model whose rows are updated by task id, so a reload or a theme or language switch keeps the widgets, the
// scroll positions and the focus.
class ControlPanel final : public QWidget {
    Q_OBJECT
public:
    enum class Action { Start, Pause, Resume, Complete };
    using WidgetFactory = std::function<QWidget*(QWidget* parent)>;

    ControlPanel(HomeDataState& state, const Clock& clock, WidgetFactory makeGoalStrip = {},
                 QWidget* parent = nullptr);

    void setData(const HomeData& data);

    // What a card's button does; ignored while another action runs.
    QCoro::Task<> runAction(Tasks task, Action action);

    const std::optional<QString>& busyTask() const { return m_busyTask; }
    const std::optional<QString>& selectedCategory() const { return m_selectedCategory; }
    void selectCategory(std::optional<QString> categoryId);
    TodoListModel& todoModel() { return m_todos; }
    VirtualRowList* todoList() const { return m_todoList; } // makes cards only for the todos in view
    QScrollArea* categoryChips() const { return m_chips; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void render();
    void showTodos();
    QFrame* buildRunningBanner();
    void showRunning();
    void fillCategoryChips();
    QWidget* buildEmptyTodos();
    void relabel();
    QWidget* buildTodoCard(int row);
    void listTodos();   // hands the model's rows to the list
    int todoHeight();   // every card is as tall as the first one made for the theme and language in use
    QCoro::Task<bool> confirmCompletion(BoundStore store, QString title); // the question bound to the store's data

    HomeDataState& m_state;
    const Clock& m_clock;
    WidgetFactory m_makeGoalStrip;
    std::optional<HomeData> m_data;
    std::optional<QString> m_selectedCategory;
    std::optional<QString> m_busyTask;
    QVBoxLayout* m_layout;
    QVBoxLayout* m_top;     // the summary, the goal strip and the running banner
    home::DaySummaryView* m_summary;
    QWidget* m_goalStrip = nullptr;
    std::optional<Tasks> m_shownRunning;
    QLabel* m_bannerTitle = nullptr;
    TaskDurationTicker* m_bannerTicker = nullptr;
    QToolButton* m_bannerStop = nullptr;
    QFrame* m_banner;
    QScrollArea* m_chips;
    QHBoxLayout* m_chipRow;
    Chip* m_allChip;
    QHash<QString, Chip*> m_categoryChips;
    TodoListModel m_todos;
    QStackedWidget* m_todoStack;
    QWidget* m_emptyTodos;
    QLabel* m_noActiveTasks = nullptr;
    QLabel* m_createTaskHint = nullptr;
    VirtualRowList* m_todoList;
    int m_todoHeight = 0;
    bool m_applyingTodos = false; // showTodos lists the rows once, after the model took them
};

} // namespace orvane
