#include "backend_fixture.h"
#include "cloud/backend/backend_error.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace orvane {
namespace {

using test::BackendTest;
using test::runTask;

QCoro::Task<QByteArray> download(QString url)
{
    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(QUrl(url))));
    co_await reply.get();
    co_return reply->readAll();
}

class BackendStorageTest : public BackendTest {};

TEST_F(BackendStorageTest, UploadsReplacesAndServesThePublicUrl)
{
    const QString userId = signIn();
    const QString path = userId + QStringLiteral("/avatar.png");

    EXPECT_EQ(runTask(client->storage().upload(QStringLiteral("avatars"), path, "first", QStringLiteral("image/png"),
                                               true)),
              QStringLiteral("avatars/") + path);
    EXPECT_THROW(runTask(client->storage().upload(QStringLiteral("avatars"), path, "second",
                                                  QStringLiteral("image/png"), false)),
                 BackendError);
    runTask(client->storage().upload(QStringLiteral("avatars"), path, "second", QStringLiteral("image/png"), true));

    const auto stored = server->storageObject(QStringLiteral("avatars"), path);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->data, "second");
    EXPECT_EQ(stored->contentType, "image/png");

    const QString url = client->storage().publicUrl(QStringLiteral("avatars"), path);
    EXPECT_EQ(url, server->publicUrl(QStringLiteral("avatars"), path));
    EXPECT_EQ(runTask(download(url)), "second");
}

TEST_F(BackendStorageTest, KeepsUploadsInsideTheUsersFolder)
{
    const QString userId = signIn();
    const auto refused = [&](const QString& path) {
        try {
            runTask(client->storage().upload(QStringLiteral("avatars"), path, "x", QStringLiteral("image/png"), true));
        } catch (const BackendError& e) {
            return e.status() == 401 || e.status() == 403;
        }
        return false;
    };
    EXPECT_TRUE(refused(QStringLiteral("someone-else/avatar.png")));

    server->clearRequests();
    for (const QString& path : {userId + QStringLiteral("/../someone-else/avatar.png"), userId + QStringLiteral("//a"),
                                QStringLiteral("./") + userId + QStringLiteral("/a"), QString()}) {
        EXPECT_THROW(runTask(client->storage().upload(QStringLiteral("avatars"), path, "x", {}, true)),
                     std::invalid_argument)
            << path.toStdString();
    }
    EXPECT_TRUE(server->requests().isEmpty());
}

} // namespace
} // namespace orvane
