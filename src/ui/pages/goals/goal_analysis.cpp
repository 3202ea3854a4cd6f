#include "ui/pages/goals/goal_analysis.h"

#include "analysis/ai_proxy_client.h"
#include "cloud/ai/ai_proxy_function.h"
#include "cloud/backend/backend_client.h"
#include "cloud/error_reporting/error_reporting_service.h"
#include "store/database_worker.h"
#include "ui/context/app_context.h"

namespace orvane {
namespace {

QCoro::Task<QList<GoalSuggestion>> adviseGoals(AppContext* context)
{
    BackendClient* backend = context->backendClient();
    if (!backend)
        co_return QList<GoalSuggestion>{};
    DeepSeekService ai(std::make_unique<AiProxyFunction>(backend->functions(), context->errorReportingService()));
    GoalAdvisor advisor(context->store(), ai, context->clock());
    co_return co_await advisor.suggestGoals();
}

} // namespace

GoalEvaluateAll storeGoalEvaluation()
{
    return [](DatabaseWorker& store, QDateTime at) { return store.run(GoalEvaluationQuestion{std::move(at)}); };
}

GoalSuggestionSource appGoalSuggestions(AppContext& context)
{
    return [context = &context] { return adviseGoals(context); };
}

AiAccountCheck appAiAccount(AppContext& context)
{
    return [context = &context] {
        const BackendClient* backend = context->backendClient();
        return backend && backend->hasAccount();
    };
}

} // namespace orvane
