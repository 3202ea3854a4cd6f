#pragma once

#include "ui/pages/goals/goal_providers.h"
#include "ui/pages/home/home_goals.h"

#include <QPointer>

#include <functional>
#include <memory>

class QWidget;

namespace orvane {

class AppContext;

// The goal providers as the home page's goal strip reads them: the same list and progress as the goals page,
// the goals page over the window (sharing these providers) and a goal's detail sheet.
class GoalsForHome final : public HomeGoals {
    Q_OBJECT
public:
    GoalsForHome(DatabaseWorker& store, const Clock& clock, GoalProviders providers,
                 GoalSuggestionSource suggestions = {}, AiAccountCheck aiAccount = {}, QObject* parent = nullptr);

    const AsyncState<QList<Goal>>& goals() const override;
    std::optional<QHash<QString, GoalStanding>> progress() const override;
    void openGoalsPage() override;
    void openGoalDetail(const Goal& goal, const std::optional<GoalStanding>& progress) override;

    const GoalProviders& providers() const { return m_providers; }
    // Where the sheets open: the active window unless one is set (tests, a page without focus).
    void setHost(QWidget* host) { m_host = host; }

private:
    QWidget* host() const;

    DatabaseWorker& m_store;
    const Clock& m_clock;
    GoalProviders m_providers;
    GoalSuggestionSource m_suggestions;
    AiAccountCheck m_aiAccount;
    QPointer<QWidget> m_host;
};

// What the app context hands the home page: new goal providers for each home page, over the app's store.
std::function<std::shared_ptr<HomeGoals>()> homeGoalsFactory(AppContext& context);

} // namespace orvane
