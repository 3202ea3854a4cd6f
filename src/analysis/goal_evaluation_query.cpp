#include "analysis/goal_evaluation_query.h"

namespace orvane {

GoalEvaluations GoalEvaluationQuestion::operator()(SqliteService& store) const
{
    return GoalEvaluationRun(store, at).evaluateAllGoals(at);
}

} // namespace orvane
