#include "ui/pages/goals/goals_for_home.h"

#include "core/spawn.h"
#include "ui/context/app_context.h"
#include "ui/kit/overlay.h"
#include "ui/pages/goals/goal_sheets.h"
#include "ui/pages/goals/goals_page.h"

#include <QApplication>

using namespace Qt::StringLiterals;

namespace orvane {

GoalsForHome::GoalsForHome(DatabaseWorker& store, const Clock& clock, GoalProviders providers,
                           GoalSuggestionSource suggestions, AiAccountCheck aiAccount, QObject* parent)
    : HomeGoals(parent), m_store(store), m_clock(clock), m_providers(std::move(providers)),
      m_suggestions(std::move(suggestions)), m_aiAccount(std::move(aiAccount))
{
    connect(m_providers.list.get(), &ProviderBase::changed, this, &HomeGoals::changed);
    connect(m_providers.progress.get(), &ProviderBase::changed, this, &HomeGoals::changed);
}

const AsyncState<QList<Goal>>& GoalsForHome::goals() const
{
    return m_providers.list->state();
}

std::optional<QHash<QString, GoalStanding>> GoalsForHome::progress() const
{
    const auto& state = m_providers.progress->state();
    if (!state.hasValue() || state.hasError())
        return std::nullopt;
    QHash<QString, GoalStanding> standings;
    for (auto it = state.value()->cbegin(); it != state.value()->cend(); ++it)
        standings.insert(it.key(), GoalStanding{it->progress, it->achieved});
    return standings;
}

QWidget* GoalsForHome::host() const
{
    if (m_host)
        return m_host;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible())
            return top;
    return nullptr;
}

void GoalsForHome::openGoalsPage()
{
    QWidget* window = host();
    if (!window)
        return;
    auto* page = new GoalsPage({m_store, m_clock, m_providers, m_suggestions, m_aiAccount});
    page->setClosable(true);
    Overlay::open(window, page, {.kind = Overlay::Kind::Sheet, .maxWidth = 100000, .draggable = true,
                                 .minHeight = 0.92, .maxHeight = 0.92});
}

void GoalsForHome::openGoalDetail(const Goal& goal, const std::optional<GoalStanding>& standing)
{
    QWidget* window = host();
    if (!window)
        return;
    // The evaluation the strip's figure came from; the strip's own reading when the map has moved on.
    std::optional<GoalEvaluation> evaluation;
    const auto& state = m_providers.progress->state();
    if (goal.id && state.hasValue() && state.value()->contains(*goal.id)) {
        evaluation = state.value()->value(*goal.id);
    } else if (standing) {
        GoalEvaluation fromStrip;
        fromStrip.progress = standing->progress;
        fromStrip.achieved = standing->achieved;
        fromStrip.targetMinutes = goal.targetMinutes;
        evaluation = fromStrip;
    }
    const GoalProviders keep = m_providers; // the sheet may outlive the home page
    spawn([](QWidget* on, DatabaseWorker* store, const Clock* clock, GoalProviders providers, Goal shown,
             std::optional<GoalEvaluation> e) -> QCoro::Task<> {
        co_await GoalDetailSheet::show(on, *store, *clock, *providers.list, std::move(shown), e);
    }(window, &m_store, &m_clock, keep, goal, evaluation), u"homeGoalDetail"_s);
}

std::function<std::shared_ptr<HomeGoals>()> homeGoalsFactory(AppContext& context)
{
    return [&context]() -> std::shared_ptr<HomeGoals> {
        return std::make_shared<GoalsForHome>(
            context.store(), context.clock(), makeGoalProviders(context.store(), context.clock(), context.changeBus()),
            appGoalSuggestions(context), appAiAccount(context));
    };
}

} // namespace orvane
