#include "backend_fixture.h"
#include "cloud/backend/backend_error.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;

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
    const QString path = userId + u"/avatar.png"_s;

    EXPECT_EQ(runTask(client->storage().upload(u"avatars"_s, path, "first", u"image/png"_s,
                                               true)),
              u"avatars/"_s + path);
    EXPECT_THROW(runTask(client->storage().upload(u"avatars"_s, path, "second",
                                                  u"image/png"_s, false)),
                 BackendError);
    runTask(client->storage().upload(u"avatars"_s, path, "second", u"image/png"_s, true));

    const auto stored = server->storageObject(u"avatars"_s, path);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->data, "second");
    EXPECT_EQ(stored->contentType, "image/png");

    const QString url = client->storage().publicUrl(u"avatars"_s, path);
    EXPECT_EQ(url, server->publicUrl(u"avatars"_s, path));
    EXPECT_EQ(runTask(download(url)), "second");
}

TEST_F(BackendStorageTest, KeepsUploadsInsideTheUsersFolder)
{
    const QString userId = signIn();
    const auto refused = [&](const QString& path) {
        try {
            runTask(client->storage().upload(u"avatars"_s, path, "x", u"image/png"_s, true));
        } catch (const BackendError& e) {
            return e.status() == 401 || e.status() == 403;
        }
        return false;
    };
    EXPECT_TRUE(refused(u"someone-else/avatar.png"_s));

    server->clearRequests();
    for (const QString& path : {userId + u"/../someone-else/avatar.png"_s, userId + u"//a"_s,
                                u"./"_s + userId + u"/a"_s, QString()}) {
        EXPECT_THROW(runTask(client->storage().upload(u"avatars"_s, path, "x", {}, true)),
                     std::invalid_argument)
            << path.toStdString();
    }
    EXPECT_TRUE(server->requests().isEmpty());
}

} // namespace
} // namespace orvane
