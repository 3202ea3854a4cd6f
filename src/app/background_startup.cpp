#include "app/background_startup.h"

#include "analysis/activity_block_generator.h"
#include "analysis/ai_categorizer.h"
#include "analysis/ai_proxy_client.h"
#include "analysis/notification_service.h"
#include "app/background_tick.h"
#include "app/periodic_tick_driver.h"
#include "cloud/ai/ai_proxy_function.h"
#include "cloud/backend/asked_session.h"
#include "cloud/backend/backend_client.h"
#include "core/app_log_service.h"
#include "core/clock.h"
#include "core/clock_delay.h"
#include "core/error_text.h"
#include "core/spawn.h"
#include "store/bound_store.h"
#include "store/local_data_clearing.h"
#include "store/setting_keys.h"
#include "store/sqlite_service.h"

#include <QDebug>
#include <QJsonObject>
#include <QPointer>
#include <QSysInfo>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace orvane {

namespace {

constexpr qint64 kRegistrationIntervalMs = 3'600'000;


} // namespace

BackgroundStartup::BackgroundStartup(DatabaseWorker& store, const Clock& clock, BackendClient& client,
                                     QString deviceId, SystemNotifier* notifier,
                                     ErrorReporter* reporter, BackgroundServiceFactories factories,
                                     BackgroundStartupHooks hooks, BackgroundStartupOptions options, QObject* parent)
    : QObject(parent), m_store(store), m_clock(clock), m_client(client), m_deviceId(std::move(deviceId)),
      m_notifier(notifier), m_factories(std::move(factories)), m_hooks(std::move(hooks)), m_options(std::move(options)),
      m_notifications(std::make_unique<NotificationService>(store, clock, notifier)),
      m_ai(std::make_unique<DeepSeekService>(std::make_unique<AiProxyFunction>(client.functions(), reporter))),
      m_categorizer(std::make_unique<AiCategorizer>(store, *m_ai, clock)),
      m_blocks(std::make_unique<ActivityBlockGenerator>(store, clock,
                                                        [&client] { return client.currentUserId(); })),
      m_driver(std::make_unique<PeriodicTickDriver>(clock, [this] { return signedIn(); }))
{
    if (m_options.deviceName.isEmpty())
        m_options.deviceName = QSysInfo::machineHostName();
    m_tick = std::make_unique<BackgroundTick>(BackgroundTickDependencies{
        store, clock, client, *m_notifications, *m_categorizer, *m_blocks,
        [this] { return m_sync.get(); },
        [this] { return m_remoteConfig.get(); },
        [this] { return m_securityCheck.get(); },
        [this] { return m_analytics.get(); },
        [this] { registerCurrentDevice(false); },
        [this] {
            if (m_hooks.refreshProfile)
                m_hooks.refreshProfile();
        },
        [this] { return ownerSettled(); }});
}

BackgroundStartup::~BackgroundStartup() = default;

bool BackgroundStartup::signedIn() const
{
    return !m_client.currentUserId().isEmpty();
}

bool BackgroundStartup::ownerSettled() const
{
    // A sign-out that takes the data with it holds the account from before its clear, ahead of its signed-out event.
    return m_ownerSettled && (!signedIn() || !m_client.accountHold().isHolding());
}

bool BackgroundStartup::isPeriodicTickRunning() const
{
    return m_driver->isRunning();
}

QCoro::Task<> BackgroundStartup::run()
{
    QPointer self(this);
    // The backend client restores the session of the last run; a build without backend stays fully local.
    if (m_client.isConfigured()) {
        co_await m_client.initialize();
        co_await clockDelay(m_clock, 0ms); // let the event loop run once
        if (!self)
            co_return;
        if (m_hooks.refreshProfile)
            m_hooks.refreshProfile();
        if (m_hooks.backendReady)
            m_hooks.backendReady();
        // The stored session's refresh was refused as the client restored it: it ended before anyone listened,
        // and is told like one that ends while the app runs.
        if (!signedIn() && m_client.auth().expiredAtRestore())
            sessionExpired();
    }

    if (m_factories.sync)
        m_sync = m_factories.sync(); // none in a build without backend
    if (m_sync) {
        m_sync->setupInstantSync();
        // A wipe or logout asked for while the backend was away is carried out at its return, not at the next tick.
        m_sync->setOnBackendReturned([this] { checkSecurityActionsNow(); });
    }
    if (m_factories.remoteConfig)
        m_remoteConfig = m_factories.remoteConfig();
    if (m_factories.analytics && m_client.isConfigured()) {
        m_analytics = m_factories.analytics();
        co_await m_analytics->init();
        if (!self)
            co_return;
        m_analytics->trackAppOpen();
    }
    m_notifications->init();

    if (signedIn()) {
        // The session of the last run may be another account's than the local data's (the app ended while it
        // asked): that is settled before the first sync.
        AuthUser user = m_client.auth().currentSession()->user;
        std::optional<QString> noPreviousUser;
        co_await claimLocalData(std::move(user), std::move(noPreviousUser));
        if (!self)
            co_return;
    }

    // The authentication listener, before the first sync: a sign-out, or another account signing in, while it
    // runs is handled like any later one.
    if (signedIn())
        m_lastUserId = m_client.currentUserId();
    else if (const std::optional<AuthUser>& expired = m_client.auth().expiredAtRestore())
        m_lastUserId = expired->id; // the same user signing in again resumes
    else
        m_lastUserId.reset();
    if (!signedIn())
        m_client.accountHold().settle({}); // a session that comes now is held until its sign-in is handled
    connect(&m_client.auth(), &BackendAuth::authStateChanged, this, &BackgroundStartup::onAuthStateChanged);

    if (signedIn()) {
        co_await initialSyncOnLaunch();
        if (!self)
            co_return;
    }

    if (signedIn()) {
        if (m_factories.securityCheck) {
            m_securityCheck = m_factories.securityCheck();
            co_await m_securityCheck->checkAndExecute();
            if (!self)
                co_return;
        }
        registerCurrentDevice(true);
        co_await startPushListener(m_client.currentUserId());
        if (!self)
            co_return;
    }

    auto readInterval = [](SqliteService& store) { return store.settings().getInt(setting_keys::kSyncInterval, 300); };
    const int interval = co_await m_store.run(std::move(readInterval));
    if (!self)
        co_return;
    auto onTick = [this]() -> QCoro::Task<> { return m_tick->run(); };
    if (m_sync)
        m_sync->startPeriodicSync(interval, onTick);
    else
        m_driver->start(interval, onTick);
}

QCoro::Task<> BackgroundStartup::initialSyncOnLaunch()
{
    QPointer self(this);
    AppLogService::logSync(u"User already logged in, starting sync and Realtime"_s);
    co_await clockDelay(m_clock, 200ms, this);
    if (!self || !m_sync)
        co_return;
    try {
        const bool wentThrough = co_await m_sync->syncBidirectionalIncremental();
        if (!self)
            co_return;
        if (wentThrough)
            AppLogService::logSync(u"Initial sync completed on app launch"_s);
        auto deduplicate = [](SqliteService& store) { return store.aiReports().deduplicateReports(); };
        const int cleaned = co_await m_store.run(std::move(deduplicate));
        if (!self)
            co_return;
        if (cleaned > 0)
            AppLogService::add(u"清理重复报告"_s, u"AiReport"_s, {{u"cleaned"_s, cleaned}});
    } catch (const std::exception& e) {
        AppLogService::logSync(u"Initial sync failed on app launch"_s, std::nullopt, errorText(e));
    }
    co_await clockDelay(m_clock, 0ms); // let the event loop run once
    if (self)
        co_await startRealtime(u"Realtime started on app launch"_s, u"Failed to start realtime on app launch"_s, false);
}

QCoro::Task<> BackgroundStartup::startRealtime(QString okMessage, QString failMessage, bool authLog)
{
    if (!m_sync)
        co_return;
    try {
        co_await m_sync->startRealtimeSync();
        authLog ? AppLogService::logAuth(okMessage) : AppLogService::logSync(okMessage);
    } catch (const std::exception& e) {
        if (authLog)
            AppLogService::add(failMessage, u"auth"_s, {{u"error"_s, errorText(e)}});
        else
            AppLogService::logSync(failMessage, std::nullopt, errorText(e));
    }
}

void BackgroundStartup::onAuthStateChanged(const AuthEvent& event)
{
    spawn(handleAuthEvent(event), u"auth_listener"_s);
}

QCoro::Task<> BackgroundStartup::handleAuthEvent(AuthEvent event)
{
    const QString userId = event.userId();
    switch (event.kind) {
    case AuthEvent::Kind::SignedIn: {
        AuthUser user = event.session ? event.session->user : AuthUser{};
        co_await signedInAs(std::move(user));
        co_return;
    }
    case AuthEvent::Kind::SignedOut:
        co_await signedOut();
        co_return;
    default:
        m_lastUserId = userId.isEmpty() ? std::nullopt : std::optional(userId);
        co_return;
    }
}

QCoro::Task<> BackgroundStartup::signedInAs(AuthUser user)
{
    QPointer self(this);
    const QString userId = user.id;
    // The same user again after a sign-out that kept the data resumes like a sign-in; the same user without
    // such a sign-out is nothing new.
    const bool resumed = m_signedOutKeepingData && m_lastUserId == userId;
    m_signedOutKeepingData = false;
    if (m_lastUserId == userId && !resumed)
        co_return;
    const std::optional<QString> previousUserId = m_lastUserId;
    m_lastUserId = userId.isEmpty() ? std::nullopt : std::optional(userId);

    const Claim claim = co_await claimLocalData(user, previousUserId);
    if (!self || claim == Claim::Declined)
        co_return;

    if (m_hooks.refreshProfile)
        m_hooks.refreshProfile();
    // A user who signs in after start-up can be signed out or wiped from another device as well: the push
    // listener and the tick need the check now, not from the next start.
    if (!m_securityCheck && m_factories.securityCheck)
        m_securityCheck = m_factories.securityCheck();
    registerCurrentDevice(true);
    if (!userId.isEmpty())
        co_await startPushListener(userId);
    if (!self)
        co_return;

    if (claim != Claim::Cleared) {
        AppLogService::logAuth(resumed ? u"Signed in again after session expiry"_s : u"First login detected"_s, userId);
        try {
            if (m_sync) {
                if (co_await m_sync->syncBidirectionalIncremental())
                    AppLogService::logAuth(u"Initial sync completed"_s);
                co_await clockDelay(m_clock, 500ms);
            }
        } catch (const PastGenerationError&) {
            // refused: the data was cleared meanwhile (logged as such)
        } catch (const std::exception& e) {
            AppLogService::add(u"Initial sync failed"_s, u"auth"_s, {{u"error"_s, errorText(e)}});
        }
    }
    if (!self)
        co_return;
    co_await startRealtime(u"Realtime sync started"_s, u"Failed to start realtime sync"_s, true);
    // A wipe or logout asked for this device while the user was away is carried out now, as at start-up, not at
    // the next periodic tick minutes later.
    if (self && m_securityCheck)
        co_await m_securityCheck->checkAndExecute();
}

QCoro::Task<BackgroundStartup::Claim> BackgroundStartup::claimLocalData(AuthUser user,
                                                                        std::optional<QString> previousUserId)
{
    QPointer self(this);
    holdAccountWork(true);
    // The owner is read once a tick that read the data as it was has ended (held, it sends nothing more
    // meanwhile): its last answers are written before that data goes or passes to this user.
    co_await m_tick->idle();
    if (!self)
        co_return Claim::Declined;
    std::optional<LocalAccount> owner;
    bool known = true;
    try {
        auto read = [](SqliteService& store) { return store.account().getLocalAccount(); };
        owner = co_await m_store.run(std::move(read));
    } catch (const std::exception& e) {
        AppLogService::add(u"Reading the account of the local data failed"_s, u"auth"_s,
                           {{u"error"_s, errorText(e)}});
        known = false; // asked as for another account's data
    }
    if (!self)
        co_return Claim::Declined;
    const LocalAccount::Match match = !known ? LocalAccount::Match::Other
                                      : owner ? owner->match(user.id, user.email)
                                              : LocalAccount::Match::SameAccount;
    Claim claim = Claim::Kept;
    if (match == LocalAccount::Match::Other) {
        AppLogService::logAuth(u"Account switched detected"_s, user.id);
        const bool confirmed = co_await askToDeleteOtherAccountsData();
        if (!self)
            co_return Claim::Declined;
        // Data that could not be cleared stays the former account's.
        bool cleared = false;
        if (confirmed)
            cleared = co_await clearOldAccountsData();
        if (!self)
            co_return Claim::Declined;
        if (!cleared) {
            co_await keepDataAndSignOut(std::move(previousUserId));
            if (self)
                holdAccountWork(false);
            co_return Claim::Declined;
        }
        claim = Claim::Cleared;
    } else if (match == LocalAccount::Match::SamePerson) {
        AppLogService::logAuth(u"Same e-mail address under a new user id, local data kept"_s, user.id);
        claim = Claim::Adopted;
    }
    if (!self)
        co_return Claim::Declined;
    if (claim != Claim::Kept || !owner || owner->email != user.email) {
        try {
            auto write = [account = LocalAccount{user.id, user.email}](SqliteService& store) {
                store.account().setLocalAccount(account);
            };
            co_await m_store.run(std::move(write));
        } catch (const PastGenerationError&) {
            // refused: the data was cleared meanwhile and belongs to nobody (logged as such)
        } catch (const std::exception& e) {
            AppLogService::add(u"Recording the account of the local data failed"_s, u"auth"_s,
                               {{u"error"_s, errorText(e)}});
        }
        if (!self)
            co_return Claim::Declined;
    }
    holdAccountWork(false);
    co_return claim;
}

QCoro::Task<bool> BackgroundStartup::askToDeleteOtherAccountsData()
{
    // The local data may exist nowhere else (never uploaded, or the backend lost it): only the user may let it go.
    // Without an answer it stays.
    try {
        if (m_hooks.confirmAccountSwitch)
            co_return co_await m_hooks.confirmAccountSwitch();
    } catch (const std::exception& e) {
        AppLogService::add(u"Account switch question failed"_s, u"auth"_s, {{u"error"_s, errorText(e)}});
    }
    co_return false;
}

void BackgroundStartup::holdAccountWork(bool held)
{
    m_ownerSettled = !held;
    if (held)
        m_client.accountHold().hold();
    else
        m_client.accountHold().settle(m_client.currentUserId());
    if (m_sync)
        m_sync->setHeldForAccountSwitch(held);
    if (m_analytics)
        m_analytics->setHeld(held);
}

QCoro::Task<> BackgroundStartup::keepDataAndSignOut(std::optional<QString> previousUserId)
{
    QPointer self(this);
    AppLogService::logAuth(u"Account switch declined, local data kept"_s);
    // The former user of this run stays the last one, so that signing in as them again resumes.
    m_lastUserId = std::move(previousUserId);
    m_keepingDataOnSignOut = true;
    try {
        co_await m_client.auth().signOut();
    } catch (const std::exception& e) {
        AppLogService::add(u"Sign-out after a declined account switch failed"_s, u"auth"_s,
                           {{u"error"_s, errorText(e)}});
    }
    if (self)
        m_keepingDataOnSignOut = false; // taken by the sign-out's handling, or nobody listened yet
}

QCoro::Task<> BackgroundStartup::signedOut()
{
    QPointer self(this);
    const bool asked = m_hooks.takeUserInitiatedSignOut ? m_hooks.takeUserInitiatedSignOut() : false;
    const bool keepingData = std::exchange(m_keepingDataOnSignOut, false);
    // The user's own sign-out took the local data with it before it ended the session (ClearingSignOut): what
    // still works for that data is refused by its generation, and a sign-in from here on is a new one.
    const bool cleared = asked && !keepingData;
    if (cleared) {
        m_ownerSettled = false;
        m_client.accountHold().hold();
        m_lastUserId.reset();
    }
    // The listener leaves the member before its stop is awaited: a sign-in meanwhile starts a listener of its
    // own, which this sign-out must neither stop nor delete.
    if (std::unique_ptr<PushListener> push = std::move(m_push)) {
        try {
            co_await push->stop();
        } catch (const std::exception&) {
        }
        if (!self)
            co_return;
    }
    if (m_sync) {
        try {
            co_await m_sync->stopRealtimeSync();
            AppLogService::logAuth(u"Realtime sync stopped"_s);
        } catch (const std::exception& e) {
            AppLogService::add(u"Failed to stop realtime sync"_s, u"auth"_s, {{u"error"_s, errorText(e)}});
        }
        if (!self)
            co_return;
    }
    if (keepingData) {
        AppLogService::logAuth(u"User-initiated sign out, local data preserved"_s);
        m_signedOutKeepingData = true;
        co_return;
    }
    if (!asked) {
        sessionExpired();
        co_return; // the last user stays, so that the same user signing in again resumes
    }
    AppLogService::logAuth(u"User-initiated sign out"_s);
    if (!signedIn()) { // a sign-in meanwhile settles the owner itself
        m_ownerSettled = true;
        m_client.accountHold().settle({});
    }
}

void BackgroundStartup::sessionExpired()
{
    AppLogService::logAuth(u"SDK-triggered sign out (token refresh failure), local data preserved"_s);
    m_signedOutKeepingData = true;
    if (m_hooks.sessionExpired)
        m_hooks.sessionExpired();
}

QCoro::Task<bool> BackgroundStartup::clearOldAccountsData()
{
    try {
        co_await clearLocalData(m_store);
        AppLogService::logSystem(u"Old account data cleared, defaults reinitialized"_s);
        co_return true;
    } catch (const std::exception& e) {
        AppLogService::add(u"Failed to clear data"_s, u"auth"_s, {{u"error"_s, errorText(e)}});
    }
    co_return false;
}

void BackgroundStartup::registerCurrentDevice(bool force)
{
    if (!ownerSettled())
        return; // the device joins no account before the local data's owner is settled
    if (!force && m_clock.nowMs() - m_lastDeviceRegistration < kRegistrationIntervalMs)
        return;
    spawn(registerDevice(force), u"device_registration"_s);
}

QCoro::Task<> BackgroundStartup::registerDevice(bool force)
{
    if (!m_factories.deviceRegistry)
        co_return;
    QPointer self(this);
    // The registration is the session's it was started in: once another is in, what its answers would record (a
    // login, the new-device message) would land in that account, which registers itself.
    const AskedSession asked(m_client);
    const auto goesOn = [&self, &asked] { return self && asked.isSignedIn(); };
    try {
        const std::unique_ptr<DeviceRegistry> registry = m_factories.deviceRegistry();
        const QString name = m_options.deviceName;
        const bool known = co_await registry->isDeviceRegistered(m_deviceId);
        if (!goesOn())
            co_return;
        co_await registry->registerDevice(m_deviceId, name);
        if (!goesOn())
            co_return;
        m_lastDeviceRegistration = m_clock.nowMs();
        if (force && ownerSettled()) {
            co_await registry->recordLogin(m_deviceId, name, !known);
            if (!known && goesOn() && signedIn() && ownerSettled())
                co_await sendNewDeviceNotification(name);
        }
        if (goesOn())
            co_await syncDeviceAliasesToLocal(*registry);
    } catch (const std::exception& e) {
        qInfo().noquote() << u"Device registration failed: "_s + errorText(e);
    }
}

QCoro::Task<> BackgroundStartup::sendNewDeviceNotification(QString deviceName)
{
    try {
        const QJsonObject body{
            {u"user_id"_s, m_client.currentUserId()},
            {u"title"_s, u"New device login"_s},
            {u"body"_s, deviceName + u" ("_s + m_options.platform + u") logged into your account"_s},
            {u"type"_s, u"new_device_login"_s},
            {u"payload"_s, QJsonObject{{u"device_id"_s, m_deviceId}, {u"device_name"_s, deviceName},
                                       {u"platform"_s, m_options.platform}}}};
        co_await m_client.functions().invoke(u"send-push"_s, body);
    } catch (const std::exception& e) {
        qInfo().noquote() << u"New device notification failed: "_s + errorText(e);
    }
}

QCoro::Task<> BackgroundStartup::syncDeviceAliasesToLocal(DeviceRegistry& registry)
{
    QPointer self(this);
    // The list is read under the session of the moment: only the local data's own account may name its devices,
    // and only in the data it read them for.
    const QString reader = m_client.currentUserId();
    const BoundStore store(m_store, u"device aliases"_s);
    if (m_client.accountHold().isHolding())
        co_return;
    try {
        QList<RegisteredDevice> devices;
        try {
            devices = co_await registry.getDeviceList();
        } catch (const std::exception&) {
        }
        if (!self || m_client.currentUserId() != reader || m_client.accountHold().isHolding())
            co_return;
        QList<std::pair<QString, QString>> aliases;
        for (const RegisteredDevice& device : devices)
            if (!device.alias.isEmpty())
                aliases.append({u"device:"_s + device.deviceId, device.alias});
        if (aliases.isEmpty())
            co_return;
        auto write = [aliases](SqliteService& service) {
            for (const auto& [key, alias] : aliases)
                service.aliases().setShared(key, alias);
        };
        co_await store.run(std::move(write));
    } catch (const PastGenerationError&) {
        // refused: the data was cleared meanwhile (logged as such)
    } catch (const std::exception& e) {
        qInfo().noquote() << u"Sync device aliases to local failed: "_s + errorText(e);
    }
}

void BackgroundStartup::checkSecurityActionsNow()
{
    if (m_securityCheck)
        spawn(m_securityCheck->checkAndExecute(), u"security_check"_s);
}

QCoro::Task<> BackgroundStartup::startPushListener(QString userId)
{
    if (!m_factories.pushListener || (m_push && m_push->isStarted()))
        co_return;
    std::function<void()> onSecurityAction;
    if (m_securityCheck)
        onSecurityAction = [this] { checkSecurityActionsNow(); };
    m_push = m_factories.pushListener(*m_notifications, m_deviceId, std::move(onSecurityAction));
    co_await m_push->start(userId);
}

} // namespace orvane
