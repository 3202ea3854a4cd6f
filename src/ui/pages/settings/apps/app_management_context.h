#pragma once

namespace orvane {

class AppContext;
class ChangeBus;
class Clock;
class DatabaseWorker;
class TrackingRulesState;

namespace settings {

// What the app management section and its screen need from the running application.
struct AppManagementContext {
    DatabaseWorker& store;
    const Clock& clock;
    ChangeBus& bus;
    TrackingRulesState& rules; // the categories and what each application and website belongs to

    static AppManagementContext from(AppContext& app);
};

} // namespace settings
} // namespace orvane
