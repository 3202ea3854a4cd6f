#pragma once

#include "ui/pages/settings/settings_sections.h"

namespace orvane::settings {

// What the settings page is made with: the services its sections share, and its sections, each of which
// builds its own context.
struct SettingsContext {
    SettingsServices services;
    QList<SettingsSectionEntry> sections;

    static SettingsContext from(AppContext& app, std::shared_ptr<UpdateSource> updates);
};

} // namespace orvane::settings
