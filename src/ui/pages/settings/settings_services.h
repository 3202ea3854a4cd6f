#pragma once

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace orvane {

class AppContext;
class DateTimePicker;
class LaunchAtLogin;

namespace settings {

class CloudSyncControl;
class UpdateSource;

// Shows a page over the settings page until the page is deleted.
using PagePusher = std::function<void(QWidget*)>;

// What the settings sections use besides their contexts. The app builds them with forApp(); tests pass fakes.
// Any of them may be missing; a section then leaves its control inert.
struct SettingsServices {
    LaunchAtLogin* launchAtLogin = nullptr;
    UpdateSource* updates = nullptr;
    CloudSyncControl* cloudSync = nullptr;
    DateTimePicker* picker = nullptr; // the kit's standard picker when missing
    std::vector<std::shared_ptr<void>> owned{}; // adapters kept alive as long as the page

    // The platform's launch-at-login entry, the given update check, and the sync service once start-up has
    // built it.
    static SettingsServices forApp(AppContext& context, std::shared_ptr<UpdateSource> updates);
};

// The services a section is made with besides its context.
struct SectionHost {
    SettingsServices& services;
    PagePusher pushPage;
    PagePusher replacePages; // shows a page in place of every page pushed over the settings page

    DateTimePicker& picker() const; // the given one, else the kit's standard picker
};

} // namespace settings
} // namespace orvane
