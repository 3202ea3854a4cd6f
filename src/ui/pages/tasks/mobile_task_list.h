#pragma once

#include "ui/pages/tasks/task_summary.h"
#include "ui/style/icons.h"
#include "ui/style/theme_roles.h"

#include <QFrame>
#include <QWidget>

#include <functional>
#include <memory>

class QTimer;
class QVariantAnimation;
class QVBoxLayout;

namespace orvane {

class TaskPageState;
class TaskListBody;
class TaskRowsModel;
class VirtualRowList;
struct TaskPageActions;

namespace taskui {
class QuickAddRow;
}

// A button hidden behind a swipe row.
struct SwipeAction {
    IconName icon;
    ColorRole color;
    QString name; // its tooltip; a screen reader hears it with the front's name ("Edit Draft")
    std::function<void()> run;
};

// A row whose front slides left to reveal its actions, 52 pixels each. The open amount (0 closed, 1 open)
// follows a horizontal drag linearly; the front moves by its ease-out curve. Letting go above half opens the row,
// otherwise it closes; an action's tap closes the row and runs the action. A press held still on the front is a
// long press.
class SwipeRevealRow final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kActionWidth = 52;

    SwipeRevealRow(QWidget* front, QList<SwipeAction> actions, QWidget* parent = nullptr);

    double value() const { return m_value; }
    int actionWidth() const { return static_cast<int>(m_actions.size()) * kActionWidth; }
    QWidget* front() const { return m_front; }
    QList<QWidget*> actionButtons() const { return m_buttons; }

    // The gesture, as the mouse drives it: a horizontal move of dx pixels (positive to the right), then the end.
    void dragUpdate(double dx);
    void dragEnd();
    void open();
    void close();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void longPressed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setValue(double value);
    void animateTo(double target);
    void place();

    QWidget* m_front;
    QList<SwipeAction> m_actions;
    QList<QWidget*> m_buttons;
    QWidget* m_behind;
    double m_value = 0;
    QVariantAnimation* m_animation;
    QTimer* m_longPress;
    std::optional<QPointF> m_last;
    bool m_dragging = false;
};

// The list of the narrow layout: the quick-add row, the open tasks as cards and a collapsible section with the
// completed ones; the empty state when there is no task. The cards are the rows of two models (open, completed)
// in one virtual row list, so a reload changes only the cards that changed.
class MobileTaskList final : public QWidget {
    Q_OBJECT
public:
    MobileTaskList(TaskPageState& state, TaskPageActions& actions, QString& draft, QWidget* parent = nullptr);
    ~MobileTaskList() override;

    taskui::QuickAddRow* quickAddRow() const;
    QList<SwipeRevealRow*> rows() const; // the cards made now (those in view)
    VirtualRowList* list() const { return m_list; }

protected:
    void changeEvent(QEvent* event) override;

private:
    TaskRowsModel& open() const;
    TaskRowsModel& completed() const;
    void relist();
    QWidget* makeRow(int index, QWidget* parent);
    SwipeRevealRow* card(const TaskSummary& summary, QWidget* parent);
    int cardHeight();
    int headerHeight();

    TaskPageState& m_state;
    TaskPageActions& m_actions;
    QVBoxLayout* m_layout;
    std::unique_ptr<TaskListBody> m_body; // the quick-add row, the models and the state of the list
    VirtualRowList* m_list;
    bool m_completedExpanded = false;
    int m_cardHeight = 0;
    int m_headerHeight = 0;
};

} // namespace orvane
