#include "ui/pages/settings/apps/app_management_context.h"

#include "ui/context/app_context.h"
#include "ui/pages/settings/apps/tracking_rules_state.h"

namespace orvane::settings {

AppManagementContext AppManagementContext::from(AppContext& app)
{
    return {app.store(), app.clock(), app.changeBus(), TrackingRulesState::of(app)};
}

} // namespace orvane::settings
