#pragma once

#include "store/bound_store.h"
#include "ui/kit/keyed_list_model.h"
#include "ui/pages/goals/goal_logic.h"
#include "ui/pages/goals/goals_context.h"

#include <QCoroTask>
#include <QWidget>

class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace orvane {

class Chip;
class Clock;
class VirtualRowList;
class GoalCard;
class PageStateView;
class DatabaseWorker;

// One row of the goal list: a drag handle and the card. Dragging the card from the end edge towards the start
// past 40 % of its width reports `swipedAway`; a tap on the card reports the card's `tapped`.
class GoalRow final : public QWidget {
    Q_OBJECT
public:
    GoalRow(GoalCard* card, int position, QWidget* parent = nullptr);
    GoalCard* card() const { return m_card; }
    // Shows the goal as it is now, in the language and colours shown, in place (the card keeps what is typed).
    void setGoal(const Goal& goal, std::optional<GoalEvaluation> evaluation);
    int position() const { return m_position; }
    void setPosition(int position) { m_position = position; }
    void resetSwipe();

signals:
    void swipedAway();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void startDrag();
    void labelHandle();

    GoalCard* m_card;
    QLabel* m_handle;
    int m_position;
    std::optional<QPointF> m_press;
    bool m_swiping = false;
    qreal m_offset = 0;
};

// One shown goal with its evaluation, as the goal list's model holds it.
struct GoalListRow {
    Goal goal;
    std::optional<GoalEvaluation> evaluation;
};
using GoalListModel = KeyedListModel<GoalListRow>;

// The goals tab: filter chips, the goal cards (drag to reorder, swipe to delete, quick log on manual goals,
// tap for the detail sheet), and goals made by the dialog or from a template. The cards follow a model updated
// by goal id: a reload, a sync or a log shows the cards whose goal or progress changed anew in place, so that each
// card shows what is stored while the minutes typed into its quick log, and the focus, stay.
class GoalsPage final : public QWidget {
    Q_OBJECT
public:
    explicit GoalsPage(GoalsContext context, QWidget* parent = nullptr);

    // Shows a back button that closes the overlay the page was opened in (a page opened from elsewhere).
    void setClosable(bool closable);

    enum class View { Loading, Error, Empty, Goals };
    View view() const;
    const GoalProviders& providers() const { return m_providers; }
    goals::GoalFilter filter() const { return m_filter; }
    QList<Chip*> filterChips() const { return m_chips; }
    QList<GoalCard*> cards() const;
    bool noMatchShown() const;
    GoalListModel& model() { return m_model; }
    VirtualRowList* goalList() const { return m_rowList; }

    void chooseFilter(goals::GoalFilter filter);
    void dropGoal(int from, int to); // positions in the shown list
    QCoro::Task<> createGoal();
    QCoro::Task<> createFromTemplate();
    QCoro::Task<> showAiSuggestions();
    QCoro::Task<> openDetail(QString goalId);
    QCoro::Task<> swipeDelete(QString goalId);
    void logMinutes(const QString& goalId, qint64 minutes);

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void build();
    void render();
    QWidget* buildRow(int row);
    // From the dialog or a template, through the store the dialog was bound to.
    QCoro::Task<> storeNewGoal(BoundStore store, QCoro::Task<std::optional<Goal>> chosen);
    // Awaits a write and shows its refusal with the prefix while the page lives; true when it was stored.
    QCoro::Task<bool> reportFailure(QCoro::Task<> write, QString prefix);
    QCoro::Task<> logTypedMinutes(QString goalId, qint64 minutes);
    QLineEdit* quickLogField(const QString& goalId) const; // the field of the goal's card as it is shown now
    QList<Goal> shownGoals() const;
    GoalRow* rowFor(const QString& goalId) const;
    int dropPosition(QPoint pagePos) const;

    DatabaseWorker& m_store;
    const Clock& m_clock;
    GoalProviders m_providers;
    GoalSuggestionSource m_suggestions;
    AiAccountCheck m_aiAccount;
    goals::GoalFilter m_filter = goals::GoalFilter::All;
    PageStateView* m_stack;
    QLabel* m_errorText;
    QList<Chip*> m_chips;
    QScrollArea* m_chipScroll;
    QStackedWidget* m_listStack;
    GoalListModel m_model;
    VirtualRowList* m_rowList;
    QPushButton* m_fab;
    QWidget* m_back;
};

} // namespace orvane
