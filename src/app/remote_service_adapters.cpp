#include "app/remote_service_adapters.h"

#include "analysis/notification_service.h"
#include "cloud/analytics/analytics_service.h"
#include "cloud/devices/device_service.h"
#include "cloud/devices/push_listener_service.h"
#include "cloud/devices/security_check_service.h"
#include "cloud/remote_config/remote_config_service.h"
#include "cloud/sync/sync_service.h"
#include "core/app_log_service.h"
#include "core/spawn.h"
#include "store/database_worker.h"
#include "ui/context/app_context.h"
#include "ui/notices/remote_config_controller.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// The sync service that sync start-up built and hooked to the store's changes; the background start-up uses its
// transfers and hands it the tick for its periodic sync.
class SyncAdapter final : public BackgroundSync {
public:
    explicit SyncAdapter(SyncService& sync) : m_sync(sync) {}
    ~SyncAdapter() override { QObject::disconnect(m_returned); }
    void setupInstantSync() override {} // done by sync start-up
    // A run that failed passes its failure on, so that the start-up tells it rather than a completed sync.
    QCoro::Task<bool> syncBidirectionalIncremental() override
    {
        const FullSyncResult result = co_await m_sync.syncBidirectionalIncremental();
        if (result.kind == FullSyncResult::Kind::Failed)
            throw std::runtime_error(result.failure.toStdString());
        co_return result.kind == FullSyncResult::Kind::WentThrough;
    }
    QCoro::Task<> uploadChanges(QString table) override
    {
        if (table == u"activity_blocks"_s) // the only table the tick uploads by itself
            co_await m_sync.uploadChanges();
    }
    QCoro::Task<> downloadChanges(QString table) override { co_await m_sync.downloadChanges(table); }
    QCoro::Task<> startRealtimeSync() override { co_await m_sync.startRealtimeSync(); }
    QCoro::Task<> stopRealtimeSync() override { co_await m_sync.stopRealtimeSync(); }
    void startPeriodicSync(int intervalSeconds, std::function<QCoro::Task<>()> onTick) override
    {
        m_sync.startPeriodicSync(intervalSeconds, std::move(onTick));
    }
    void setHeldForAccountSwitch(bool held) override { m_sync.setHeldForAccountSwitch(held); }
    void setOnBackendReturned(std::function<void()> onReturn) override
    {
        QObject::disconnect(m_returned);
        m_returned = QObject::connect(&m_sync, &SyncService::backendReturned, std::move(onReturn));
    }

private:
    SyncService& m_sync;
    QMetaObject::Connection m_returned; // the sync service outlives this adapter
};

class AnalyticsAdapter final : public AnalyticsSink {
public:
    AnalyticsAdapter(AnalyticsService& analytics, AppContext& context) : m_analytics(analytics), m_context(context) {}
    QCoro::Task<> init() override
    {
        m_analytics.init();
        m_context.setAnalytics(&m_analytics);
        co_return;
    }
    void trackAppOpen() override { m_analytics.trackAppOpen(); }
    void trackSyncCompleted(int tableCount) override { m_analytics.trackSyncCompleted(tableCount); }
    void setHeld(bool held) override { m_analytics.setHeld(held); }

private:
    AnalyticsService& m_analytics;
    AppContext& m_context;
};

class RemoteConfigAdapter final : public RemoteConfigSource {
public:
    explicit RemoteConfigAdapter(RemoteConfigController& config) : m_config(config) {}
    QCoro::Task<> refresh() override { co_await m_config.refresh(); }
    bool isLoaded() const override { return m_config.service() != nullptr; }
    bool isAiEnabled() const override { return !m_config.service() || m_config.service()->isAiEnabled(); }

private:
    RemoteConfigController& m_config;
};

class SecurityCheckAdapter final : public SecurityCheck {
public:
    SecurityCheckAdapter(BackendClient& client, AppContext& context, const Clock& clock)
        : m_service(client, context.store(), clock, context.initialDeviceId(),
                    [&context] { context.setUserInitiatedSignOut(true); })
    {
    }
    QCoro::Task<> checkAndExecute() override { co_await m_service.checkAndExecute(); }

private:
    SecurityCheckService m_service;
};

class DeviceRegistryAdapter final : public DeviceRegistry {
public:
    DeviceRegistryAdapter(BackendClient& client, const Clock& clock) : m_service(client, clock) {}
    QCoro::Task<bool> isDeviceRegistered(QString deviceId) override
    {
        co_return co_await m_service.isDeviceRegistered(deviceId);
    }
    QCoro::Task<> registerDevice(QString deviceId, QString deviceName) override
    {
        co_await m_service.registerDevice(deviceId, deviceName);
    }
    QCoro::Task<> recordLogin(QString deviceId, QString deviceName, bool isNewDevice) override
    {
        co_await m_service.recordLogin(deviceId, deviceName, isNewDevice);
    }
    QCoro::Task<QList<RegisteredDevice>> getDeviceList() override
    {
        QList<RegisteredDevice> devices;
        for (const DeviceOverview& device : co_await m_service.getDeviceList())
            devices.append({device.deviceId, device.alias.value_or(QString())});
        co_return devices;
    }

private:
    DeviceService m_service;
};

class PushListenerAdapter final : public PushListener {
public:
    PushListenerAdapter(BackendClient& client, NotificationService& notifications, QString deviceId,
                        std::function<void()> onSecurityAction)
        : m_notifications(notifications),
          m_service(client, std::move(deviceId),
                    [this](const QString& body, const QString& title, const QString& type) {
                        spawn(m_notifications.showNotification(title, body, type, m_startedFor), u"push_notification"_s);
                    })
    {
        m_service.onSecurityAction = std::move(onSecurityAction);
    }
    bool isStarted() const override { return m_service.isStarted(); }
    QCoro::Task<> start(QString userId) override
    {
        m_startedFor = m_notifications.dataOfNow(); // what arrives for this session stays out of data cleared since
        m_service.start(userId);
        co_return;
    }
    QCoro::Task<> stop() override { co_await m_service.stop(); }

private:
    NotificationService& m_notifications;
    DataGeneration::Stamp m_startedFor = m_notifications.dataOfNow();
    PushListenerService m_service;
};

} // namespace

BackgroundServiceFactories remoteServiceFactories(AppContext& context, BackendClient& client, const Clock& clock,
                                                  AnalyticsService& analytics, RemoteConfigController& config)
{
    BackgroundServiceFactories factories;
    factories.sync = [&context]() -> std::unique_ptr<BackgroundSync> {
        if (!context.syncService())
            return nullptr; // fully local build: no sync service
        return std::make_unique<SyncAdapter>(*context.syncService());
    };
    factories.analytics = [&analytics, &context] { return std::make_unique<AnalyticsAdapter>(analytics, context); };
    factories.remoteConfig = [&config] { return std::make_unique<RemoteConfigAdapter>(config); };
    factories.securityCheck = [&client, &context, &clock] {
        return std::make_unique<SecurityCheckAdapter>(client, context, clock);
    };
    factories.deviceRegistry = [&client, &clock] { return std::make_unique<DeviceRegistryAdapter>(client, clock); };
    factories.pushListener = [&client](NotificationService& notifications, QString deviceId,
                                       std::function<void()> onSecurityAction) {
        return std::make_unique<PushListenerAdapter>(client, notifications, std::move(deviceId),
                                                     std::move(onSecurityAction));
    };
    return factories;
}

} // namespace orvane
