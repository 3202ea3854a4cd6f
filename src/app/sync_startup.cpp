#include "app/sync_startup.h"

#include "cloud/backend/backend_client.h"
#include "cloud/sync/cleanup_scheduler.h"
#include "cloud/sync/sync_service.h"
#include "core/spawn.h"
#include "store/sqlite_service.h"
#include "ui/root/app_context.h"

#include <QCoroTask>
#include <QGuiApplication>

namespace orvane {

using namespace Qt::StringLiterals;

SyncStartup::SyncStartup(AppContext& context, BackendClient& backend, const Clock& clock, ErrorReporter* reporter,
                         QObject* parent)
    : QObject(parent), m_context(context), m_backend(backend), m_clock(clock), m_reporter(reporter)
{
    if (!backend.isConfigured())
        return; // fully local: no sync at all
    backend.auth().listen(this, [this](const AuthEvent& event) {
        if (!m_sync) {
            build();
        } else if (event.kind == AuthEvent::Kind::SignedIn) {
            spawn([](SyncService* sync) -> QCoro::Task<> {
                co_await sync->syncBidirectionalIncremental();
                co_await sync->startRealtimeSync();
            }(m_sync.get()), u"sync_after_sign_in"_s);
        } else if (event.kind == AuthEvent::Kind::SignedOut) {
            spawn(m_sync->stopRealtimeSync(), u"realtime_stop"_s);
        }
    });
    connect(qApp, &QCoreApplication::aboutToQuit, this, &SyncStartup::runBeforeExit);
}

SyncStartup::~SyncStartup()
{
    m_context.setSyncService(nullptr);
}

void SyncStartup::build()
{
    SqliteService& store = m_context.sqliteService();
    m_sync = std::make_unique<SyncService>(store, m_backend, m_context.syncEventBus(), m_clock);
    m_sync->setErrorReporter(m_reporter);
    m_sync->setupInstantSync();
    m_context.setSyncService(m_sync.get());
    spawn([](SyncService* sync) -> QCoro::Task<> {
        co_await sync->syncBidirectionalIncremental();
        co_await sync->startRealtimeSync();
    }(m_sync.get()), u"first_sync"_s);
    m_sync->startPeriodicSync(store.getIntSetting(SyncService::kIntervalSetting, SyncService::kDefaultIntervalSeconds));
    m_cleanup = std::make_unique<CleanupScheduler>(*m_sync, m_clock);
    m_cleanup->start();
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            spawn(m_sync->handleAppResumed(), u"app_resumed"_s);
    });
}

void SyncStartup::runBeforeExit()
{
    if (!m_sync || m_exitDone)
        return;
    m_exitDone = true;
    QCoro::waitFor(m_sync->syncBeforeExit(std::chrono::milliseconds(kExitSyncLimitMs)));
    QCoro::waitFor(m_cleanup->runCleanup(u"app-exit"_s));
}

} // namespace orvane
