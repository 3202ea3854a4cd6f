#include "ui/pages/settings/settings_context.h"

namespace orvane::settings {

SettingsContext SettingsContext::from(AppContext& app, std::shared_ptr<UpdateSource> updates)
{
    return {SettingsServices::forApp(app, std::move(updates)), settingsSectionEntries(app)};
}

} // namespace orvane::settings
