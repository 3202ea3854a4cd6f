#pragma once

#include "ui/pages/goals/goal_providers.h"

namespace orvane {

class AppContext;

// What the goals page needs from the running application. Opened from the home page it shares that page's
// providers, so that both show one reading of the goals.
struct GoalsContext {
    DatabaseWorker& store;
    const Clock& clock;
    GoalProviders providers;
    GoalSuggestionSource suggestions{}; // none: the page offers no AI suggestions
    AiAccountCheck aiAccount{};         // none: the suggestions are asked for without a check

    // New providers over the app's store and change bus, and the AI suggestions over its backend client while it
    // is signed in.
    static GoalsContext from(AppContext& app);
};

} // namespace orvane
