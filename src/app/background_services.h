#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace orvane {

// What the background start-up and the background tick need of the services that sync and the remote features
// provide. Each is optional: a step whose service does not exist is skipped.

// The sync engine.
class BackgroundSync {
public:
    virtual ~BackgroundSync() = default;
    virtual void setupInstantSync() = 0;
    // True when the sync ran and went through, false when it did not run (sync off, paused or held); a failed
    // sync throws.
    virtual QCoro::Task<bool> syncBidirectionalIncremental() = 0;
    virtual QCoro::Task<> uploadChanges(QString table) = 0;
    virtual QCoro::Task<> downloadChanges(QString table) = 0;
    virtual QCoro::Task<> startRealtimeSync() = 0;
    virtual QCoro::Task<> stopRealtimeSync() = 0;
    // Runs a sync every interval and then onTick, waiting for it before the next period.
    virtual void startPeriodicSync(int intervalSeconds, std::function<QCoro::Task<>()> onTick) = 0;
    // While held nothing is exchanged with the backend; see SyncService::setHeldForAccountSwitch.
    virtual void setHeldForAccountSwitch(bool held) = 0;
    // Called each time the backend answers again after an outage, as the catch-up starts; replaces the one before.
    virtual void setOnBackendReturned(std::function<void()> onReturn) = 0;
};

// The remote key/value configuration.
class RemoteConfigSource {
public:
    virtual ~RemoteConfigSource() = default;
    virtual QCoro::Task<> refresh() = 0; // may throw
    virtual bool isLoaded() const = 0;
    virtual bool isAiEnabled() const = 0; // "feature_ai_enabled", true when missing
};

// Remote logout and wipe requested for this device.
class SecurityCheck {
public:
    virtual ~SecurityCheck() = default;
    virtual QCoro::Task<> checkAndExecute() = 0;
};

struct RegisteredDevice {
    QString deviceId;
    QString alias;
};

// The user's device registry.
class DeviceRegistry {
public:
    virtual ~DeviceRegistry() = default;
    virtual QCoro::Task<bool> isDeviceRegistered(QString deviceId) = 0;
    virtual QCoro::Task<> registerDevice(QString deviceId, QString deviceName) = 0;
    virtual QCoro::Task<> recordLogin(QString deviceId, QString deviceName, bool isNewDevice) = 0;
    virtual QCoro::Task<QList<RegisteredDevice>> getDeviceList() = 0; // latest active first
};

// Listens for pushed messages of one user.
class PushListener {
public:
    virtual ~PushListener() = default;
    virtual bool isStarted() const = 0;
    virtual QCoro::Task<> start(QString userId) = 0;
    virtual QCoro::Task<> stop() = 0;
};

class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual QCoro::Task<> init() = 0;
    virtual void trackAppOpen() = 0;
    virtual void trackSyncCompleted(int tableCount) = 0;
    // While held nothing is recorded or sent; see AnalyticsService::setHeld.
    virtual void setHeld(bool held) = 0;
};

class NotificationService;

// Builds the services that exist; a factory left empty means the service is not available in this build.
struct BackgroundServiceFactories {
    std::function<std::unique_ptr<BackgroundSync>()> sync;
    std::function<std::unique_ptr<AnalyticsSink>()> analytics;
    std::function<std::unique_ptr<RemoteConfigSource>()> remoteConfig;
    std::function<std::unique_ptr<SecurityCheck>()> securityCheck;
    std::function<std::unique_ptr<DeviceRegistry>()> deviceRegistry;
    // The listener gets the notification service, this device's id and, when a security check exists, a callback
    // that runs it.
    std::function<std::unique_ptr<PushListener>(NotificationService&, QString deviceId,
                                                std::function<void()> onSecurityAction)>
        pushListener;
};

} // namespace orvane
