#include "ui/pages/goals/goal_providers.h"

using namespace Qt::StringLiterals;

namespace orvane {

GoalProviders makeGoalProviders(DatabaseWorker& store, const Clock& clock, ChangeBus& bus, GoalEvaluateAll evaluate)
{
    if (!evaluate)
        evaluate = storeGoalEvaluation();
    GoalProviders providers{std::make_shared<GoalList>(store),
                            std::make_shared<GoalProgress>(store, clock, std::move(evaluate))};
    providers.list->listenToTables(bus, {u"goals"_s});
    providers.progress->followTables(bus, {u"goals"_s, u"goal_records"_s}, {u"usage_events"_s, u"task_sessions"_s});
    providers.list->invalidate();
    providers.progress->invalidate();
    return providers;
}

} // namespace orvane
