#pragma once

#include <functional>

namespace orvane {

class AppContext;
class BackendClient;
class ChangeBus;
class Clock;
class DatabaseWorker;

// What the AI reports view needs from the running application.
struct ReportsContext {
    DatabaseWorker& store;
    const Clock& clock;
    ChangeBus& bus;
    std::function<BackendClient*()> backend; // the hosted backend's client once start-up made it; null: none yet

    static ReportsContext from(AppContext& app);
};

} // namespace orvane
