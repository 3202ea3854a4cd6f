#pragma once

namespace orvane {

class AppContext;
class AppLimitsSettings;
class ChangeBus;
class Clock;
class DatabaseWorker;

namespace settings {

// What the limits section and its screen need from the running application.
struct LimitsContext {
    DatabaseWorker& store;
    const Clock& clock;
    ChangeBus& bus;
    AppLimitsSettings& limits; // the daily-limit rules and their writes

    static LimitsContext from(AppContext& app);
};

} // namespace settings
} // namespace orvane
