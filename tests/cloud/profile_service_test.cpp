#include "backend_fixture.h"
#include "cloud/account/profile_service.h"
#include "cloud/backend/backend_error.h"

#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane::test {
namespace {

class ProfileServiceTest : public BackendTest {
protected:
    void putProfile(const QString& userId, const QString& username)
    {
        server->insertRow(u"profiles"_s, QJsonObject{{u"id"_s, userId},
                                                     {u"username"_s, username},
                                                     {u"cloud_backup_enabled"_s, true},
                                                     {u"updated_at"_s, u"2026-03-01T08:00:00Z"_s}});
    }
    QList<QJsonObject> profileRows() const { return server->rows(u"profiles"_s); }
};

TEST_F(ProfileServiceTest, KeepsAnExistingRowAndNeedsASignedInUser)
{
    ProfileService profiles(*client, clock);
    EXPECT_THROW(runTask(profiles.getOrCreateCurrentUserProfile()), AuthError);

    const QString id = server->createUser(u"ann@example.com"_s, u"secret!"_s);
    putProfile(id, u"ann"_s);
    runTask(client->auth().signInWithPassword(u"ann@example.com"_s, u"secret!"_s));
    const UserProfile profile = runTask(profiles.getOrCreateCurrentUserProfile());
    EXPECT_EQ(profile.username, u"ann"_s);
    EXPECT_TRUE(profile.cloudBackupEnabled);
    ASSERT_EQ(profileRows().size(), 1);
    EXPECT_EQ(profileRows().first().value("username").toString(), u"ann"_s);
}

TEST_F(ProfileServiceTest, ReadingGivesOnlyTheSignedInUsersRowAndCreatesNothing)
{
    ProfileService profiles(*client, clock);
    EXPECT_FALSE(runTask(profiles.getCurrentUserProfile()).has_value()); // nobody signed in
    EXPECT_TRUE(server->requests().isEmpty());

    const QString other = server->createUser(u"bob@example.com"_s, u"secret!"_s);
    putProfile(other, u"bob"_s);
    const QString ann = signIn();
    EXPECT_FALSE(runTask(profiles.getCurrentUserProfile()).has_value()); // no row of hers yet
    EXPECT_EQ(profileRows().size(), 1);

    putProfile(ann, u"ann"_s);
    const std::optional<UserProfile> profile = runTask(profiles.getCurrentUserProfile());
    ASSERT_TRUE(profile.has_value());
    EXPECT_EQ(profile->id, ann);
    EXPECT_EQ(profile->username, u"ann"_s);

    server->failNext(u"/rest/v1/profiles"_s, 503);
    EXPECT_ANY_THROW(runTask(profiles.getCurrentUserProfile()));
}

} // namespace
} // namespace orvane::test
