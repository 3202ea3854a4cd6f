#include "app/tracking_engine.h"

#include "core/failure_log.h"
#include "core/spawn.h"
#include "platform/foreground_source.h"
#include "store/database_worker.h"
#include "tracking/idle_policy.h"
#include "tracking/local_ws_server.h"
#include "tracking/polling_app_limit_enforcer.h"
#include "tracking/usage_aggregator.h"
#include "tracking/usage_persistor.h"
#include "tracking/usage_spool.h"

#include <QHostInfo>
#include <QPointer>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

template <typename Step>
void guardedStopStep(const char* name, Step&& step)
{
    try {
        step();
    } catch (const std::exception& e) {
        logWorkFailure(u"Tracking stop step failed"_s, u"system"_s, e,
                       {{u"step"_s, QString::fromLatin1(name)}});
    }
}

const QString kAliasTable = u"slug_aliases"_s;

// The store outlives the engine; the names are shared, so that a load finishing after the engine is gone is
// harmless.
QCoro::Task<> loadSiteNames(DatabaseWorker& store, std::shared_ptr<QHash<QString, QString>> into)
{
    auto job = [](SqliteService& service) { return service.aliases().getMapByPrefix(u"site:"_s); };
    *into = co_await store.run(std::move(job));
}

} // namespace

TrackingEngine::TrackingEngine(const Clock& clock, DesktopFacilities desktop, QString deviceId,
                               DatabaseWorker& store, TrackingEngineOptions options)
    : m_clock(clock), m_deviceId(std::move(deviceId)), m_store(store)
{
    m_store.setCurrentDeviceId(m_deviceId);

    const QString deviceName = options.deviceName.isEmpty() ? QHostInfo::localHostName() : options.deviceName;
    m_aggregator = std::make_unique<UsageAggregator>(
        desktop.foreground, desktop.idle, clock, m_store.dataGeneration(), m_deviceId, deviceName,
        [names = m_siteNames](const QString& host) -> std::optional<QString> {
            const auto found = names->constFind(host);
            return found == names->constEnd() ? std::nullopt : std::optional(*found);
        });
    spawn(loadSiteNames(m_store, m_siteNames), u"site_names"_s);
    QObject::connect(&m_store.bus(), &ChangeBus::tableChanged, m_aggregator.get(),
                     [&store = m_store, names = m_siteNames](const QString& table, ChangeOrigin) {
                         if (table == kAliasTable)
                             spawn(loadSiteNames(store, names), u"site_names"_s);
                     });

    const QString spoolPath = options.spoolFolder.isEmpty()
        ? UsageSpool::defaultPath()
        : options.spoolFolder + u"/usage_events_spool.jsonl"_s;
    m_persistor = std::make_unique<UsagePersistor>(m_store, clock, spoolPath);
    QObject::connect(m_aggregator.get(), &UsageAggregator::usageEvent, m_persistor.get(), &UsagePersistor::add);

    m_wsServer = std::make_unique<LocalWsServer>(clock, options.wsPort);
    UsageAggregator* aggregator = m_aggregator.get();
    m_wsServer->setOnClientConnected([aggregator] { aggregator->setWsConnected(true); });
    m_wsServer->setOnAllClientsGone([aggregator] { aggregator->setWsConnected(false); });
    m_wsServer->setOnActiveTab([aggregator](const QString& url, const std::optional<QString>& title) {
        aggregator->setActiveSite(url, title);
    });
    try {
        m_wsServer->start();
    } catch (const std::exception& e) {
        // Another instance or program holds the port: tracking goes on without websites.
        logWorkFailure(u"WebSocket server failed to start"_s, u"system"_s, e);
    }

    m_enforcer = std::make_unique<PollingAppLimitEnforcer>(m_store, desktop.foreground, desktop.processes, clock,
                                                           m_wsServer.get());
    spawn(applyIdlePreferences(), u"idle_preferences"_s);
}

TrackingEngine::~TrackingEngine() = default;

void TrackingEngine::start()
{
    if (m_stopped)
        return;
    m_aggregator->start();
    m_persistor->start();
    m_enforcer->start();
}

void TrackingEngine::stop()
{
    if (m_stopped)
        return;
    m_stopped = true;
    guardedStopStep("aggregator", [this] { m_aggregator->stop(); });
    guardedStopStep("enforcer", [this] { m_enforcer->stop(); });
    guardedStopStep("websocket", [this] { m_wsServer->stop(); });
    guardedStopStep("persistor", [this] { m_persistor->flushAll(); });
}

QCoro::Task<> TrackingEngine::applyIdlePreferences()
{
    QPointer aggregator(m_aggregator.get());
    try {
        auto job = [](SqliteService& store) { return IdlePolicy::fromSettings(store); };
        const IdlePolicy policy = co_await m_store.run(std::move(job));
        if (aggregator)
            aggregator->setIdlePolicy(policy);
    } catch (const std::exception& e) {
        logWorkFailure(u"Idle preferences could not be read"_s, u"system"_s, e);
    }
}

} // namespace orvane
