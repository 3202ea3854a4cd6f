#include "ui/pages/goals/goal_analysis.h"

#include "ui/root/app_context.h"

#ifdef ORVANE_HAS_GOAL_ANALYSIS
#include "analysis/ai_proxy_client.h"
#include "cloud/backend/backend_client.h"
#include "cloud/error_reporting/error_reporting_service.h"
#endif

namespace orvane {

#ifdef ORVANE_HAS_GOAL_ANALYSIS
namespace {

QCoro::Task<QList<GoalSuggestion>> adviseGoals(AppContext* context)
{
    BackendClient* backend = context->backendClient();
    if (!backend)
        co_return QList<GoalSuggestion>{};
    DeepSeekService ai(backend->functions(), context->errorReportingService());
    GoalAdvisor advisor(context->sqliteService(), ai, context->clock());
    co_return co_await advisor.suggestGoals();
}

} // namespace
#endif

GoalEvaluateAll storeGoalEvaluation([[maybe_unused]] SqliteService& store, [[maybe_unused]] const Clock& clock)
{
#ifdef ORVANE_HAS_GOAL_ANALYSIS
    return [&store, &clock](const QDateTime& at) {
        GoalEvaluator evaluator(store, clock);
        return evaluator.evaluateAllGoals(at);
    };
#else
    return [](const QDateTime&) { return GoalEvaluations{}; };
#endif
}

bool goalEvaluationAvailable()
{
#ifdef ORVANE_HAS_GOAL_ANALYSIS
    return true;
#else
    return false;
#endif
}

GoalSuggestionSource appGoalSuggestions([[maybe_unused]] AppContext& context)
{
#ifdef ORVANE_HAS_GOAL_ANALYSIS
    return [context = &context] { return adviseGoals(context); };
#else
    return {};
#endif
}

} // namespace orvane
