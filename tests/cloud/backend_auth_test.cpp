#include "backend_fixture.h"
#include "cloud/backend/backend_error.h"
#include "core/app_log_service.h"
#include "core/wake_up.h"

#include <QFile>
#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

using test::BackendTest;
using test::runTask;
using Kind = AuthEvent::Kind;

const QString kEmail = u"ann@example.com"_s;
const QString kPassword = u"correct horse"_s;

// Every event the client publishes from now on.
struct EventLog {
    explicit EventLog(BackendAuth& auth)
    {
        QObject::connect(&auth, &BackendAuth::authStateChanged, &context,
                         [this](const AuthEvent& event) { events << event; });
    }
    QList<Kind> kinds() const
    {
        QList<Kind> result;
        for (const AuthEvent& event : events)
            result << event.kind;
        return result;
    }
    QObject context;
    QList<AuthEvent> events;
};

int countRequests(const test::StandinServer& server, const QString& path, const QString& query = {})
{
    int count = 0;
    for (const auto& request : server.requests())
        count += request.path == path && (query.isEmpty() || request.query.contains(query));
    return count;
}

class BackendAuthTest : public BackendTest {};

TEST_F(BackendAuthTest, SignUpNeedingConfirmationAnswersWithoutSessionUntilConfirmed)
{
    server->setAutoConfirm(false);
    EventLog log(client->auth());

    const SignUpResult result = runTask(client->auth().signUp(kEmail, kPassword, {{"full_name", "Ann"}}));
    EXPECT_FALSE(result.session);
    EXPECT_EQ(result.user.email, kEmail);
    EXPECT_FALSE(client->auth().currentSession());
    EXPECT_TRUE(log.events.isEmpty());

    try {
        runTask(client->auth().signInWithPassword(kEmail, kPassword));
        FAIL() << "an unconfirmed address signed in";
    } catch (const AuthError& e) {
        EXPECT_EQ(e.message(), u"Email not confirmed");
    }

    ASSERT_TRUE(server->confirmUser(kEmail));
    const AuthSession session = runTask(client->auth().signInWithPassword(kEmail, kPassword));
    EXPECT_EQ(session.user.id, result.user.id);
    EXPECT_EQ(client->currentUserId(), result.user.id);
    EXPECT_EQ(log.kinds(), QList<Kind>{Kind::SignedIn});
    EXPECT_TRUE(secrets.m_secrets.contains(u"session"_s));
}

TEST_F(BackendAuthTest, SignUpWithoutConfirmationSignsIn)
{
    server->setAutoConfirm(true);
    EventLog log(client->auth());

    const SignUpResult result = runTask(client->auth().signUp(kEmail, kPassword));
    ASSERT_TRUE(result.session);
    EXPECT_EQ(client->currentUserId(), result.user.id);
    EXPECT_EQ(log.kinds(), QList<Kind>{Kind::SignedIn});

    EXPECT_THROW(runTask(client->auth().signUp(kEmail, kPassword)), AuthError); // address taken
}

TEST_F(BackendAuthTest, BadCredentialsFailWithTheBackendsMessage)
{
    server->createUser(kEmail, kPassword);
    try {
        runTask(client->auth().signInWithPassword(kEmail, u"wrong"_s));
        FAIL() << "signed in with a wrong password";
    } catch (const AuthError& e) {
        EXPECT_EQ(e.status(), 400);
        EXPECT_STREQ(e.what(), "Invalid login credentials");
    }
    EXPECT_FALSE(client->auth().currentSession());
}

TEST_F(BackendAuthTest, TimerRefreshesAMinuteBeforeExpiry)
{
    signIn();
    const AuthSession first = *client->auth().currentSession();
    EventLog log(client->auth());

    clock.advanceSeconds(3600 - 61);
    EXPECT_EQ(countRequests(*server, u"/auth/v1/token"_s, u"refresh_token"_s), 0);
    clock.advanceSeconds(2);
    ASSERT_TRUE(waitUntil([&] { return !log.events.isEmpty(); }));

    EXPECT_EQ(log.kinds(), QList<Kind>{Kind::TokenRefreshed});
    const AuthSession second = *client->auth().currentSession();
    EXPECT_NE(second.refreshToken, first.refreshToken);
    EXPECT_EQ(AuthSession::deserialize(secrets.m_secrets.value(u"session"_s))->refreshToken,
              second.refreshToken);
    EXPECT_EQ(runTask(client->auth().fetchUser()).email, kEmail); // the new token works
}

TEST_F(BackendAuthTest, RequestFindingAnExpiredTokenRefreshesFirst)
{
    const QString userId = signIn();
    server->insertRow(u"tasks"_s, {{"id", "t1"}, {"user_id", userId}});
    clock.setNow(clock.nowMs() + 3600'000); // asleep past the expiry: the timer did not fire
    server->clearRequests();

    const QJsonArray rows = runTask(client->rest().select(u"tasks"_s));

    EXPECT_EQ(rows.size(), 1);
    const auto requests = server->requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].path, u"/auth/v1/token");
    EXPECT_EQ(requests[1].header("Authorization"), "Bearer " + client->auth().currentAccessToken().toUtf8());
}

// The bearer a request would get, or the error it would end with.
QCoro::Task<> noteToken(BackendAuth& auth, std::optional<QString>& outcome)
{
    try {
        outcome = co_await auth.accessToken();
    } catch (const std::exception& e) {
        outcome = QString::fromUtf8(e.what());
    }
}

// The fixture's secrets, whose writes wait for release() while held, as a keychain's jobs take their time.
class HeldSecretWrites final : public SecretStore {
public:
    explicit HeldSecretWrites(test::FakeSecretStore& secrets) : m_secrets(secrets) {}

    QCoro::Task<std::optional<QByteArray>> read(QString key) override { return m_secrets.read(std::move(key)); }
    QCoro::Task<> write(QString key, QByteArray secret) override
    {
        if (holding) {
            ++waitingWrites;
            co_await qCoro(&m_release, &WakeUp::fired);
        }
        co_await m_secrets.write(std::move(key), std::move(secret));
    }
    QCoro::Task<> remove(QString key) override { return m_secrets.remove(std::move(key)); }
    void release() { m_release.fireLater(); }

    bool holding = false;
    int waitingWrites = 0;

private:
    test::FakeSecretStore& m_secrets;
    WakeUp m_release;
};

TEST_F(BackendAuthTest, RequestsWaitingForARefreshEndWithTheClient)
{
    signIn();
    HeldSecretWrites held(secrets);
    auto other = std::make_unique<BackendClient>(client->config(), held, clock, localData);
    runTask(other->initialize());
    clock.setNow(clock.nowMs() + 3600'000); // expired: the first request refreshes, the second waits for it
    held.holding = true;
    std::optional<QString> refreshing;
    std::optional<QString> waiting;
    QCoro::Task<> first = noteToken(other->auth(), refreshing);
    QCoro::Task<> second = noteToken(other->auth(), waiting);
    ASSERT_TRUE(waitUntil([&] { return held.waitingWrites == 1; })); // the new session is being stored

    other.reset();
    held.release();

    ASSERT_TRUE(waitUntil([&] { return refreshing && waiting; }));
    EXPECT_EQ(*refreshing, u"Request cancelled"_s);
    EXPECT_EQ(*waiting, u"Request cancelled"_s);
}

struct RefusedRefreshCase {
    const char* name;
    int status;
    bool keepsSession;
};

class BackendRefreshFailure : public BackendTest, public ::testing::WithParamInterface<RefusedRefreshCase> {};

TEST_P(BackendRefreshFailure, RefusedTokenSignsOutUnreachableBackendKeepsTheSession)
{
    signIn();
    EventLog log(client->auth());
    server->failNext(u"/auth/v1/token"_s, GetParam().status,
                     R"({"error":"invalid_grant","error_description":"Invalid Refresh Token"})");

    runTask(client->auth().refreshSession());

    EXPECT_EQ(client->auth().currentSession().has_value(), GetParam().keepsSession);
    EXPECT_EQ(secrets.m_secrets.contains(u"session"_s), GetParam().keepsSession);
    EXPECT_EQ(log.kinds(), GetParam().keepsSession ? QList<Kind>{} : QList<Kind>{Kind::SignedOut});
}

INSTANTIATE_TEST_SUITE_P(Cases, BackendRefreshFailure,
                         ::testing::Values(RefusedRefreshCase{"refused", 400, false},
                                           RefusedRefreshCase{"unauthorized", 401, false},
                                           RefusedRefreshCase{"rate_limited", 429, true},
                                           RefusedRefreshCase{"server_down", 503, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct OfflineRefreshCase {
    const char* name;
    bool atStart; // the app starts with the backend down, else it goes down while the app runs
};

class BackendOfflineRefresh : public BackendTest, public ::testing::WithParamInterface<OfflineRefreshCase> {};

// No network is no answer about the session: it stays, and the refresh is tried again until the backend answers.
TEST_P(BackendOfflineRefresh, KeepsTheSessionAndRefreshesWhenTheBackendReturns)
{
    const QString userId = signIn();
    const QString firstRefresh = client->auth().currentSession()->refreshToken;
    server->goDown();
    if (GetParam().atStart) {
        client.reset();
        clock.setNow(clock.nowMs() + 7200'000); // the stored token expired meanwhile
        client = makeClient();
        runTask(client->initialize());
        ASSERT_TRUE(client->auth().currentEvent());
        EXPECT_EQ(client->auth().currentEvent()->kind, Kind::InitialSession);
    } else {
        QSignalSpy finished(&client->auth(), &BackendAuth::refreshFinished);
        clock.advanceSeconds(3600 - 59); // the timer's refresh, a minute ahead
        clock.advanceSeconds(31); // on past a retry and a request's time limit in one step
        ASSERT_TRUE(waitUntil([&] { return !finished.isEmpty(); }));
    }
    EventLog log(client->auth());
    EXPECT_EQ(client->currentUserId(), userId);
    EXPECT_EQ(client->auth().currentSession()->refreshToken, firstRefresh);
    EXPECT_TRUE(secrets.m_secrets.contains(u"session"_s));

    server->comeUp();
    clock.advance(BackendAuth::kRetryMs);
    ASSERT_TRUE(waitUntil([&] { return !log.events.isEmpty(); }));
    EXPECT_EQ(log.kinds(), QList<Kind>{Kind::TokenRefreshed});
    EXPECT_EQ(client->currentUserId(), userId);
    EXPECT_NE(client->auth().currentSession()->refreshToken, firstRefresh);
}

INSTANTIATE_TEST_SUITE_P(Cases, BackendOfflineRefresh,
                         ::testing::Values(OfflineRefreshCase{"at_start", true},
                                           OfflineRefreshCase{"while_running", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BackendAuthTest, SignOutEndsTheSessionAndRevokesIt)
{
    signIn();
    const QByteArray token = client->auth().currentAccessToken().toUtf8();
    EventLog log(client->auth());

    runTask(client->auth().signOut());

    EXPECT_EQ(log.kinds(), QList<Kind>{Kind::SignedOut});
    EXPECT_FALSE(client->auth().currentSession());
    EXPECT_TRUE(secrets.m_secrets.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return countRequests(*server, u"/auth/v1/logout"_s) == 1; }));
    for (const auto& request : server->requests()) {
        if (request.path == u"/auth/v1/logout") {
            EXPECT_EQ(request.header("Authorization"), "Bearer " + token);
        }
    }
    EXPECT_THROW(runTask(client->auth().fetchUser()), AuthError);
}

TEST_F(BackendAuthTest, RestoresTheStoredSessionAtStart)
{
    const QString userId = signIn();
    const QString storedRefresh = client->auth().currentSession()->refreshToken;
    client.reset();

    client = makeClient();
    EXPECT_FALSE(client->auth().currentEvent()); // nothing before the client is initialised
    runTask(client->initialize());
    ASSERT_TRUE(client->auth().currentEvent());
    EXPECT_EQ(client->auth().currentEvent()->kind, Kind::InitialSession);
    EXPECT_EQ(client->auth().currentEvent()->userId(), userId);
    EXPECT_EQ(runTask(client->auth().fetchUser()).id, userId);

    // Stored past its expiry: refreshed during the restore, still one initial-session event.
    client.reset();
    clock.setNow(clock.nowMs() + 7200'000);
    client = makeClient();
    EventLog log(client->auth());
    runTask(client->initialize());
    EXPECT_EQ(log.kinds(), QList<Kind>{Kind::InitialSession});
    EXPECT_EQ(client->currentUserId(), userId);
    EXPECT_NE(client->auth().currentSession()->refreshToken, storedRefresh);
}

TEST_F(BackendAuthTest, RestoreWithARevokedSessionStartsSignedOut)
{
    signIn();
    AuthSession session = *AuthSession::deserialize(secrets.m_secrets.value(u"session"_s));
    session.refreshToken = u"revoked-long-ago"_s;
    session.expiresAt = 1;
    secrets.m_secrets.insert(u"session"_s, session.serialize());

    client = makeClient();
    runTask(client->initialize());
    EXPECT_EQ(client->auth().currentEvent()->kind, Kind::InitialSession);
    EXPECT_FALSE(client->auth().currentEvent()->session);
    EXPECT_TRUE(secrets.m_secrets.isEmpty());
}

TEST_F(BackendAuthTest, NewListenerGetsTheLatestEventFirst)
{
    QList<Kind> seen;
    QObject context;
    client->auth().listen(&context, [&](const AuthEvent& event) { seen << event.kind; });
    EXPECT_EQ(seen, QList<Kind>{Kind::InitialSession});

    signIn();
    QList<Kind> late;
    QString lateUser;
    client->auth().listen(&context, [&](const AuthEvent& event) {
        late << event.kind;
        lateUser = event.userId();
    });
    EXPECT_EQ(late, QList<Kind>{Kind::SignedIn});
    EXPECT_EQ(lateUser, client->currentUserId());

    runTask(client->auth().signOut());
    EXPECT_EQ(seen, (QList<Kind>{Kind::InitialSession, Kind::SignedIn, Kind::SignedOut}));
    EXPECT_EQ(late, (QList<Kind>{Kind::SignedIn, Kind::SignedOut}));
}

TEST_F(BackendAuthTest, NoSecretReachesTheLog)
{
    signIn();
    const AuthSession session = *client->auth().currentSession();
    server->failNext(u"/auth/v1/token"_s, 503, R"({"message":"down"})");
    runTask(client->auth().refreshSession()); // logged as a failed refresh
    runTask(client->auth().signOut());
    server->failNext(u"/auth/v1/token"_s, 400, R"({"error_description":"Invalid login credentials"})");
    EXPECT_THROW(runTask(client->auth().signInWithPassword(kEmail, kPassword)), AuthError);
    AppLogService::waitForWrites();

    QFile logFile(AppLogService::currentLogPath());
    ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
    const QByteArray text = logFile.readAll();
    EXPECT_TRUE(text.contains("Session refresh failed"));
    for (const QString& secret : QStringList{session.accessToken, session.refreshToken, kPassword, server->publishableKey()})
        EXPECT_FALSE(text.contains(secret.toUtf8())) << secret.toStdString();
}

TEST(BackendNotConfigured, StaysSignedOutAndSendsNothing)
{
    test::FakeSecretStore secrets;
    secrets.m_secrets.insert(u"session"_s, "left from a development run");
    test::FakeClock clock;
    DataGeneration localData;
    BackendClient client(BackendConfig::make(QString(), u"key"_s), secrets, clock, localData);

    EXPECT_FALSE(client.isConfigured());
    runTask(client.initialize());
    ASSERT_TRUE(client.auth().currentEvent());
    EXPECT_FALSE(client.auth().currentEvent()->session);
    EXPECT_TRUE(client.currentUserId().isEmpty());
    try {
        runTask(client.rest().selectPublic(u"notices"_s)); // a read that needs no session
        FAIL() << "an unconfigured client sent a request";
    } catch (const BackendError& e) {
        EXPECT_EQ(e.message(), u"Backend not configured");
    }

    for (const auto& [url, key, configured] :
         {std::tuple{"http://127.0.0.1:5/", "k", true}, std::tuple{"https://x.example.com", "k", true},
          std::tuple{"http://127.0.0.1:5", "", false}, std::tuple{"ftp://x.example.com", "k", false},
          std::tuple{"not a url", "k", false}}) {
        EXPECT_EQ(BackendConfig::make(QString::fromLatin1(url), QString::fromLatin1(key)).isConfigured(), configured)
            << url;
    }
    EXPECT_EQ(BackendConfig::make(u"http://127.0.0.1:5//"_s, u"k"_s).baseUrl.toString(),
              u"http://127.0.0.1:5");
}

TEST(BackendNotConfigured, EnvironmentOverridesTheBuildSettings)
{
    qputenv("ORVANE_BACKEND_URL", "http://127.0.0.1:9/");
    qputenv("ORVANE_BACKEND_KEY", "dev-key");
    const BackendConfig config = BackendConfig::fromBuildAndEnvironment();
    qunsetenv("ORVANE_BACKEND_URL");
    qunsetenv("ORVANE_BACKEND_KEY");
    EXPECT_EQ(config.baseUrl.toString(), u"http://127.0.0.1:9");
    EXPECT_EQ(config.key, u"dev-key");
}

} // namespace
} // namespace orvane
