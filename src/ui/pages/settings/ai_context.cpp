#include "ui/pages/settings/ai_context.h"

#include "ui/pages/settings/apps/tracking_rules_state.h"
#include "ui/root/app_context.h"

namespace orvane::settings {

AiContext AiContext::from(AppContext& app)
{
    return {app.store(), app.changeBus(), TrackingRulesState::of(app)};
}

} // namespace orvane::settings
