#include "ui/pages/goals/goal_analysis.h"

#include "analysis/ai_proxy_client.h"
#include "cloud/backend/backend_client.h"
#include "cloud/error_reporting/error_reporting_service.h"
#include "ui/root/app_context.h"

namespace orvane {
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

GoalEvaluateAll storeGoalEvaluation(const Clock& clock)
{
    return [&clock](SqliteService& store, const QDateTime& at) {
        GoalEvaluator evaluator(store, clock);
        return evaluator.evaluateAllGoals(at);
    };
}

GoalSuggestionSource appGoalSuggestions(AppContext& context)
{
    return [context = &context] { return adviseGoals(context); };
}

} // namespace orvane
