#include "cloud/backend/backend_client.h"
#include "cloud/backend_fake_secret_store.h"
#include "cloud/backend_task_runner.h"
#include "support/fake_clock.h"
#include "support/standin/standin_server.h"
#include "support/test_environment.h"
#include "ui/providers/auth_controller.h"
#include "ui/providers/user_profile_state.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

class UserProfileStateTest : public test::TempHomeTest {
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        server = std::make_unique<test::StandinServer>();
        client = std::make_unique<BackendClient>(BackendConfig::make(server->url(), server->publishableKey()),
                                                 secrets, clock, localData);
    }
    void TearDown() override
    {
        test::waitForSpawnedTasks();
        client.reset();
        server.reset();
        QCoreApplication::processEvents();
        TempHomeTest::TearDown();
    }

    QString signIn(const QString& email)
    {
        const QString id = server->createUser(email, u"correct horse"_s);
        test::runTask(client->auth().signInWithPassword(email, u"correct horse"_s));
        return id;
    }

    void putProfile(const QString& userId, const QString& username)
    {
        server->insertRow(u"profiles"_s, QJsonObject{{u"id"_s, userId},
                                                     {u"username"_s, username},
                                                     {u"cloud_backup_enabled"_s, true},
                                                     {u"updated_at"_s, u"2026-03-01T08:00:00Z"_s}});
    }

    // Runs the event loop until the profile state has settled on a value.
    static std::optional<UserProfile> settled(const UserProfileState& profile)
    {
        const QDeadlineTimer deadline(5000);
        while ((profile.state().isLoading() || !profile.state().hasValue()) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        EXPECT_FALSE(profile.state().isLoading());
        return profile.state().value().value_or(std::nullopt);
    }

    std::unique_ptr<test::StandinServer> server;
    test::FakeClock clock{QDateTime::currentMSecsSinceEpoch()};
    test::FakeSecretStore secrets;
    DataGeneration localData;
    std::unique_ptr<BackendClient> client;
};

TEST_F(UserProfileStateTest, FollowsTheSignedInUserAndReadsAgainOnRefresh)
{
    UserProfileState profile(*client); // before the client is ready: nobody
    EXPECT_FALSE(settled(profile).has_value());
    test::runTask(client->initialize());

    const QString ann = server->createUser(u"ann@example.com"_s, u"correct horse"_s);
    putProfile(ann, u"ann"_s);
    test::runTask(client->auth().signInWithPassword(u"ann@example.com"_s, u"correct horse"_s));
    QCoreApplication::processEvents();
    std::optional<UserProfile> loaded = settled(profile);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->id, ann);
    EXPECT_EQ(loaded->username, u"ann"_s);
    EXPECT_TRUE(loaded->cloudBackupEnabled);

    putProfile(ann, u"ann_b"_s);
    AuthController(profile).refreshProfile();
    loaded = settled(profile);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->username, u"ann_b"_s);

    test::runTask(client->auth().signOut());
    QCoreApplication::processEvents();
    EXPECT_FALSE(settled(profile).has_value());
}

TEST_F(UserProfileStateTest, AMissingRowGivesNoProfileAndAFailedReadKeepsTheLastOne)
{
    test::runTask(client->initialize());
    const QString bob = signIn(u"bob@example.com"_s);
    UserProfileState profile(*client);
    EXPECT_FALSE(settled(profile).has_value());
    EXPECT_FALSE(profile.state().hasError());

    putProfile(bob, u"bob"_s);
    profile.invalidate();
    ASSERT_TRUE(settled(profile).has_value());

    server->failNext(u"/rest/v1/profiles"_s, 503);
    profile.invalidate();
    const std::optional<UserProfile> kept = settled(profile);
    ASSERT_TRUE(kept.has_value()); // still signed in: the user menu stays
    EXPECT_EQ(kept->username, u"bob"_s);
    EXPECT_TRUE(profile.holdsReadProfile());
    EXPECT_FALSE(profile.state().hasError());
}

// A laptop started without network keeps its stored session: the user shows as signed in at once, and the
// profile arrives once the backend answers again.
TEST_F(UserProfileStateTest, StartingOfflineShowsTheStoredUserAndReadsTheProfileWhenTheBackendReturns)
{
    test::runTask(client->initialize());
    const QString ann = signIn(u"ann@example.com"_s);
    putProfile(ann, u"ann"_s);
    client.reset();
    server->goDown();
    client = std::make_unique<BackendClient>(BackendConfig::make(server->url(), server->publishableKey()), secrets,
                                             clock, localData);

    UserProfileState profile(*client); // made before the session is restored, as at start
    test::runTask(client->initialize());
    const std::optional<UserProfile> shown = settled(profile);
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->id, ann);
    EXPECT_FALSE(profile.holdsReadProfile()); // nothing but the id: not to be edited
    EXPECT_FALSE(profile.state().hasError());

    server->comeUp();
    clock.advance(UserProfileState::kRetry.count());
    const QDeadlineTimer deadline(5000);
    while (!settled(profile).value_or(UserProfile{}).username && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    const std::optional<UserProfile> loaded = settled(profile);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->username, u"ann"_s);
    EXPECT_TRUE(profile.holdsReadProfile());
}

} // namespace
} // namespace orvane
