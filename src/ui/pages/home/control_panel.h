#pragma once

#include "ui/pages/home/home_data.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace orvane {

class Clock;
class HomeDataState;

// The right-hand pane of the wide home page: the day totals with a completion ring, the goal strip, the running
// task with a stop button, category chips that filter the todo list, and the open todos with their actions.
// One task action runs at a time; completing asks first; each outcome is reported in a transient message.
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

protected:
    void changeEvent(QEvent* event) override;

private:
    void render();
    QWidget* buildSummary(const DailySummary& summary);
    QWidget* buildRunningBanner(const Tasks& task);
    QWidget* buildCategoryChips();
    QWidget* buildTodoList();
    QCoro::Task<bool> confirmCompletion(QString title);

    HomeDataState& m_state;
    const Clock& m_clock;
    WidgetFactory m_makeGoalStrip;
    std::optional<HomeData> m_data;
    std::optional<QString> m_selectedCategory;
    std::optional<QString> m_busyTask;
    QVBoxLayout* m_layout;
    QWidget* m_content = nullptr;
    QWidget* m_goalStrip = nullptr;
};

} // namespace orvane
