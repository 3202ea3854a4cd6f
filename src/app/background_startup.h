#pragma once

#include "app/background_services.h"
#include "cloud/backend/auth_event.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace orvane {

class ActivityBlockGenerator;
class AiCategorizer;
class BackendClient;
class BackgroundTick;
class Clock;
class DeepSeekService;
class ErrorReporter;
class NotificationService;
class PeriodicTickDriver;
class DatabaseWorker;
class ChangeBus;
class SystemNotifier;

// What the background start-up tells the interface, and what it asks of it.
struct BackgroundStartupHooks {
    std::function<void()> backendReady;              // once, right after the backend client is initialised
    std::function<void()> refreshProfile;            // reads the signed-in user's profile again; returns at once
    std::function<bool()> takeUserInitiatedSignOut;  // reads the flag and resets it
    std::function<void()> sessionExpired;            // a sign-out that nobody asked for
    // Another account signed in over the local data of the one before: asks the user whether that data may be
    // deleted. Without an answer (no hook, or false) the data stays and the new session is signed out.
    std::function<QCoro::Task<bool>()> confirmAccountSwitch;
};

struct BackgroundStartupOptions {
    QString deviceName;                       // empty: the machine's host name
    QString platform = QStringLiteral("linux");
};

// The network part of start-up, run once after tracking has started: the backend client, sync, analytics and
// notifications, the first sync and realtime of a signed-in user, the authentication listener, the security
// check, device registration and the push listener, and last the periodic sync with the background tick. The sync
// service comes from its own start-up, which also hooks instant sync and runs the tombstone clean-up. Services
// that this build does not have are skipped. It also keeps reacting to sign-in and sign-out for the rest of the
// process.
class BackgroundStartup final : public QObject {
    Q_OBJECT
public:
    BackgroundStartup(DatabaseWorker& store, const Clock& clock, BackendClient& client, QString deviceId,
                      SystemNotifier* notifier, ErrorReporter* reporter,
                      BackgroundServiceFactories factories, BackgroundStartupHooks hooks,
                      BackgroundStartupOptions options = {}, QObject* parent = nullptr);
    ~BackgroundStartup() override;

    QCoro::Task<> run();

    // Registers this device with the user's registry in the background; unforced, only when the last
    // registration is an hour or more old.
    void registerCurrentDevice(bool force = true);

    NotificationService& notifications() { return *m_notifications; }
    BackgroundTick& tick() { return *m_tick; }
    BackgroundSync* sync() const { return m_sync.get(); }
    PushListener* pushListener() const { return m_push.get(); }
    bool isPeriodicTickRunning() const;

private:
    bool signedIn() const;
    // Whose the local data is is settled, and the account's calls are not held.
    bool ownerSettled() const;
    void onAuthStateChanged(const AuthEvent& event);
    QCoro::Task<> handleAuthEvent(AuthEvent event);
    QCoro::Task<> signedInAs(AuthUser user);

    // How the local data went with an account that signed in over it.
    enum class Claim {
        Kept,     // theirs already, or nobody's before
        Adopted,  // the same person under a new user id: the data goes up to the new account
        Cleared,  // another account's data, deleted with the user's consent
        Declined, // another account's data, kept: the new session was signed out
    };
    // Settles whose the local data is before anything is exchanged with the backend for `user` (the account's
    // work is held meanwhile, see holdAccountWork): another account's data goes only with the user's consent. The
    // account that keeps the data is written with it.
    QCoro::Task<Claim> claimLocalData(AuthUser user, std::optional<QString> previousUserId);
    QCoro::Task<bool> askToDeleteOtherAccountsData();
    QCoro::Task<> keepDataAndSignOut(std::optional<QString> previousUserId);
    // While held the local data's owner is not settled: sync and analytics are held, the background tick,
    // device registration and the push of a new device's login do nothing, and the client sends no function
    // call, procedure or write. Released, the data belongs to the signed-in user (or to nobody signed in).
    void holdAccountWork(bool held);
    QCoro::Task<> signedOut();
    // The backend client ended the session by itself (its refresh was refused): the local data stays.
    void sessionExpired();
    QCoro::Task<> initialSyncOnLaunch();
    QCoro::Task<> startRealtime(QString okMessage, QString failMessage, bool authLog);
    QCoro::Task<> registerDevice(bool force);
    QCoro::Task<> syncDeviceAliasesToLocal(DeviceRegistry& registry);
    QCoro::Task<> startPushListener(QString userId);
    void checkSecurityActionsNow(); // a pending remote wipe or logout of this device is carried out; never fails
    QCoro::Task<> sendNewDeviceNotification(QString deviceName);
    QCoro::Task<bool> clearOldAccountsData(); // "Continue & Delete Data"; false when the data stays

    DatabaseWorker& m_store;
    const Clock& m_clock;
    BackendClient& m_client;
    QString m_deviceId;
    SystemNotifier* m_notifier;
    BackgroundServiceFactories m_factories;
    BackgroundStartupHooks m_hooks;
    BackgroundStartupOptions m_options;

    std::unique_ptr<NotificationService> m_notifications;
    std::unique_ptr<DeepSeekService> m_ai;
    std::unique_ptr<AiCategorizer> m_categorizer;
    std::unique_ptr<ActivityBlockGenerator> m_blocks;
    std::unique_ptr<BackgroundTick> m_tick;
    std::unique_ptr<PeriodicTickDriver> m_driver;

    std::unique_ptr<BackgroundSync> m_sync;
    std::unique_ptr<AnalyticsSink> m_analytics;
    std::unique_ptr<RemoteConfigSource> m_remoteConfig;
    std::unique_ptr<SecurityCheck> m_securityCheck;
    std::unique_ptr<PushListener> m_push;

    qint64 m_lastDeviceRegistration = 0;
    std::optional<QString> m_lastUserId;
    bool m_ownerSettled = true; // false while claimLocalData waits for the answer about another account's data
    bool m_signedOutKeepingData = false; // the same user signing in again resumes with the data
    bool m_keepingDataOnSignOut = false; // the sign-out under way is the user's choice to keep the data
};

} // namespace orvane
