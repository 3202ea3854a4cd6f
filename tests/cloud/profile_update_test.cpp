#include "backend_fixture.h"
#include "cloud/account/profile_service.h"
#include "cloud/backend/backend_error.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane::test {
namespace {

class ProfileUpdateTest : public BackendTest {};

TEST_F(ProfileUpdateTest, WritesOnlyTheSignedInUsersRowWithEmptyTextsAsNull)
{
    ProfileService profiles(*client, clock);
    EXPECT_THROW(runTask(profiles.updateCurrentUserProfile(u"a"_s, {}, {}, true)), AuthError);

    const QString bob = server->createUser(u"bob@example.com"_s, u"secret!"_s);
    server->insertRow(u"profiles"_s, {{"id", bob}, {"username", "bob"}});
    const QString ann = signIn();
    runTask(profiles.getOrCreateCurrentUserProfile());
    runTask(profiles.updateCurrentUserProfile(u"annie"_s, u""_s, u"https://x/a.png"_s, true));

    for (const QJsonObject& row : server->rows(u"profiles"_s)) {
        if (row.value(u"id"_s) == bob) {
            EXPECT_EQ(row.value(u"username"_s).toString(), u"bob"_s);
            continue;
        }
        EXPECT_EQ(row.value(u"id"_s).toString(), ann);
        EXPECT_EQ(row.value(u"username"_s).toString(), u"annie"_s);
        EXPECT_TRUE(row.value(u"full_name"_s).isNull());
        EXPECT_TRUE(row.value(u"cloud_backup_enabled"_s).toBool());
        EXPECT_TRUE(row.value(u"updated_at"_s).toString().endsWith(u'Z'));
    }
    EXPECT_EQ(profiles.currentUserId(), ann);
}

} // namespace
} // namespace orvane::test
