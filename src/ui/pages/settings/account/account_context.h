#pragma once

#include <functional>

namespace orvane {

class AppContext;
class BackendClient;
class Clock;
class DatabaseWorker;
class ProviderBase;
class SyncService;

// What the account section needs from the running application: services start-up sets later are read when
// used, and answer null until they exist.
struct AccountContext {
    DatabaseWorker& store;
    const Clock& clock;
    std::function<BackendClient*()> backend;
    std::function<SyncService*()> sync;
    std::function<ProviderBase*()> userProfile; // the signed-in user's profile state
    std::function<void()> markUserSignOut;      // the coming end of the session is the user's own, no expiry

    static AccountContext from(AppContext& app);

    BackendClient* backendClient() const { return backend ? backend() : nullptr; }
    SyncService* syncService() const { return sync ? sync() : nullptr; }
};

} // namespace orvane
