#pragma once

#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace orvane {

class HomeGoals;

// The home page's goal strip: a row of small goal cards with progress rings, a link to the goals page, an
// invitation when there is no goal. It follows the goals it is given and writes nothing.
class GoalProgressSection final : public QWidget {
    Q_OBJECT
public:
    explicit GoalProgressSection(std::shared_ptr<HomeGoals> goals, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void render();
    QWidget* buildCards();

    std::shared_ptr<HomeGoals> m_goals;
    QVBoxLayout* m_layout;
    QWidget* m_content = nullptr;
};

} // namespace orvane
