#pragma once

#include <QHash>
#include <QWidget>

#include <memory>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace orvane {

class HomeGoals;

namespace home {
class GoalMiniCard;
}

// The home page's goal strip: a row of small goal cards with progress rings, a link to the goals page, an
// invitation when there is no goal. It follows the goals it is given and writes nothing. Made once: a change
// shows the failure, the spinner, the invitation or the cards, and updates the cards in place by goal id.
class GoalProgressSection final : public QWidget {
    Q_OBJECT
public:
    explicit GoalProgressSection(std::shared_ptr<HomeGoals> goals, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void render();
    QWidget* buildInvitation();
    QWidget* buildList();
    void fillCards();

    std::shared_ptr<HomeGoals> m_goals;
    QVBoxLayout* m_layout;
    QLabel* m_failed;
    QWidget* m_spinner;
    QWidget* m_invitation = nullptr;
    QLabel* m_invitationText = nullptr;
    QWidget* m_list = nullptr;
    QLabel* m_heading = nullptr;
    QPushButton* m_viewAll = nullptr;
    QHBoxLayout* m_cardRow = nullptr;
    QHash<QString, home::GoalMiniCard*> m_cards;
};

} // namespace orvane
