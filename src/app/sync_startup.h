#pragma once

#include "cloud/sync/cleanup_scheduler.h"

#include <QObject>

#include <QCoro/QCoroTask>

#include <memory>

namespace orvane {

class AppContext;
class BackendClient;
class Clock;
class ErrorReporter;
class SimpleSyncService;
class SyncControls;
class SyncService;

// Cloud sync in the running app. Once the backend client has restored its session (signed in or not) it
// builds the sync service, sets it into the context, hooks instant sync to the store's change callbacks and
// starts the daily tombstone cleanup. The first sync and realtime listening of a signed-in user, and the
// periodic sync with the background tick it drives, are the background start-up's. It catches up when the app
// returns to the foreground, and before the process ends it runs one more sync (at most 10 s) and the cleanup.
class SyncStartup final : public QObject {
    Q_OBJECT
public:
    static constexpr int kExitSyncLimitMs = 10'000;

    SyncStartup(AppContext& context, BackendClient& backend, const Clock& clock, ErrorReporter* reporter,
                QObject* parent = nullptr);
    ~SyncStartup() override;

    SyncService* service() const { return m_sync.get(); }
    // The daily tombstone clean-up; it exists without a backend too, for a user who is only ever local.
    CleanupScheduler* cleanup() const { return m_cleanup.get(); }
    void runBeforeExit(); // blocks in a nested event loop for at most kExitSyncLimitMs

private:
    void build();
    void startCleanup(CleanupScheduler::Cleanup cleanup);

    AppContext& m_context;
    BackendClient& m_backend;
    const Clock& m_clock;
    ErrorReporter* m_reporter;
    std::unique_ptr<SyncService> m_sync;
    std::unique_ptr<SimpleSyncService> m_localEngine; // only without a backend: its local tombstone clean-up
    std::unique_ptr<CleanupScheduler> m_cleanup;
    std::unique_ptr<SyncControls> m_controls; // what the remote configuration steers
    bool m_exitDone = false;
};

} // namespace orvane
