#include "app/sync_startup.h"

#include "cloud/backend/backend_client.h"
#include "cloud/remote_config/sync_controls.h"
#include "cloud/sync/cleanup_scheduler.h"
#include "cloud/sync/simple_sync_service.h"
#include "cloud/sync/sync_service.h"
#include "core/spawn.h"
#include "store/database_worker.h"
#include "ui/context/app_context.h"

#include <QCoroTask>
#include <QGuiApplication>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

// The sync service as the remote configuration steers it (maintenance mode, forced interval).
class ServiceControls final : public SyncControls {
public:
    explicit ServiceControls(SyncService& sync) : m_sync(sync) {}

    void overrideSyncInterval(int seconds) override { m_sync.overrideSyncInterval(seconds); }
    bool maintenancePaused() const override { return m_sync.isMaintenancePaused(); }
    void setMaintenancePaused(bool paused) override { m_sync.setMaintenancePaused(paused); }
    void startRealtimeSync() override { spawn(m_sync.startRealtimeSync(), u"realtime_start"_s); }
    void stopRealtimeSync() override { spawn(m_sync.stopRealtimeSync(), u"realtime_stop"_s); }
    void syncNow() override { spawn(m_sync.syncBidirectionalIncremental(), u"syncBidirectional"_s); }

private:
    SyncService& m_sync;
};

} // namespace

SyncStartup::SyncStartup(AppContext& context, BackendClient& backend, const Clock& clock, ErrorReporter* reporter,
                         QObject* parent)
    : QObject(parent), m_context(context), m_backend(backend), m_clock(clock), m_reporter(reporter)
{
    connect(qApp, &QCoreApplication::aboutToQuit, this, &SyncStartup::runBeforeExit);
    if (!backend.isConfigured()) {
        // Fully local: no sync, but old tombstones still go, daily and at exit.
        m_localEngine = std::make_unique<SimpleSyncService>(context.store(), backend, clock, context.initialDeviceId());
        startCleanup([engine = m_localEngine.get()] { return engine->cleanupTombstones(); });
        return;
    }
    // The first sync and realtime, at launch and at each sign-in, belong to the background start-up.
    backend.auth().listen(this, [this](const AuthEvent&) {
        if (!m_sync)
            build();
    });
}

SyncStartup::~SyncStartup()
{
    if (!m_sync)
        return;
    m_context.setSyncControls(nullptr);
    m_context.setSyncStatus(nullptr);
    m_context.setSyncService(nullptr);
}

void SyncStartup::build()
{
    m_sync = std::make_unique<SyncService>(m_context.store(), m_backend, m_clock);
    m_sync->setErrorReporter(m_reporter);
    m_sync->setupInstantSync();
    m_context.setSyncService(m_sync.get());
    m_context.setSyncStatus(m_sync.get());
    m_controls = std::make_unique<ServiceControls>(*m_sync);
    m_context.setSyncControls(m_controls.get());
    startCleanup([sync = m_sync.get()] { return sync->cleanupTombstones(); });
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            spawn(m_sync->handleAppResumed(), u"app_resumed"_s);
    });
}

void SyncStartup::startCleanup(CleanupScheduler::Cleanup cleanup)
{
    m_cleanup = std::make_unique<CleanupScheduler>(std::move(cleanup), m_clock);
    m_cleanup->start();
}

void SyncStartup::runBeforeExit()
{
    if (m_exitDone || !m_cleanup)
        return;
    m_exitDone = true;
    if (m_sync)
        QCoro::waitFor(m_sync->syncBeforeExit(std::chrono::milliseconds(kExitSyncLimitMs)));
    QCoro::waitFor(m_cleanup->runCleanup(u"app-exit"_s));
}

} // namespace orvane
