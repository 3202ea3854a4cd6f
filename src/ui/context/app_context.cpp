#include "ui/context/app_context.h"

#include "store/database_worker.h"

#include <QPointer>

#include "ui/providers/locale_notifier.h"
#include "ui/providers/theme_mode_notifier.h"
#include "ui/state/recent_values.h"

namespace orvane {

AppContext::AppContext(const Clock& clock, DatabaseWorker& store, UsageAggregator& aggregator,
                       UsagePersistor& persistor, QString deviceId, AppLimitEnforcer& enforcer, ChangeBus& bus,
                       QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_store(store)
    , m_aggregator(aggregator)
    , m_persistor(persistor)
    , m_deviceId(std::move(deviceId))
    , m_enforcer(enforcer)
    , m_bus(bus)
    , m_theme(new ThemeModeNotifier(store, this))
    , m_locale(new LocaleNotifier(store, this))
    , m_recent(new RecentValues(bus, this))
{
}

QCoro::Task<> AppContext::waitForStoredPreferences()
{
    QPointer<LocaleNotifier> locale(m_locale);
    co_await m_theme->waitUntilLoaded();
    if (locale)
        co_await locale->waitUntilLoaded();
}

AppContext::~AppContext() = default;

void AppContext::setWsServer(LocalWsServer* server)
{
    m_wsServer = server;
    emit wsServerChanged();
}

void AppContext::setErrorReportingService(ErrorReportingService* service)
{
    m_errorReporting = service;
    emit errorReportingServiceChanged();
}

void AppContext::announceSessionExpired()
{
    if (m_userInitiatedSignOut)
        return;
    m_sessionExpiredSeen = true;
    emit sessionExpired();
}

void AppContext::announceBackendReady()
{
    emit backendReady();
}

void AppContext::setSyncService(SyncService* service)
{
    if (m_syncService == service)
        return;
    m_syncService = service;
    emit syncServiceChanged();
}

void AppContext::setAvailableUpdate(std::optional<UpdateInfo> update)
{
    m_availableUpdate = std::move(update);
    emit availableUpdateChanged();
}

void AppContext::setSyncStatus(SyncStatus* status)
{
    if (status == m_syncStatus)
        return;
    m_syncStatus = status;
    emit syncStatusChanged();
}

} // namespace orvane
