#pragma once

#include "ui/pages/goals/goal_list.h"
#include "ui/pages/goals/goal_progress.h"

#include <memory>

namespace orvane {

class Clock;
class DatabaseWorker;
class ChangeBus;

// The two goal providers as every goal view shares them: when the bus names "goals" both reload at once (so the
// progress never shows the evaluation of a definition that is gone), and so does the progress for
// "goal_records"; when it names "usage_events" or "task_sessions" the progress reloads, at most once every 5 s.
// Both have started loading when returned.
//
//     GoalProviders goals = makeGoalProviders(ctx.store(), ctx.clock(), ctx.changeBus());
//     connect(goals.list.get(), &ProviderBase::changed, this, &GoalStrip::render);
struct GoalProviders {
    std::shared_ptr<GoalList> list;
    std::shared_ptr<GoalProgress> progress;
};

// `evaluate` defaults to the store's goal evaluation (storeGoalEvaluation).
GoalProviders makeGoalProviders(DatabaseWorker& store, const Clock& clock, ChangeBus& bus,
                                GoalEvaluateAll evaluate = {});

} // namespace orvane
