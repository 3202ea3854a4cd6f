#pragma once

namespace orvane {

class AppContext;
class ChangeBus;
class DatabaseWorker;
class TrackingRulesState;

namespace settings {

// What the AI section needs from the running application.
struct AiContext {
    DatabaseWorker& store;
    ChangeBus& bus;
    TrackingRulesState& rules; // the categories its category manager edits

    static AiContext from(AppContext& app);
};

} // namespace settings
} // namespace orvane
