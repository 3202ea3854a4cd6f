#include "ui/pages/settings/settings_context.h"

namespace orvane::settings {

SettingsContext SettingsContext::from(AppContext& app)
{
    return {SettingsServices::forApp(app), settingsSectionEntries(app)};
}

} // namespace orvane::settings
