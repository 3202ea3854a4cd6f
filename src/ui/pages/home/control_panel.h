#pragma once

#include "ui/kit/keyed_list_model.h"
#include "ui/pages/home/home_data.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace orvane {

class Clock;
class HomeDataState;
class VirtualRowList;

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
// New data redraws only the parts that changed: the todo list is a model whose rows are updated by task id, so a
// reload that brings the same todos leaves the list, its scroll position and its focus alone.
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
    void render(bool restyle = false);
    void showTodos();
    QWidget* buildSummary(const DailySummary& summary);
    QWidget* buildRunningBanner(const Tasks& task);
    void fillCategoryChips();
    QWidget* buildEmptyTodos();
    QWidget* buildTodoCard(int row);
    void listTodos();   // hands the model's rows to the list
    int todoHeight();   // every card is as tall as the first one made for the theme and language in use
    QCoro::Task<bool> confirmCompletion(QString title);

    HomeDataState& m_state;
    const Clock& m_clock;
    WidgetFactory m_makeGoalStrip;
    std::optional<HomeData> m_data;
    std::optional<QString> m_selectedCategory;
    std::optional<QString> m_busyTask;
    QVBoxLayout* m_layout;
    QVBoxLayout* m_top;     // the summary, the goal strip and the running banner
    QWidget* m_summary = nullptr;
    std::optional<DailySummary> m_shownSummary;
    QWidget* m_goalStrip = nullptr;
    QWidget* m_banner = nullptr;
    std::optional<Tasks> m_shownRunning;
    QScrollArea* m_chips;
    QList<Tasks> m_shownCategories;
    TodoListModel m_todos;
    QStackedWidget* m_todoStack;
    QWidget* m_emptyTodos;
    VirtualRowList* m_todoList;
    int m_todoHeight = 0;
    bool m_applyingTodos = false; // showTodos lists the rows once, after the model took them
};

} // namespace orvane
