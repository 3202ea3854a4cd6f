#include "ui/pages/goals/goals_context.h"

#include "ui/context/app_context.h"

namespace orvane {

GoalsContext GoalsContext::from(AppContext& app)
{
    return {app.store(), app.clock(), makeGoalProviders(app.store(), app.clock(), app.changeBus()),
            appGoalSuggestions(app), appAiAccount(app)};
}

} // namespace orvane
