#include "ui/pages/settings/ai_context.h"

#include "ui/context/app_context.h"
#include "ui/pages/settings/apps/tracking_rules_state.h"

namespace orvane::settings {

AiContext AiContext::from(AppContext& app)
{
    return {app.store(), app.changeBus(), TrackingRulesState::of(app)};
}

} // namespace orvane::settings
