#pragma once

#include "app/background_services.h"

namespace orvane {

class AnalyticsService;
class AppContext;
class BackendClient;
class Clock;
class RemoteConfigController;
class SqliteService;

// The remote services of this build, as the background start-up and the tick use them: the sync service that
// sync start-up has built by then (its own start-up runs the clean-up scheduler), usage analytics (set into the
// context once started), the root application's remote configuration, the security check (whose sign-out counts
// as the user's own), the device registry and the push listener.
BackgroundServiceFactories remoteServiceFactories(AppContext& context, BackendClient& client, const Clock& clock,
                                                  AnalyticsService& analytics, RemoteConfigController& config);

} // namespace orvane
