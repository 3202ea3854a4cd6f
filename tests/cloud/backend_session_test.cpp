#include "backend_task_runner.h"
#include "cloud/backend/auth_session.h"
#include "cloud/backend/file_secret_store.h"
#include "cloud/backend/keychain_secret_store.h"
#include "support/test_environment.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

using test::runTask;

QJsonObject sessionAnswer()
{
    return QJsonDocument::fromJson(R"({"access_token":"at-1","token_type":"bearer","expires_in":3600,
        "expires_at":1000,"refresh_token":"rt-1",
        "user":{"id":"u1","email":"a@example.com","created_at":"2024-01-01T00:00:00Z",
                "user_metadata":{"name":"Ann"}}})")
        .object();
}

TEST(BackendSession, ExpiryCountsFromTheLocalClockWhenTheAnswerGivesALifetime)
{
    const qint64 now = 2'000'000'000'000;
    const auto session = AuthSession::fromResponse(sessionAnswer(), now);
    ASSERT_TRUE(session);
    EXPECT_EQ(session->expiresAt, now / 1000 + 3600); // a skewed expires_at does not count
    EXPECT_EQ(session->user.id, u"u1");
    EXPECT_EQ(session->user.userMetadata.value(u"name").toString(), u"Ann");

    QJsonObject withoutLifetime = sessionAnswer();
    withoutLifetime.remove(u"expires_in"_s);
    EXPECT_EQ(AuthSession::fromResponse(withoutLifetime, now)->expiresAt, 1000);
}

TEST(BackendSession, AnAnswerWithoutTokensOrUserIsNoSession)
{
    for (const char* field : {"access_token", "refresh_token", "user"}) {
        QJsonObject answer = sessionAnswer();
        answer.remove(QLatin1String(field));
        EXPECT_FALSE(AuthSession::fromResponse(answer, 0)) << field;
    }
}

TEST(BackendSession, SurvivesTheSecretStoreRoundTrip)
{
    const AuthSession session = *AuthSession::fromResponse(sessionAnswer(), 1'000'000);
    const auto restored = AuthSession::deserialize(session.serialize());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->accessToken, session.accessToken);
    EXPECT_EQ(restored->refreshToken, session.refreshToken);
    EXPECT_EQ(restored->expiresAt, session.expiresAt);
    EXPECT_EQ(restored->user.raw, session.user.raw);

    for (const QByteArray& damaged : {QByteArray("not json"), QByteArray("[]"),
                                      QByteArray(R"({"access_token":"a","refresh_token":"r","user":{"id":"u"}})"),
                                      QByteArray(R"({"access_token":"a","expires_at":5,"user":{"id":"u"}})")}) {
        EXPECT_FALSE(AuthSession::deserialize(damaged)) << damaged.toStdString();
    }
}

TEST(BackendSession, CountsAsExpiringWithinTheMargin)
{
    AuthSession session;
    session.expiresAt = 1000; // 1,000,000 ms
    EXPECT_FALSE(session.expiresWithin(989'999, 10'000));
    EXPECT_TRUE(session.expiresWithin(990'000, 10'000));
    EXPECT_TRUE(session.expiresWithin(2'000'000, 0));
}

class BackendSecretStore : public test::TempHomeTest {};

TEST_F(BackendSecretStore, FileKeepsSecretsReadableOnlyByTheUser)
{
    FileSecretStore store(dataPath() + u"/secrets"_s);
    EXPECT_FALSE(runTask(store.read(u"session"_s)));

    runTask(store.write(u"session"_s, "first"));
    runTask(store.write(u"session"_s, "second"));
    EXPECT_EQ(runTask(store.read(u"session"_s)), QByteArray("second"));
    const QFileInfo file(store.pathFor(u"session"_s));
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(file.permissions() & others, QFileDevice::Permissions());
    EXPECT_TRUE(file.permissions().testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_FALSE(QFile::exists(file.filePath() + u".tmp"_s));

    runTask(store.remove(u"session"_s));
    EXPECT_FALSE(runTask(store.read(u"session"_s)));
    EXPECT_THROW(store.pathFor(u"../escape"_s), std::invalid_argument);
}

TEST_F(BackendSecretStore, KeychainFallsBackToThePrivateFileWithoutAKeyring)
{
    FileSecretStore file(dataPath());
    KeychainSecretStore store(u"orvane-test"_s, file);

    runTask(store.write(u"session"_s, "secret"));
    EXPECT_EQ(runTask(store.read(u"session"_s)), QByteArray("secret"));
    EXPECT_EQ(runTask(file.read(u"session"_s)), QByteArray("secret"));

    runTask(store.remove(u"session"_s));
    EXPECT_FALSE(runTask(store.read(u"session"_s)));
}

} // namespace
} // namespace orvane
