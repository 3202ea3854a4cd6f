#include "ui/pages/goals/goal_evaluation.h"

namespace orvane {

GoalEvaluateAll storeGoalEvaluation([[maybe_unused]] SqliteService& store, [[maybe_unused]] const Clock& clock)
{
#ifdef ORVANE_HAS_ANALYSIS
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
#ifdef ORVANE_HAS_ANALYSIS
    return true;
#else
    return false;
#endif
}

} // namespace orvane
