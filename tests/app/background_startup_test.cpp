#include "analysis/ai_categorizer.h"
#include "analysis/ai_proxy_client.h"
#include "analysis/analysis_backend_test.h"
#include "analysis/notification_service.h"
#include "app/app_context_hooks.h"
#include "app/background_startup.h"
#include "app/background_tick.h"
#include "app/sync_startup.h"
#include "app/remote_service_adapters.h"
#include "background_fakes.h"
#include "cloud/account/clearing_sign_out.h"
#include "cloud/ai/ai_proxy_function.h"
#include "cloud/analytics/analytics_service.h"
#include "cloud/sync/sync_service.h"
#include "cloud/sync/synced_table_catalogue.h"
#include "core/date_format.h"
#include "core/app_log_service.h"
#include "core/change_bus.h"
#include "core/records/tasks.h"
#include "core/spawn.h"
#include "store/commands/device_commands.h"
#include "store/sqlite_service.h"
#include "support/fake_system_notifier.h"
#include "support/signal_gate.h"
#include "support/standin/table_store.h"
#include "support/test_app_context.h"
#include "ui/notices/remote_config_controller.h"
#include "ui/pages/auth/consent_row.h"
#include "ui/pages/auth/login_page.h"
#include "ui/pages/auth/session_expired_bar.h"
#include "ui/pages/settings/account/account_section.h"
#include "ui/providers/user_profile_state.h"
#include "ui/shell/app_shell.h"
#include "ui/shell/shell_destinations.h"
#include "ui/root/orvane_app.h"
#include "ui/pages/settings/account/account_state.h"

#include <QCoroSignal>
#include <QLineEdit>
#include <QPushButton>
#include <QDeadlineTimer>
#include <QTest>
#include <QJsonDocument>
#include <QTimer>

#include <algorithm>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

using test::localTime;
using test::runTask;

class BackgroundStartupTest : public test::AnalysisBackendTest {
protected:
    void SetUp() override
    {
        AnalysisBackendTest::SetUp();
        store().setCurrentDeviceId(kDeviceId);
        server->registerFunction(u"send-push"_s, [this](const QString& userId, const QJsonValue& body) {
            pushes.append(body.toObject());
            return test::HandlerReply{userId.isEmpty() ? 401 : 200, QJsonObject{}};
        });
        // The fake clock moves on while a test waits, so that the start-up's short pauses pass.
        pump.setInterval(1);
        QObject::connect(&pump, &QTimer::timeout, [this] { clock().advance(50); });
        pump.start();
    }
    void TearDown() override
    {
        test::waitForSpawnedTasks(); // nothing still waits on the backend when it goes
        pump.stop();
        startup.reset();
        AnalysisBackendTest::TearDown();
    }
    // Signs in, then starts over with a client that restores the stored session, as a new process would.
    QString signedInBefore()
    {
        const QString id = signIn();
        client = std::make_unique<BackendClient>(BackendConfig::make(server->url(), server->publishableKey()), secrets,
                                                 backendClock, worker().dataGeneration());
        return id;
    }
    void start(bool withSync = true)
    {
        BackgroundServiceFactories factories;
        if (withSync)
            factories.sync = [this] {
                auto sync = std::make_unique<test::FakeSync>(calls, worker(), *server, [this] { return client->currentUserId(); });
                fakeSync = sync.get();
                return sync;
            };
        factories.analytics = [this] { return std::make_unique<test::FakeAnalytics>(calls); };
        factories.securityCheck = [this] { return std::make_unique<test::FakeSecurityCheck>(calls); };
        factories.deviceRegistry = [this] {
            return std::make_unique<test::FakeDeviceRegistry>(calls, devices, registryAnswers);
        };
        factories.pushListener = [this](NotificationService&, QString, std::function<void()> onSecurityAction) {
            calls << (onSecurityAction ? u"push.build:with-security"_s : u"push.build"_s);
            return std::make_unique<test::FakePushListener>(calls);
        };
        BackgroundStartupHooks hooks{[this] { calls << u"hook.backend_ready"_s; },
                                     [this] { calls << u"hook.refresh_profile"_s; },
                                     [this] { return std::exchange(userAskedSignOut, false); },
                                     [this] { calls << u"hook.session_expired"_s; },
                                     [this] { return answerAccountSwitch(); }};
        startup = std::make_unique<BackgroundStartup>(worker(), clock(), *client, kDeviceId, &desktop, nullptr,
                                                      factories, hooks, BackgroundStartupOptions{u"desk"_s});
        runTask(startup->run());
    }
    bool settle(const std::function<bool()>& condition)
    {
        const QDeadlineTimer deadline(5000);
        while (!condition() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
        return condition();
    }
    QCoro::Task<bool> answerAccountSwitch()
    {
        calls << u"hook.confirm_switch"_s;
        co_return switchConfirmed;
    }
    void addUsage() { store().usageEvents().insertEvents({test::appEvent(u"editor"_s, localTime(2026, 3, 10, 8, 0, 0), 600)}); }
    qint64 usageRows() { return count(u"usage_events"_s); }

    test::CallLog calls;
    QList<RegisteredDevice> devices;
    QList<QJsonObject> pushes;
    test::FakeSystemNotifier desktop;
    ChangeBus bus{clock()};
    test::FakeSync* fakeSync = nullptr;
    test::SignalGate* registryAnswers = nullptr; // holds whether the device is known, while set
    bool userAskedSignOut = false;
    bool switchConfirmed = false;
    QTimer pump;
    std::unique_ptr<BackgroundStartup> startup;
};

TEST_F(BackgroundStartupTest, SignedInStartRunsItsStagesInOrder)
{
    const QString userId = signedInBefore();
    devices.append({u"other-device"_s, u"Laptop"_s});
    start();

    EXPECT_EQ(calls, (QStringList{u"hook.refresh_profile"_s, u"hook.backend_ready"_s, u"sync.setup"_s,
                                  u"analytics.init"_s, u"analytics.app_open"_s, u"sync.hold"_s, u"analytics.hold"_s,
                                  u"sync.release"_s, u"analytics.release"_s, u"sync.full"_s, u"sync.realtime.start"_s, u"security.check"_s,
                                  u"devices.known:linux-test"_s, u"devices.register:desk"_s, u"devices.login:new"_s,
                                  u"push.build:with-security"_s, u"push.start:"_s + userId,
                                  u"sync.periodic:300"_s}));
    EXPECT_TRUE(startup->notifications().isInitialized());
    ASSERT_TRUE(settle([this] { return !pushes.isEmpty(); }));
    EXPECT_EQ(pushes[0].value(u"type"_s).toString(), u"new_device_login"_s);
    EXPECT_EQ(pushes[0].value(u"body"_s).toString(), u"desk (linux) logged into your account"_s);
    EXPECT_EQ(logLines(u"Initial sync completed on app launch"_s).size(), 1);

    // The periodic sync runs the tick it was handed.
    ASSERT_TRUE(fakeSync->tick);
    calls.clear();
    runTask(fakeSync->tick());
    EXPECT_TRUE(calls.contains(u"analytics.sync_completed:12"_s));
}

TEST_F(BackgroundStartupTest, SignedOutStartRunsNoAccountSteps)
{
    store().settings().setInt(u"setting_sync_interval"_s, 120);
    start();
    EXPECT_EQ(calls, (QStringList{u"hook.refresh_profile"_s, u"hook.backend_ready"_s, u"sync.setup"_s,
                                  u"analytics.init"_s, u"analytics.app_open"_s,
                                  u"sync.periodic:120"_s}));
}

TEST_F(BackgroundStartupTest, AUserWhoSignsInAfterStartGetsRemoteSignOutAndWipeChecks)
{
    start();
    server->createUser(u"bob@example.com"_s, u"correct horse"_s);
    calls.clear();
    runTask(client->auth().signInWithPassword(u"bob@example.com"_s, u"correct horse"_s));
    ASSERT_TRUE(settle([this] { return calls.contains(u"sync.realtime.start"_s); }));

    // A security push message reaches the check, and so does the periodic tick.
    EXPECT_TRUE(calls.contains(u"push.build:with-security"_s)) << calls.join(u", "_s).toStdString();
    ASSERT_TRUE(fakeSync->tick);
    calls.clear();
    runTask(fakeSync->tick());
    EXPECT_TRUE(calls.contains(u"security.check"_s)) << calls.join(u", "_s).toStdString();
}

TEST_F(BackgroundStartupTest, SameUserAfterAFailedRefreshResumesWithItsData)
{
    const QString userId = signedInBefore();
    start();
    addUsage();
    calls.clear();

    // The backend refuses the refresh token: the client signs itself out.
    server->failNext(u"/auth/v1/token"_s, 400, R"({"error":"invalid_grant","error_description":"Refresh Token Not Found"})");
    runTask(client->auth().refreshSession());
    ASSERT_TRUE(settle([this] { return calls.contains(u"hook.session_expired"_s); }));
    EXPECT_EQ(calls, (QStringList{u"push.stop"_s, u"sync.realtime.stop"_s, u"hook.session_expired"_s}));
    EXPECT_EQ(usageRows(), 1);

    calls.clear();
    runTask(client->auth().signInWithPassword(u"ann@example.com"_s, u"correct horse"_s));
    ASSERT_TRUE(settle([this] { return calls.contains(u"sync.realtime.start"_s); }));
    EXPECT_TRUE(calls.contains(u"sync.full"_s));
    EXPECT_TRUE(calls.contains(u"push.start:"_s + userId));
    EXPECT_TRUE(calls.contains(u"devices.login:known"_s)) << calls.join(u", "_s).toStdString();
    EXPECT_EQ(usageRows(), 1);

    // Signing in again as that user now is nothing new.
    calls.clear();
    runTask(client->auth().signInWithPassword(u"ann@example.com"_s, u"correct horse"_s));
    QCoreApplication::processEvents();
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(BackgroundStartupTest, UserSignOutClearsDataOnceAndTheNextSignInIsAFirstLogin)
{
    signedInBefore();
    start();
    addUsage();
    calls.clear();

    const ClearingSignOut signOut{*client, worker(), [this] { userAskedSignOut = true; }, {}};
    runTask(signOut.run());
    EXPECT_EQ(logLines(u"Local data cleared, defaults reinitialized"_s).size(), 1);
    EXPECT_EQ(usageRows(), 0);
    addUsage(); // tracked after the sign-out: the listener leaves it
    ASSERT_TRUE(settle([this] { return logLines(u"User-initiated sign out"_s).size() == 1; }));
    EXPECT_FALSE(calls.contains(u"hook.session_expired"_s));

    server->createUser(u"bob@example.com"_s, u"correct horse"_s);
    runTask(client->auth().signInWithPassword(u"bob@example.com"_s, u"correct horse"_s));
    ASSERT_TRUE(settle([this] { return calls.contains(u"sync.realtime.start"_s); }));
    EXPECT_EQ(logLines(u"First login detected"_s).size(), 1);
    EXPECT_TRUE(logLines(u"Account switched detected"_s).isEmpty());
    EXPECT_EQ(usageRows(), 1);
    EXPECT_EQ(logLines(u"Local data cleared, defaults reinitialized"_s).size(), 1);
}

// A registration started for one account whose answer comes once another account has signed in records no login
// and sends no new-device message for the account signed in by then: that one's own registration does.
TEST_F(BackgroundStartupTest, ARegistrationAnsweredUnderTheNextAccountRecordsNothingForIt)
{
    signedInBefore();
    test::SignalGate answers;
    registryAnswers = &answers;
    start();
    ASSERT_TRUE(calls.contains(u"devices.known:"_s + kDeviceId));
    const ClearingSignOut signOut{*client, worker(), [this] { userAskedSignOut = true; }, {}};
    runTask(signOut.run());
    ASSERT_TRUE(settle([this] { return logLines(u"User-initiated sign out"_s).size() == 1; }));
    calls.clear();
    server->createUser(u"bob@example.com"_s, u"correct horse"_s);
    runTask(client->auth().signInWithPassword(u"bob@example.com"_s, u"correct horse"_s));
    ASSERT_TRUE(settle([this] { return calls.contains(u"sync.realtime.start"_s); }));
    ASSERT_TRUE(calls.contains(u"devices.known:"_s + kDeviceId)); // the new account's own registration waits too

    answers.open();
    test::waitForSpawnedTasks();

    const qsizetype logins = std::count_if(calls.begin(), calls.end(),
                                           [](const QString& call) { return call.startsWith(u"devices.login:"_s); });
    EXPECT_EQ(logins, 1) << calls.join(u", "_s).toStdString();
    EXPECT_EQ(pushes.size(), 1);
}

TEST_F(BackgroundStartupTest, AnotherAccountClearsTheFormerDataOnlyOnceTheUserConfirms)
{
    signedInBefore();
    start();
    addUsage();
    calls.clear();
    switchConfirmed = true;
    server->createUser(u"bob@example.com"_s, u"correct horse"_s);
    runTask(client->auth().signInWithPassword(u"bob@example.com"_s, u"correct horse"_s));
    ASSERT_TRUE(settle([this] { return logLines(u"Old account data cleared, defaults reinitialized"_s).size() == 1; }));
    EXPECT_EQ(logLines(u"Account switched detected"_s).size(), 1);
    EXPECT_EQ(calls.count(u"hook.confirm_switch"_s), 1);
    EXPECT_EQ(usageRows(), 0);
    // Sync waits for the answer and for the clearing.
    ASSERT_TRUE(settle([this] { return calls.contains(u"sync.release"_s); }));
    EXPECT_LT(calls.indexOf(u"sync.hold"_s), calls.indexOf(u"hook.confirm_switch"_s));
    EXPECT_GT(calls.indexOf(u"sync.release"_s), calls.indexOf(u"hook.confirm_switch"_s));
}

TEST_F(BackgroundStartupTest, ADeclinedAccountSwitchKeepsTheDataAndSignsTheNewAccountOut)
{
    const QString ann = signedInBefore();
    start();
    addUsage();
    calls.clear();
    server->createUser(u"bob@example.com"_s, u"correct horse"_s);
    runTask(client->auth().signInWithPassword(u"bob@example.com"_s, u"correct horse"_s));
    ASSERT_TRUE(settle([this] { return client->currentUserId().isEmpty() && calls.contains(u"sync.realtime.stop"_s); }));
    EXPECT_EQ(calls.count(u"hook.confirm_switch"_s), 1);
    // The user's own choice: logged as such, and no message about an expired session.
    EXPECT_EQ(logLines(u"User-initiated sign out, local data preserved"_s).size(), 1);
    EXPECT_TRUE(logLines(u"SDK-triggered sign out"_s).isEmpty());
    EXPECT_FALSE(calls.contains(u"hook.session_expired"_s));
    EXPECT_EQ(usageRows(), 1);
    ASSERT_TRUE(settle([this] { return calls.contains(u"sync.release"_s); }));
    EXPECT_LT(calls.indexOf(u"sync.hold"_s), calls.indexOf(u"hook.confirm_switch"_s));
    EXPECT_GT(calls.indexOf(u"sync.release"_s), calls.indexOf(u"hook.confirm_switch"_s));
    EXPECT_TRUE(client->currentUserId().isEmpty());
    EXPECT_TRUE(logLines(u"Old account data cleared"_s).isEmpty());

    // The former account signing in again finds its data; the other one is asked about again.
    calls.clear();
    runTask(client->auth().signInWithPassword(u"ann@example.com"_s, u"correct horse"_s));
    ASSERT_TRUE(settle([this] { return calls.contains(u"sync.realtime.start"_s); }));
    EXPECT_EQ(logLines(u"Signed in again after session expiry"_s).size(), 1);
    EXPECT_FALSE(calls.contains(u"hook.confirm_switch"_s));
    EXPECT_EQ(usageRows(), 1);
    EXPECT_EQ(client->currentUserId(), ann);
}

TEST_F(BackgroundStartupTest, ASessionOfAnotherAccountAtStartIsAskedAboutBeforeTheFirstSync)
{
    // The app ended while it asked whether the data of the account before could go.
    store().account().setLocalAccount({u"someone-else"_s, u"zed@example.com"_s});
    signedInBefore();
    addUsage();
    start();
    EXPECT_EQ(calls.count(u"hook.confirm_switch"_s), 1);
    EXPECT_FALSE(calls.contains(u"sync.full"_s)) << calls.join(u", "_s).toStdString();
    EXPECT_TRUE(client->currentUserId().isEmpty());
    EXPECT_EQ(usageRows(), 1);
    EXPECT_EQ(store().account().getLocalAccount().value_or(LocalAccount{}).userId, u"someone-else"_s);
}

TEST_F(BackgroundStartupTest, UnforcedRegistrationWaitsAnHour)
{
    signedInBefore();
    start();
    calls.clear();
    startup->registerCurrentDevice(false);
    EXPECT_TRUE(calls.isEmpty());
    clock().advance(3'600'000);
    startup->registerCurrentDevice(false);
    ASSERT_TRUE(settle([this] { return calls.contains(u"devices.register:desk"_s); }));
    EXPECT_FALSE(calls.contains(u"devices.login:known"_s)); // no login record when unforced
    test::waitForSpawnedTasks(); // the login push of the registration ends before the backend goes
}

TEST_F(BackgroundStartupTest, WithoutSyncTheTickStillRunsForASignedInUser)
{
    signedInBefore();
    start(false);
    store().usageEvents().insertEvents({test::appEvent(u"editor"_s, clock().now().addSecs(-1200), 600)});
    clock().advance(300'000);
    ASSERT_TRUE(settle([this] { return calls.contains(u"analytics.sync_completed:12"_s); }));
    EXPECT_FALSE(store().activityBlocks().getBlocksForDate(clock().now().date().toString(Qt::ISODate)).isEmpty());
}

} // namespace
} // namespace orvane

namespace orvane {
namespace {

// The start-up with this build's real remote services against the stand-in.
class BackgroundStartupRemote : public test::AnalysisBackendTest {
protected:
    void SetUp() override
    {
        AnalysisBackendTest::SetUp();
        app = std::make_unique<test::TestAppContext>(clock(), worker(), dataPath(), kDeviceId);
        analytics = std::make_unique<AnalyticsService>(*client, clock(), kDeviceId);
        config = std::make_unique<RemoteConfigController>([this] { return client.get(); }, dataPath());
    }
    void TearDown() override
    {
        // A registration's device list or login push may still be on its way: it ends before the backend goes.
        test::waitForSpawnedTasks();
        startup.reset();
        app->context().setAnalytics(nullptr);
        config.reset();
        analytics.reset();
        app.reset();
        AnalysisBackendTest::TearDown();
    }

    std::unique_ptr<test::TestAppContext> app;
    std::unique_ptr<AnalyticsService> analytics;
    std::unique_ptr<RemoteConfigController> config;
    void start()
    {
        startup = std::make_unique<BackgroundStartup>(
            worker(), clock(), *client, kDeviceId, &desktop, nullptr,
            remoteServiceFactories(app->context(), *client, clock(), *analytics, *config),
            backgroundHooksFor(app->context()), BackgroundStartupOptions{u"desk"_s});
        QTimer pump; // the start-up's short pauses pass on the fake clock
        QObject::connect(&pump, &QTimer::timeout, [this] { clock().advance(50); });
        pump.start(1);
        runTask(startup->run());
    }

    std::unique_ptr<BackgroundStartup> startup;
    test::FakeSystemNotifier desktop;
};

TEST_F(BackgroundStartupRemote, PeriodicSyncRunsTheTick)
{
    signIn();
    SyncService sync(worker(), *client, clock());
    app->context().setSyncService(&sync);
    start();
    EXPECT_TRUE(sync.isPeriodicSyncRunning()); // the start-up handed it the tick
    store().usageEvents().insertEvents({test::appEvent(u"editor"_s, clock().now().addSecs(-1200), 600)});
    EXPECT_TRUE(store().activityBlocks().getBlocksForDate(formatDate(clock().now().date())).isEmpty());

    clock().advance(300'000); // one period of the periodic sync
    const QDeadlineTimer deadline(5000);
    while (store().activityBlocks().getBlocksForDate(formatDate(clock().now().date())).isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    EXPECT_EQ(store().activityBlocks().getBlocksForDate(formatDate(clock().now().date())).size(), 1);
    test::waitForSpawnedTasks(); // the rest of the tick ends while the sync service exists
    startup.reset();
    app->context().setSyncService(nullptr);
}

// Signed in, quit, and started again once the session has expired: the backend refuses its refresh while the client
// restores it. The window tells the user with the session-expired bar, the data stays, and the same user signing in
// again resumes with it.
TEST_F(BackgroundStartupRemote, ASessionRefusedAsTheAppStartsShowsTheSessionExpiredBar)
{
    const QString ann = signIn();
    analytics.reset();
    client = std::make_unique<BackendClient>(BackendConfig::make(server->url(), server->publishableKey()), secrets,
                                             backendClock, worker().dataGeneration());
    analytics = std::make_unique<AnalyticsService>(*client, clock(), kDeviceId);
    backendClock.advance(2 * 3'600'000); // the app starts again two hours later
    server->failNext(u"/auth/v1/token"_s, 400, R"({"error":"invalid_grant","error_description":"Refresh Token Not Found"})");
    store().settings().setBool(u"onboarding_completed"_s, true);
    OrvaneApp root(app->context(), OrvaneApp::Host{[] {}, [](int) {}});
    QTimer pump; // the window's own pauses (the notices step once the backend is ready) pass on the fake clock
    QObject::connect(&pump, &QTimer::timeout, [this] { clock().advance(50); });
    pump.start(1);
    root.onFirstFrame();
    settleStoreJobs();
    ASSERT_TRUE(root.sessionExpiredBar()->isHidden());

    start();
    EXPECT_EQ(logLines(u"Session refresh refused, signing out"_s).size(), 1);
    EXPECT_TRUE(client->currentUserId().isEmpty());
    EXPECT_FALSE(root.sessionExpiredBar()->isHidden());
    EXPECT_EQ(logLines(u"SDK-triggered sign out (token refresh failure), local data preserved"_s).size(), 1);

    runTask(client->auth().signInWithPassword(u"ann@example.com"_s, u"correct horse"_s));
    EXPECT_TRUE(QTest::qWaitFor([] { return logLines(u"Signed in again after session expiry"_s).size() == 1; }, 5000));
    EXPECT_TRUE(logLines(u"First login detected"_s).isEmpty());
    EXPECT_EQ(client->currentUserId(), ann);
    test::waitForSpawnedTasks();
    startup.reset();
}

// The session ends while the app runs (its refresh refused) and the user signs in again through Settings, "Login /
// Register": the session-expired bar goes as the session is back.
TEST_F(BackgroundStartupRemote, SigningInAgainThroughSettingsEndsTheSessionExpiredBar)
{
    signIn();
    UserProfileState profile(*client);
    app->context().setBackendClient(client.get());
    app->context().setUserProfile(&profile);
    store().settings().setBool(u"onboarding_completed"_s, true);
    OrvaneApp root(app->context(), OrvaneApp::Host{[] {}, [](int) {}});
    root.resize(1000, 700);
    root.show();
    QTimer pump; // the window's and the start-up's pauses pass on the fake clock
    QObject::connect(&pump, &QTimer::timeout, [this] { clock().advance(50); });
    pump.start(1);
    root.onFirstFrame();
    settleStoreJobs();
    start();

    server->failNext(u"/auth/v1/token"_s, 400, R"({"error":"invalid_grant","error_description":"Refresh Token Not Found"})");
    runTask(client->auth().refreshSession());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !root.sessionExpiredBar()->isHidden(); }, 5000));

    ASSERT_NE(root.shell(), nullptr);
    root.shell()->selectDestination(int(ShellPage::Settings));
    auto* account = root.findChild<AccountSection*>();
    ASSERT_NE(account, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return account->look() == AccountSection::Look::SignedOut; }, 5000));
    account->findChild<QPushButton*>(u"login"_s)->click();
    auto* login = root.findChild<LoginPage*>();
    ASSERT_NE(login, nullptr);
    login->emailField()->setText(u"ann@example.com"_s);
    login->passwordField()->setText(u"correct horse"_s);
    login->consent()->setChecked(true);
    login->signInButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !client->currentUserId().isEmpty(); }, 5000));
    EXPECT_TRUE(root.sessionExpiredBar()->isHidden());

    test::waitForSpawnedTasks();
    startup.reset();
    app->context().setUserProfile(nullptr);
    app->context().setBackendClient(nullptr);
}

// The first sync at launch is told as completed only when it went through; a failed one is told with its failure,
// and one that did not run (cloud sync off) is told as neither.
enum class FirstSync { WentThrough, Failed, Off };

class FirstSyncAtLaunch : public BackgroundStartupRemote, public ::testing::WithParamInterface<FirstSync> {};

TEST_P(FirstSyncAtLaunch, IsToldCompletedOnlyWhenItWentThrough)
{
    const FirstSync kind = GetParam();
    signIn();
    worker().wait([on = kind != FirstSync::Off](SqliteService& s) {
        s.settings().setBool(SyncService::kCloudSyncSetting, on);
    });
    if (kind == FirstSync::Failed) {
        server->failNext(u"/functions/v1/batch-sync"_s, 503, "{\"message\":\"unavailable\"}", 1000);
        server->failNext(u"/rest/v1/tasks"_s, 503, "{\"message\":\"unavailable\"}", 1000);
    }
    SyncService sync(worker(), *client, clock());
    app->context().setSyncService(&sync);
    start();

    EXPECT_EQ(logLines(u"Initial sync completed on app launch"_s).size(), kind == FirstSync::WentThrough ? 1 : 0);
    EXPECT_EQ(logLines(u"Initial sync failed on app launch"_s).size(), kind == FirstSync::Failed ? 1 : 0);
    test::waitForSpawnedTasks();
    startup.reset();
    app->context().setSyncService(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Remote, FirstSyncAtLaunch,
                         ::testing::Values(FirstSync::WentThrough, FirstSync::Failed, FirstSync::Off),
                         [](const auto& info) {
                             switch (info.param) {
                             case FirstSync::WentThrough: return "WentThrough";
                             case FirstSync::Failed: return "Failed";
                             case FirstSync::Off: return "Off";
                             }
                             return "";
                         });

// Sync start-up builds the service as soon as the session is known; its periodic timer is the background
// start-up's alone, armed once, last, with the tick.
TEST_F(BackgroundStartupRemote, ThePeriodicSyncIsArmedOnlyByTheBackgroundStartUp)
{
    const auto armings = [] { return logLines(u"定时同步已启动"_s).size(); };
    signIn();
    const qsizetype before = armings();
    auto sync = std::make_unique<SyncStartup>(app->context(), *client, clock(), nullptr);
    ASSERT_NE(sync->service(), nullptr);
    test::waitForSpawnedTasks();
    EXPECT_FALSE(sync->service()->isPeriodicSyncRunning()) << "armed before the background start-up handed the tick";

    start();
    EXPECT_TRUE(sync->service()->isPeriodicSyncRunning());
    EXPECT_EQ(armings() - before, 1);
    test::waitForSpawnedTasks();
    startup.reset();
    sync.reset();
}

// Local data and the accounts that sign in over it, with the real sync service, across restarts.
class AccountDataRemote : public BackgroundStartupRemote {
protected:
    void SetUp() override
    {
        BackgroundStartupRemote::SetUp();
        app->context().confirmAccountSwitch = [this] { return answerAccountSwitch(); };
        worker().wait([](SqliteService& s) { s.settings().setBool(SyncService::kCloudSyncSetting, true); });
        // The start-up's and sync's short pauses pass; a periodic sync comes about once a minute.
        QObject::connect(&pump, &QTimer::timeout, [this] { clock().advance(50); });
        pump.start(10);
    }
    void TearDown() override
    {
        stopApp();
        pump.stop();
        BackgroundStartupRemote::TearDown();
    }
    void launch()
    {
        sync = std::make_unique<SyncService>(worker(), *client, clock());
        sync->setupInstantSync();
        app->context().setSyncService(sync.get());
        start();
    }
    void stopApp()
    {
        test::waitForSpawnedTasks();
        startup.reset();
        if (sync)
            runTask(sync->stopRealtimeSync());
        app->context().setSyncService(nullptr);
        app->context().setAnalytics(nullptr);
        sync.reset();
    }
    // A new process: the client restores what the last one stored.
    void restart()
    {
        stopApp();
        analytics.reset();
        client = std::make_unique<BackendClient>(BackendConfig::make(server->url(), server->publishableKey()), secrets,
                                                 backendClock, worker().dataGeneration());
        runTask(client->initialize());
        analytics = std::make_unique<AnalyticsService>(*client, clock(), kDeviceId);
        launch();
    }
    // The backend refuses the session's refresh: the client signs itself out, the data stays.
    void expireSession()
    {
        server->failNext(u"/auth/v1/token"_s, 400, R"({"error":"invalid_grant","error_description":"Refresh Token Not Found"})");
        runTask(client->auth().refreshSession());
        ASSERT_TRUE(client->currentUserId().isEmpty());
    }
    void signInAs(const QString& email)
    {
        runTask(client->auth().signInWithPassword(email, u"correct horse"_s));
    }
    void addTask(const QString& title)
    {
        worker().wait([title](SqliteService& s) {
            Tasks task;
            task.title = title;
            s.tasks().insertTask(task);
        });
    }
    QStringList serverTitles(const QString& userId) const
    {
        QStringList titles;
        for (const QJsonObject& row : server->rows(u"tasks"_s))
            if (row.value(u"user_id"_s).toString() == userId)
                titles.append(row.value(u"title"_s).toString());
        titles.sort();
        return titles;
    }
    qsizetype serverRows(const QString& table, const QString& userId) const
    {
        const QList<QJsonObject> rows = server->rows(table);
        return std::count_if(rows.begin(), rows.end(), [&](const QJsonObject& row) {
            return row.value(u"user_id"_s).toString() == userId;
        });
    }
    static bool settle(const std::function<bool()>& condition)
    {
        const QDeadlineTimer deadline(30000);
        while (!condition() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
        return condition();
    }
    QCoro::Task<bool> answerAccountSwitch()
    {
        ++questions;
        rowsUploadedBeforeTheAnswer = server->rows(u"tasks"_s).size() - rowsOnTheServerBefore;
        if (answerLater)
            co_await qCoro(&answer, &test::SignalGate::opened);
        co_return deleteOnSwitch;
    }
    // The user whose session made a request: the subject of its bearer token.
    static QString sessionUser(const test::StandinRequest& request)
    {
        const QList<QByteArray> parts = request.header("authorization").mid(7).split('.');
        if (parts.size() != 3)
            return {};
        const QByteArray claims =
            QByteArray::fromBase64(parts[1], QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
        return QJsonDocument::fromJson(claims).object().value(u"sub"_s).toString();
    }
    // The calls that reached the stand-in under the user's session and could carry local data or write to the
    // account: hosted functions, remote procedures, table writes and uploads.
    QStringList callsUnder(const QString& userId) const
    {
        QStringList calls;
        for (const test::StandinRequest& request : server->requests()) {
            const bool call = request.path.startsWith(u"/functions/v1/"_s)
                              || ((request.path.startsWith(u"/rest/v1/"_s) || request.path.startsWith(u"/storage/v1/"_s))
                                  && request.method != u"GET"_s);
            if (call && sessionUser(request) == userId)
                calls.append(request.method + u' ' + request.path);
        }
        return calls;
    }
    // Lets the app's timers run over `minutes` of fake time, a minute at a time, with nothing else moving the
    // clock: what a minute's timers start ends before the next minute. False when it did not.
    [[nodiscard]] bool passMinutes(int minutes)
    {
        pump.stop();
        bool ended = true;
        for (int minute = 0; minute < minutes && ended; ++minute) {
            const int running = runningSpawnedTasks();
            clock().advance(60'000);
            ended = settle([&] { return runningSpawnedTasks() <= running && worker().pendingJobs() == 0; });
        }
        pump.start();
        return ended;
    }
    // Timer firings so far: the periodic sync's (each runs the background tick for a signed-in user, and the
    // tick registers the device hourly) and the analytics flush's.
    int periodicSyncs()
    {
        return clock().firings(std::chrono::seconds(SyncService::kDefaultIntervalSeconds));
    }
    int analyticsFlushes()
    {
        return clock().firings(std::chrono::milliseconds(AnalyticsService::kFlushPeriodMs));
    }

    QTimer pump;
    bool answerLater = false; // the question stays open until the test opens `answer`
    test::SignalGate answer;
    std::unique_ptr<SyncService> sync;
    int questions = 0;
    qsizetype rowsOnTheServerBefore = 0;
    qsizetype rowsUploadedBeforeTheAnswer = 0;
    bool deleteOnSwitch = false;
};

TEST_F(AccountDataRemote, AfterARestartSignedOutAnotherAccountGetsNoRowOfTheFormerOneWithoutAsking)
{
    const QString ann = signIn();
    addTask(u"Ann 1"_s);
    launch();
    ASSERT_TRUE(settle([&] { return serverTitles(ann) == QStringList{u"Ann 1"_s}; }));
    expireSession();
    addTask(u"Ann 2"_s);
    addTask(u"Ann 3"_s);
    worker().wait([this](SqliteService& s) {
        s.usageEvents().insertEvents({test::appEvent(u"editor"_s, clock().now().addSecs(-1200), 600)});
    });
    restart();
    ASSERT_TRUE(client->currentUserId().isEmpty());

    const QString bob = server->createUser(u"bob@example.com"_s, u"correct horse"_s);
    rowsOnTheServerBefore = server->rows(u"tasks"_s).size();
    signInAs(u"bob@example.com"_s);
    ASSERT_TRUE(settle([&] { return questions == 1 && client->currentUserId().isEmpty(); }));
    test::waitForSpawnedTasks();
    EXPECT_EQ(rowsUploadedBeforeTheAnswer, 0);
    EXPECT_EQ(serverRows(u"tasks"_s, bob), 0);
    EXPECT_EQ(serverRows(u"usage_events"_s, bob), 0);
    EXPECT_EQ(count(u"tasks"_s), 3) << "the kept data stays";

    // Ann signing in again gets what she made while signed out, without a question.
    signInAs(u"ann@example.com"_s);
    ASSERT_TRUE(settle([&] { return serverTitles(ann).size() == 3; }));
    EXPECT_EQ(questions, 1);
}

// While the question about the former account's data is open, and after the user keeps the data and signs out,
// nothing has run for the new account: no function was called under its session and none of its tables holds a
// row, whatever the periodic sync, the background tick, device registration and analytics would have done.
TEST_F(AccountDataRemote, NothingRunsForAnotherAccountWhileItsQuestionIsOpenNorAfterTheDataIsKept)
{
    const QString ann = signIn();
    addTask(u"Ann 1"_s);
    launch();
    ASSERT_TRUE(settle([&] { return serverTitles(ann) == QStringList{u"Ann 1"_s}; }));
    expireSession();
    worker().wait([this](SqliteService& s) { // uncategorised applications for the AI, blocks for the reports
        s.usageEvents().insertEvents({test::appEvent(u"editor"_s, clock().now().addSecs(-3600), 1800),
                                      test::appEvent(u"browser"_s, clock().now().addSecs(-1200), 900)});
    });

    const QString bob = server->createUser(u"bob@example.com"_s, u"correct horse"_s);
    answerLater = true;
    signInAs(u"bob@example.com"_s);
    ASSERT_TRUE(settle([&] { return questions == 1; }));
    int syncs = periodicSyncs();
    int flushes = analyticsFlushes();
    ASSERT_TRUE(passMinutes(120));
    EXPECT_GE(periodicSyncs() - syncs, 120 / 6) << "a periodic sync with its tick about every five minutes";
    EXPECT_GE(analyticsFlushes() - flushes, 2 * 120) << "an analytics flush every half minute";
    answer.open(); // "Keep Data & Sign Out"
    ASSERT_TRUE(settle([&] { return client->currentUserId().isEmpty(); }));
    syncs = periodicSyncs();
    flushes = analyticsFlushes();
    ASSERT_TRUE(passMinutes(10));
    EXPECT_GE(periodicSyncs() - syncs, 1);
    EXPECT_GE(analyticsFlushes() - flushes, 2 * 10);
    test::waitForSpawnedTasks();

    for (const QString& table : server->tables().tableNames())
        EXPECT_EQ(serverRows(table, bob), 0) << table.toStdString();
    const QStringList underBob = callsUnder(bob);
    EXPECT_TRUE(underBob.isEmpty()) << underBob.join(u", "_s).toStdString();
    EXPECT_EQ(count(u"usage_events"_s), 2) << "the kept data stays";
}

// A remote wipe or logout of this device that the user asked for from another device while signed out here
// ("Logout & Clear Data") is carried out as the user signs in again, not at the next periodic check minutes later.
class PendingActionAtSignIn : public AccountDataRemote, public ::testing::WithParamInterface<const char*> {};

TEST_P(PendingActionAtSignIn, IsCarriedOutAtTheSignIn)
{
    const QString ann = signIn();
    addTask(u"Ann 1"_s);
    launch();
    ASSERT_TRUE(settle([&] { return serverTitles(ann) == QStringList{u"Ann 1"_s}; }));
    AppContext& context = app->context();
    const ClearingSignOut signOut{*client, worker(), [&context] { context.setUserInitiatedSignOut(true); }, {}};
    runTask(signOut.run());
    ASSERT_TRUE(settle([&] { return client->currentUserId().isEmpty() && count(u"tasks"_s, u"title = 'Ann 1'"_s) == 0; }));
    server->insertRow(u"device_security_actions"_s,
                      {{"user_id", ann}, {"target_device_id", kDeviceId}, {"action_type", GetParam()},
                       {"status", "pending"}, {"requested_at", clock().nowMs()}});
    const auto pending = [&] { return server->rows(u"device_security_actions"_s).first()[u"status"_s] == u"pending"_s; };
    const int syncs = periodicSyncs();

    signInAs(u"ann@example.com"_s);
    ASSERT_TRUE(settle([&] { return !pending() && client->currentUserId().isEmpty(); }));
    EXPECT_EQ(periodicSyncs(), syncs) << "carried out by a periodic check";
    test::waitForSpawnedTasks();
    EXPECT_EQ(count(u"tasks"_s, u"title = 'Ann 1'"_s), 0) << "the local data went with it";
}

INSTANTIATE_TEST_SUITE_P(Actions, PendingActionAtSignIn, ::testing::Values("wipe", "logout"));

// A logout of this device left pending beside a newer wipe: only the wipe is carried out, and the logout is settled
// with it, so that it never ends a later session here. When closing them is lost on the network, both stay pending
// and a later check carries the wipe out and settles both; once closed, nothing runs again.
class SupersededPendingAction : public AccountDataRemote, public ::testing::WithParamInterface<int> {
protected:
    QStringList serverActions() const
    {
        QStringList actions;
        for (const QJsonObject& row : server->rows(u"device_security_actions"_s))
            actions.append(row[u"action_type"_s].toString() + u' ' + row[u"status"_s].toString());
        return actions;
    }
    qsizetype closings() const
    {
        const QList<test::StandinRequest> requests = server->requests();
        return std::count_if(requests.begin(), requests.end(), [](const test::StandinRequest& request) {
            return request.method == u"PATCH"_s && request.path.startsWith(u"/rest/v1/device_security_actions"_s);
        });
    }
};

TEST_P(SupersededPendingAction, IsSettledWithTheNewestAndLeavesTheNextSignInAlone)
{
    const int lostClosings = GetParam();
    const QString ann = signIn();
    addTask(u"Ann 1"_s);
    launch();
    ASSERT_TRUE(settle([&] { return serverTitles(ann) == QStringList{u"Ann 1"_s}; }));
    for (const auto& [type, age] : {std::pair{"logout", 60'000}, std::pair{"wipe", 0}})
        server->insertRow(u"device_security_actions"_s,
                          {{"user_id", ann}, {"target_device_id", kDeviceId}, {"action_type", type},
                           {"status", "pending"}, {"requested_at", clock().nowMs() - age}});
    server->failNext(u"PATCH /rest/v1/device_security_actions"_s, 0, {}, lostClosings);

    restart(); // its security check
    ASSERT_TRUE(passMinutes(6)); // and the later ones
    ASSERT_TRUE(client->currentUserId().isEmpty());
    EXPECT_EQ(serverActions(), (QStringList{u"logout executed"_s, u"wipe executed"_s}));
    EXPECT_EQ(count(u"tasks"_s, u"title = 'Ann 1'"_s), 0) << "wiped";

    signInAs(u"ann@example.com"_s);
    addTask(u"Ann 2"_s);
    test::waitForSpawnedTasks(); // the sign-in's security check
    ASSERT_TRUE(passMinutes(6)); // and a periodic one
    EXPECT_FALSE(client->currentUserId().isEmpty()) << "signed out again after the sign-in";
    EXPECT_EQ(count(u"tasks"_s, u"title = 'Ann 2'"_s), 1) << "cleared again after the sign-in";
    EXPECT_EQ(closings(), lostClosings + 1) << "an action carried out after the wipe";
    EXPECT_EQ(questions, 0);
}

INSTANTIATE_TEST_SUITE_P(LostClosings, SupersededPendingAction, ::testing::Values(0, 1));

// The user signs out, and in as another account, while the first sync after launch is under way: the new account
// is asked about the former one's data as at any other time, instead of staying held with no question.
TEST_F(AccountDataRemote, AnotherAccountSigningInDuringTheFirstSyncAfterLaunchIsAsked)
{
    signIn();
    addTask(u"Ann 1"_s);
    const QString bob = server->createUser(u"bob@example.com"_s, u"correct horse"_s);
    server->setDelay(u"/functions/v1/batch-sync"_s, 400);
    auto switchAccount = [](BackendClient& backend) -> QCoro::Task<> {
        co_await backend.auth().signOut();
        co_await backend.auth().signInWithPassword(u"bob@example.com"_s, u"correct horse"_s);
    };
    bool switched = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!switched && requestsTo(u"/functions/v1/batch-sync"_s) > 0) {
            switched = true;
            spawn(switchAccount(*client), u"switch_account"_s);
        }
    });
    watch.start(5);
    launch();
    ASSERT_TRUE(switched) << "the first sync after launch ran";
    ASSERT_TRUE(settle([&] { return questions == 1; }));
    EXPECT_TRUE(settle([&] { return client->currentUserId().isEmpty(); })) << "Keep Data & Sign Out";
    test::waitForSpawnedTasks();
    EXPECT_TRUE(callsUnder(bob).isEmpty()) << callsUnder(bob).join(u", "_s).toStdString();
}

// A background tick under way for the former account when another signs in over its data.
class TickUnderWay : public AccountDataRemote {
protected:
    // Signs Ann in with forty-five uncategorised applications used today (three batches for the AI, blocks for
    // the enrichment) and starts a tick whose call to `inFlight` answers late.
    void startTickFor(const QString& inFlight, int answerAfterMs = 600)
    {
        signIn();
        launch();
        worker().wait([this](SqliteService& s) {
            QList<UsageEvent> events;
            for (int i = 0; i < 45; ++i)
                events.append(test::appEvent(u"tool%1"_s.arg(i, 2, 10, QChar(u'0')),
                                             clock().now().addSecs(-3600 + i * 60), 50));
            s.usageEvents().insertEvents(events);
        });
        bob = server->createUser(u"bob@example.com"_s, u"correct horse"_s);
        server->setDelay(inFlight, answerAfterMs);
        auto runTick = [](BackgroundTick& tick, bool& ended) -> QCoro::Task<> {
            co_await tick.run();
            ended = true;
        };
        spawn(runTick(startup->tick(), tickEnded), u"test_tick"_s);
        ASSERT_TRUE(settle([&] { return requestsTo(inFlight) == 1; }));
    }
    void signInBob() { spawn(client->auth().signInWithPassword(u"bob@example.com"_s, u"correct horse"_s), u"sign_in"_s); }
    QStringList aiCallsUnder(const QString& userId) const
    {
        return callsUnder(userId).filter(u"/functions/v1/ai-proxy"_s);
    }

    QString bob;
    bool tickEnded = false;
};

// From the sign-in on, nothing more of the tick leaves under the new session, whether the sign-in lands between
// two batches of the categorisation or while the cloud enrichment waits (the report, goal and notification steps
// follow), and whether the new session is announced at once or only after the keyring has stored it.
struct TickInterruption {
    const char* name;
    const char* inFlight; // the call the sign-in lands during
    bool slowKeyring;
    friend void PrintTo(const TickInterruption& c, std::ostream* os) { *os << c.name; }
};

class TickInterruptedBySignIn : public TickUnderWay, public ::testing::WithParamInterface<TickInterruption> {};

TEST_P(TickInterruptedBySignIn, NothingMoreOfTheTickLeavesUnderTheNewSession)
{
    const QString inFlight = QString::fromLatin1(GetParam().inFlight);
    answerLater = true;
    startTickFor(inFlight);
    test::SignalGate keyring;
    if (GetParam().slowKeyring)
        secrets.writeGate = &keyring;
    signInBob();
    ASSERT_TRUE(settle([&] { return client->currentUserId() == bob; }));
    ASSERT_TRUE(settle([&] { return tickEnded; }));
    keyring.open();
    ASSERT_TRUE(settle([&] { return questions == 1; }));
    answer.open(); // "Keep Data & Sign Out"
    ASSERT_TRUE(settle([&] { return client->currentUserId().isEmpty(); }));
    test::waitForSpawnedTasks();

    const QStringList underBob = callsUnder(bob);
    EXPECT_TRUE(underBob.isEmpty()) << underBob.join(u", "_s).toStdString();
    EXPECT_EQ(requestsTo(u"/functions/v1/ai-proxy"_s), inFlight.endsWith(u"ai-proxy"_s) ? 1 : 3);
    EXPECT_EQ(requestsTo(u"/functions/v1/generate-reports"_s), 0);
}

INSTANTIATE_TEST_SUITE_P(
    SignIn, TickInterruptedBySignIn,
    ::testing::Values(TickInterruption{"BetweenCategorisationBatches", "/functions/v1/ai-proxy", false},
                      TickInterruption{"BetweenBatchesWithASlowKeyring", "/functions/v1/ai-proxy", true},
                      TickInterruption{"BeforeTheReportWithASlowKeyring", "/functions/v1/ai-enrich", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The user lets the former data go before the batch in flight has answered: the tick ends first, so that neither
// that answer nor a later batch of the former account's applications reaches the new account; then the new
// account's own work starts.
TEST_F(TickUnderWay, DeletingTheFormerDataWaitsForTheTickThatReadIt)
{
    deleteOnSwitch = true;
    startTickFor(u"/functions/v1/ai-proxy"_s);
    signInBob();
    ASSERT_TRUE(settle([&] { return questions == 1; }));
    ASSERT_TRUE(settle([&] { return store().account().getLocalAccount().value_or(LocalAccount{}).userId == bob; }));
    EXPECT_TRUE(tickEnded);
    test::waitForSpawnedTasks();

    EXPECT_TRUE(aiCallsUnder(bob).isEmpty()) << aiCallsUnder(bob).join(u", "_s).toStdString();
    EXPECT_EQ(count(u"usage_events"_s), 0);
    const auto mappings = store().usageTypes().getAppCategoryMappings();
    EXPECT_FALSE(std::any_of(mappings.keyBegin(), mappings.keyEnd(),
                             [](const QString& key) { return key.contains(u"tool"_s); }));
    EXPECT_TRUE(settle([&] { return !callsUnder(bob).filter(u"/rest/v1/user_devices"_s).isEmpty(); }))
        << "the new account's device registration goes once the owner is settled";
}

// The user signs out clearing the data, as "Logout & Clear Data" does (the data goes first, then the session), while
// a batch of the categorisation is in flight, and another account signs in at once: no further batch leaves, with
// no session or under the new one, the late answer does not stay in the cleared store, and the new account takes
// the empty store without a question.
TEST_F(TickUnderWay, ASignOutThatClearsTheDataEndsTheTickThatReadItBeforeAnotherAccountTakesTheStore)
{
    startTickFor(u"/functions/v1/ai-proxy"_s);
    worker().wait([](SqliteService& s) { commands::ClearAllData{}(s); });
    app->context().setUserInitiatedSignOut(true);
    runTask(client->auth().signOut());
    signInBob();
    ASSERT_TRUE(settle([&] { return store().account().getLocalAccount().value_or(LocalAccount{}).userId == bob; }));
    EXPECT_TRUE(tickEnded);
    test::waitForSpawnedTasks();

    EXPECT_EQ(requestsTo(u"/functions/v1/ai-proxy"_s), 1) << "only the batch sent under Ann's own session";
    EXPECT_EQ(questions, 0);
    const auto mappings = store().usageTypes().getAppCategoryMappings();
    EXPECT_FALSE(std::any_of(mappings.keyBegin(), mappings.keyEnd(),
                             [](const QString& key) { return key.contains(u"tool"_s); }));
    worker().wait([](SqliteService& s) { s.settings().setBool(SyncService::kCloudSyncSetting, true); }); // cleared too
    runTask(sync->syncBidirectionalIncremental()); // a whole sync under Bob
    const QList<QJsonObject> types = server->rows(u"app_usage_types"_s);
    EXPECT_FALSE(std::any_of(types.begin(), types.end(), [](const QJsonObject& row) {
        return row.value(u"key"_s).toString().contains(u"tool"_s);
    }));
}

// "Logout & Clear Data" while the tick waits for its daily report: the data goes once, at the press. The window
// kept in use after it is stored from the press on, also once the report has answered, the tick has ended and
// the sign-out has been handled.
TEST_F(TickUnderWay, ALogoutWhileTheReportIsOutKeepsTheUseThatFollowsIt)
{
    server->holdAnswers(u"/functions/v1/generate-reports"_s);
    startTickFor(u"/functions/v1/generate-reports"_s);
    app->foreground.show(u"Editor"_s, u"notes.txt - Editor"_s, u"/usr/bin/editor"_s);
    app->engine().start();
    AccountState account(AccountContext{worker(), clock(), [this] { return client.get(); },
                                        [this] { return sync.get(); }, {},
                                        [this] { app->context().setUserInitiatedSignOut(true); }});
    runTask(account.logout());
    const qint64 pressedAtMs = clock().nowMs();
    // The report answers only once the app's clock has run well past the press, however slowly the machine runs.
    ASSERT_TRUE(settle([&] { return clock().nowMs() - pressedAtMs > 15'000; }));
    server->releaseHeldAnswers();
    ASSERT_TRUE(settle([&] { return tickEnded; }));
    ASSERT_TRUE(settle([&] { return !logLines(u"User-initiated sign out"_s).isEmpty(); }));
    test::waitForSpawnedTasks();
    app->engine().stop();
    const qint64 stoppedAtMs = clock().nowMs();

    EXPECT_EQ(logLines(u"Local data cleared, defaults reinitialized"_s).size(), 1);
    ASSERT_GT(count(u"usage_events"_s, u"key = 'editor'"_s), 0);
    EXPECT_LE(value(u"SELECT MIN(start_time) FROM usage_events WHERE key = 'editor'"_s).toLongLong(), pressedAtMs + 3000)
        << "the use after the press is stored from the press on";
    EXPECT_GE(value(u"SELECT MAX(end_time) FROM usage_events WHERE key = 'editor'"_s).toLongLong(), stoppedAtMs - 3000);
}

// Home's "Categorize" runs a categoriser of its own, which no sign-out waits for. Its data is cleared while a batch
// of it is out, by "Logout & Clear Data" or by "Continue & Delete Data" for the next account: the late answer stays
// out of the store that follows, no further batch of the former applications leaves, and the next account's cloud
// gets none of their categories.
struct ClearUnderACategoriser {
    const char* name;
    bool continueAndDelete; // else "Logout & Clear Data"
    friend void PrintTo(const ClearUnderACategoriser& c, std::ostream* os) { *os << c.name; }
};

class CategoriserOfHome : public TickUnderWay, public ::testing::WithParamInterface<ClearUnderACategoriser> {};

TEST_P(CategoriserOfHome, ItsLateAnswerAndRemainingBatchesStayOutOfTheNextAccountsData)
{
    const QString ann = signIn();
    launch();
    worker().wait([this](SqliteService& s) {
        QList<UsageEvent> events;
        for (int i = 0; i < 45; ++i)
            events.append(test::appEvent(u"tool%1"_s.arg(i, 2, 10, QChar(u'0')), clock().now().addSecs(-3600 + i * 60), 50));
        s.usageEvents().insertEvents(events);
    });
    bob = server->createUser(u"bob@example.com"_s, u"correct horse"_s);
    server->setDelay(u"/functions/v1/ai-proxy"_s, 1500);
    DeepSeekService ai(std::make_unique<AiProxyFunction>(client->functions(), nullptr));
    AiCategorizer home(worker(), ai, clock());
    spawn(home.run(), u"home_categorize"_s);
    ASSERT_TRUE(settle([&] { return requestsTo(u"/functions/v1/ai-proxy"_s) == 1; }));

    if (GetParam().continueAndDelete) {
        expireSession();
        deleteOnSwitch = true;
        signInBob();
        ASSERT_TRUE(settle([&] { return questions == 1; }));
    } else {
        worker().wait([](SqliteService& s) { commands::ClearAllData{}(s); });
        app->context().setUserInitiatedSignOut(true);
        runTask(client->auth().signOut());
        signInBob();
    }
    ASSERT_TRUE(settle([&] { return store().account().getLocalAccount().value_or(LocalAccount{}).userId == bob; }));
    ASSERT_TRUE(settle([&] { return !home.isRunning(); }));

    EXPECT_EQ(requestsTo(u"/functions/v1/ai-proxy"_s), 1) << "only the batch sent under Ann's own session";
    EXPECT_TRUE(aiCallsUnder(bob).isEmpty()) << aiCallsUnder(bob).join(u", "_s).toStdString();
    const auto mappings = store().usageTypes().getAppCategoryMappings();
    EXPECT_FALSE(std::any_of(mappings.keyBegin(), mappings.keyEnd(),
                             [](const QString& key) { return key.contains(u"tool"_s); }));
    worker().wait([](SqliteService& s) { s.settings().setBool(SyncService::kCloudSyncSetting, true); }); // cleared too
    runTask(sync->syncBidirectionalIncremental()); // a whole sync under Bob
    test::waitForSpawnedTasks();
    EXPECT_EQ(serverRows(u"app_usage_types"_s, bob), 0);
    EXPECT_FALSE(logLines(u"Refused work of cleared local data"_s).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Clears, CategoriserOfHome,
    ::testing::Values(ClearUnderACategoriser{"LogoutAndClearData", false},
                      ClearUnderACategoriser{"ContinueAndDeleteData", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Another account's session is in use from its adoption on, but its sign-in is announced only once the keyring
// has stored it. A download of the sync started in that gap reads none of the synced tables under the new session
// and brings none of its rows into the former account's data; once the new account owns the data, downloads run.
TEST_F(AccountDataRemote, ADownloadBeforeTheNewAccountOwnsTheDataBringsNoneOfItsRows)
{
    const QString ann = signIn();
    addTask(u"Ann 1"_s);
    launch();
    ASSERT_TRUE(settle([&] { return serverTitles(ann) == QStringList{u"Ann 1"_s}; }));
    ASSERT_TRUE(settle([&] { return !sync->isSyncInProgress(); }));
    const QString bob = server->createUser(u"bob@example.com"_s, u"correct horse"_s);
    server->insertRow(u"tasks"_s,
                      {{u"id"_s, u"t-bob1"_s}, {u"user_id"_s, bob}, {u"title"_s, u"Bob 1"_s}, {u"created_at"_s, 1}});
    auto localTask = [this](const QString& id) { return !store().tasks().getTasksByIds({id}).isEmpty(); };
    auto syncedReadsUnder = [this](const QString& userId) {
        QStringList reads;
        for (const test::StandinRequest& request : server->requests())
            if (request.method == u"GET"_s && synced::isSynced(request.path.section(u'/', 3, 3))
                && sessionUser(request) == userId)
                reads.append(request.path);
        return reads;
    };
    auto download = [this] {
        bool ended = false;
        auto run = [](SyncService& service, bool& done) -> QCoro::Task<> {
            try {
                co_await service.downloadChanges(u"tasks"_s);
            } catch (const std::exception&) {
            }
            done = true;
        };
        spawn(run(*sync, ended), u"test_download"_s);
        return settle([&] { return ended; });
    };

    pump.stop(); // no periodic sync meanwhile: the download below is the one that runs
    test::SignalGate keyring;
    secrets.writeGate = &keyring;
    answerLater = true;
    deleteOnSwitch = true;
    spawn(client->auth().signInWithPassword(u"bob@example.com"_s, u"correct horse"_s), u"sign_in"_s);
    ASSERT_TRUE(settle([&] { return client->currentUserId() == bob; }));
    ASSERT_TRUE(download());
    EXPECT_FALSE(localTask(u"t-bob1"_s));
    EXPECT_TRUE(syncedReadsUnder(bob).isEmpty()) << syncedReadsUnder(bob).join(u", "_s).toStdString();

    pump.start(10);
    keyring.open();
    ASSERT_TRUE(settle([&] { return questions == 1; }));
    answer.open(); // "Delete & Continue": the data is now Bob's
    ASSERT_TRUE(settle([&] { return store().account().getLocalAccount().value_or(LocalAccount{}).userId == bob; }));
    worker().wait([](SqliteService& s) { s.settings().setBool(SyncService::kCloudSyncSetting, true); }); // cleared too
    ASSERT_TRUE(settle([&] { return !sync->isSyncInProgress(); }));
    ASSERT_TRUE(download());
    EXPECT_TRUE(settle([&] { return localTask(u"t-bob1"_s); }));
}

TEST_F(AccountDataRemote, DeviceAliasesReadUnderAnotherAccountsSessionStayOutOfTheLocalData)
{
    const QString ann = signIn();
    launch();
    ASSERT_TRUE(settle([&] { return !sync->isSyncInProgress(); }));
    const QString bob = server->createUser(u"bob@example.com"_s, u"correct horse"_s);
    server->insertRow(u"user_devices"_s, {{u"id"_s, u"d-bob"_s}, {u"user_id"_s, bob}, {u"device_id"_s, u"bob-laptop"_s},
                                          {u"device_name"_s, u"laptop"_s}, {u"device_alias"_s, u"Bob's laptop"_s}});
    auto devicesCalledUnder = [this](const QString& userId, bool write) {
        for (const test::StandinRequest& request : server->requests())
            if ((request.method != u"GET"_s) == write && request.path.endsWith(u"/user_devices"_s)
                && sessionUser(request) == userId)
                return true;
        return false;
    };

    test::SignalGate keyring;
    secrets.writeGate = &keyring;
    answerLater = true;
    server->setDelay(u"/rest/v1/user_devices"_s, 300);
    startup->registerCurrentDevice(true);
    ASSERT_TRUE(settle([&] { return devicesCalledUnder(ann, true); })); // registered, the list not yet read
    pump.stop(); // nothing but the registration and the sign-in runs meanwhile
    spawn(client->auth().signInWithPassword(u"bob@example.com"_s, u"correct horse"_s), u"sign_in"_s);
    ASSERT_TRUE(settle([&] { return client->currentUserId() == bob; }));
    // The registration ends after the list's answer and what is done with it: then only the sign-in, waiting for
    // the keyring, is left.
    ASSERT_TRUE(settle([&] { return runningSpawnedTasks() == 1; }));
    worker().wait([](SqliteService&) {});
    pump.start(10);
    EXPECT_FALSE(store().aliases().getByKey(u"device:bob-laptop"_s).has_value());
    server->setDelay(u"/rest/v1/user_devices"_s, 0);
    keyring.open();
    ASSERT_TRUE(settle([&] { return questions == 1; }));
    answer.open();
}

// The backend lost its users; the same person signs up again with the same address and gets a new user id. With
// or without a restart in between, their data is kept and goes up to the new account.
class SamePersonRemote : public AccountDataRemote, public ::testing::WithParamInterface<bool> {};

TEST_P(SamePersonRemote, KeepsTheDataAndUploadsItToTheNewUserId)
{
    const QString before = signIn();
    addTask(u"Mine"_s);
    launch();
    ASSERT_TRUE(settle([&] { return serverTitles(before) == QStringList{u"Mine"_s}; }));

    server->forgetUsers();
    server->clear();
    runTask(client->auth().refreshSession()); // refused: the session is unknown now
    ASSERT_TRUE(client->currentUserId().isEmpty());
    if (GetParam())
        restart();

    const QString after = server->createUser(u"Ann@Example.com"_s, u"correct horse"_s);
    ASSERT_NE(after, before);
    signInAs(u"ann@example.com"_s);
    ASSERT_TRUE(settle([&] { return serverTitles(after) == QStringList{u"Mine"_s}; }))
        << serverTitles(after).join(u", "_s).toStdString();
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(count(u"tasks"_s), 1);
    EXPECT_EQ(store().account().getLocalAccount().value_or(LocalAccount{}).userId, after);
}

INSTANTIATE_TEST_SUITE_P(Restart, SamePersonRemote, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "AfterARestart" : "WithinTheRun"; });

// The login of a new device is pushed to the user's devices; the device that signed in does not warn its own
// user about itself, while a login elsewhere shows.
TEST_F(BackgroundStartupRemote, NewDeviceLoginIsPushedAndShownOnlyOnOtherDevices)
{
    const QString userId = signIn();
    start();

    EXPECT_EQ(app->context().analytics(), analytics.get());
    QDeadlineTimer deadline(5000);
    while (server->rows(u"push_messages"_s).isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    ASSERT_EQ(server->rows(u"push_messages"_s).size(), 1);
    EXPECT_EQ(server->rows(u"push_messages"_s)[0].value(u"body"_s).toString(),
              u"desk (linux) logged into your account"_s);
    // Realtime delivers in order: once the later login shows, this device's own has been handled.
    server->insertRow(u"push_messages"_s,
                      {{"user_id", userId}, {"title", "New device login"}, {"type", "new_device_login"},
                       {"body", "laptop (windows) logged into your account"},
                       {"payload", QJsonObject{{"device_id", "win-laptop"}, {"device_name", "laptop"}}}});
    deadline.setRemainingTime(5000);
    while (store().notifications().getAllNotifications(u"new_device_login"_s).isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    const auto shown = store().notifications().getAllNotifications(u"new_device_login"_s);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].body, u"laptop (windows) logged into your account"_s);
    ASSERT_EQ(server->rows(u"user_devices"_s).size(), 1);
    EXPECT_EQ(server->rows(u"user_devices"_s)[0].value(u"user_id"_s).toString(), userId);
    EXPECT_EQ(server->rows(u"login_history"_s).size(), 1);
}

// A wipe asked for this device while the backend hung is carried out as the backend answers again, not at the next
// periodic tick minutes later.
TEST_F(BackgroundStartupRemote, AWipeAskedDuringAHangIsCarriedOutAtTheReturn)
{
    const QString userId = signIn();
    worker().wait([](SqliteService& s) { s.settings().setBool(SyncService::kCloudSyncSetting, true); });
    SyncService sync(worker(), *client, clock());
    app->context().setSyncService(&sync);
    start();
    store().usageEvents().insertEvents({test::appEvent(u"editor"_s, clock().now().addSecs(-1200), 600)});
    const auto pending = [&] {
        const QList<QJsonObject> actions = server->rows(u"device_security_actions"_s);
        return std::count_if(actions.begin(), actions.end(), [](const QJsonObject& action) {
            return action.value(u"status"_s).toString() == u"pending"_s;
        });
    };
    server->hang();
    server->insertRow(u"device_security_actions"_s,
                      {{"user_id", userId}, {"target_device_id", kDeviceId}, {"action_type", "wipe"},
                       {"status", "pending"}, {"requested_at", clock().nowMs()}});
    // A request runs out of its time limit; the probe's first request goes unanswered too.
    bool triggerDone = false;
    spawn([](BackendClient& client, bool& done) -> QCoro::Task<> {
        try {
            const Query everything;
            co_await client.rest().select(u"tasks"_s, everything, std::chrono::milliseconds(1000));
        } catch (const std::exception&) {
        }
        done = true;
    }(*client, triggerDone), u"trigger"_s);
    const auto advance = [&](qint64 ms) { // the service's timers and the client's time limits
        clock().advance(ms);
        backendClock.advance(ms);
    };
    ASSERT_TRUE(QTest::qWaitFor([&] {
        advance(100);
        return triggerDone && sync.knowsBackendSilent();
    }, 30000));
    EXPECT_EQ(pending(), 1);

    server->answersAgain();
    const qint64 returned = clock().nowMs();
    const bool wiped = QTest::qWaitFor([&] {
        if (clock().nowMs() - returned < 5000)
            advance(10);
        return pending() == 0 && client->currentUserId().isEmpty();
    }, 30000);
    EXPECT_TRUE(wiped) << "after " << clock().nowMs() - returned << " ms";
    EXPECT_EQ(store().usageEvents().getEventsForDate(clock().now().date()).size(), 0);
    // What the hang left waiting ends at its time limit.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        advance(100);
        return runningSpawnedTasks() == 0;
    }, 30000));
    startup.reset();
    app->context().setSyncService(nullptr);
}

// A remote wipe clears the data before it signs out: a push that arrives for the session meanwhile stays out of
// the list of the data that follows.
TEST_F(BackgroundStartupRemote, APushForDataClearedSinceIsNotStored)
{
    const QString userId = signIn();
    start();
    QDeadlineTimer deadline(5000);
    while (server->rows(u"push_messages"_s).isEmpty() && !deadline.hasExpired()) // this device's own login
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    worker().wait([](SqliteService& s) { commands::ClearAllData{}(s); });
    server->insertRow(u"push_messages"_s,
                      {{"user_id", userId}, {"title", "New device login"}, {"type", "new_device_login"},
                       {"body", "laptop (windows) logged into your account"},
                       {"payload", QJsonObject{{"device_id", "win-laptop"}, {"device_name", "laptop"}}}});
    const auto refused = [] { return logLines(u"{\"work\":\"notification\"}"_s); };
    deadline.setRemainingTime(5000);
    while (refused().isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    EXPECT_EQ(refused().size(), 1);
    EXPECT_TRUE(store().notifications().getAllNotifications(u"new_device_login"_s).isEmpty());
}

} // namespace
} // namespace orvane
