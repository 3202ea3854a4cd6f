#include "ui/pages/settings/limits/limits_context.h"

#include "ui/context/app_context.h"
#include "ui/pages/settings/limits/app_limits_settings.h"

namespace orvane::settings {

LimitsContext LimitsContext::from(AppContext& app)
{
    return {app.store(), app.clock(), app.changeBus(), AppLimitsSettings::of(app)};
}

} // namespace orvane::settings
