#include "backend_fixture.h"
#include "cloud/update/app_update_service.h"
#include "support/update_signer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <stdexcept>

namespace orvane {
namespace {

using namespace Qt::StringLiterals;
using test::runTask;

// An update feed on the stand-in: files under the public bucket "releases", each with its ".sig".
class AppUpdateTest : public test::BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        options.publicKey = signer.publicKey();
        options.folder = dataPath() + u"/updates"_s;
        options.allowLoopbackHttp = true;
    }
    QString publish(const QString& name, const QByteArray& data, const QByteArray& signature)
    {
        server->putPublicObject(u"releases"_s, name, data);
        server->putPublicObject(u"releases"_s, name + u".sig"_s, signature);
        return server->publicUrl(u"releases"_s, name);
    }
    QString download(const QString& url)
    {
        return runTask(AppUpdateService::download(url, [&](double p) { progress.append(p); }, options));
    }
    static QString failureOf(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }

    test::UpdateSigner signer;
    UpdateDownloadOptions options;
    QList<double> progress;
    const QByteArray payload = QByteArray(300'000, 'x') + "end";
};

TEST_F(AppUpdateTest, AGoodlySignedFileIsKeptInAPrivateFolderWithProgressAndOpened)
{
    const QString url = publish(u"orvane-1.5.0.tar.gz"_s, payload, signer.sign(payload));
    const QString file = download(url);

    QFile downloaded(file);
    ASSERT_TRUE(downloaded.open(QIODevice::ReadOnly));
    EXPECT_EQ(downloaded.readAll(), payload);
    EXPECT_TRUE(file.startsWith(options.folder + u'/'));
    EXPECT_EQ(QFileInfo(options.folder).permissions() & 0x0077, 0); // nobody else may read or write
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_DOUBLE_EQ(progress.last(), 1.0);

    QString opened;
    AppUpdateService::install(file, [&](const QString& path) { opened = path; return true; }, options);
    EXPECT_EQ(opened, file);

    // A file changed after the download is not opened.
    downloaded.close();
    QFile tamper(file);
    ASSERT_TRUE(tamper.open(QIODevice::Append));
    tamper.write("!");
    tamper.close();
    opened.clear();
    EXPECT_FALSE(failureOf([&] {
                     AppUpdateService::install(file, [&](const QString& p) { opened = p; return true; }, options);
                 }).isEmpty());
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(AppUpdateTest, RefusedDownloadsLeaveNoFileBehind)
{
    test::UpdateSigner stranger;
    const QString badSignature = publish(u"bad.tar.gz"_s, payload, stranger.sign(payload));
    const QString good = publish(u"good.tar.gz"_s, payload, signer.sign(payload));
    struct Case {
        QString name;
        std::function<void()> arrange;
        QString url;
        QString message;
    };
    const QList<Case> cases{
        {u"bad signature"_s, [] {}, badSignature, u"signature is not valid"_s},
        {u"missing file"_s, [] {}, server->publicUrl(u"releases"_s, u"gone.tar.gz"_s), u"HTTP status 404"_s},
        {u"server error"_s, [&] { server->failNext(u"/storage/v1/object/public/releases/good"_s, 500); }, good,
         u"HTTP status 500"_s},
        {u"short body"_s, [&] { server->truncateNext(u"/storage/v1/object/public/releases/good"_s, 1000); }, good,
         u"Download"_s},
        {u"plain http"_s, [] {}, u"http://example.com/orvane.tar.gz"_s,
         u"Update URL must use HTTPS: http://example.com/orvane.tar.gz"_s},
    };
    for (const Case& c : cases) {
        c.arrange();
        const QString message = failureOf([&] { download(c.url); });
        EXPECT_TRUE(message.contains(c.message)) << c.name.toStdString() << ": " << message.toStdString();
        const QStringList left = QDir(options.folder).entryList(QDir::Files);
        EXPECT_TRUE(left.isEmpty()) << c.name.toStdString() << ": " << left.join(u' ').toStdString();
    }
    EXPECT_FALSE(failureOf([&] { download(good); }).size() > 0); // the feed itself is fine
}

TEST_F(AppUpdateTest, NoKeyMeansNoDownload)
{
    options.publicKey.clear();
    const QString url = publish(u"a.tar.gz"_s, payload, signer.sign(payload));
    if (AppUpdateService::canVerifyUpdates())
        GTEST_SKIP() << "this build has an update key";
    EXPECT_TRUE(failureOf([&] { download(url); }).contains(u"cannot verify"_s));
}

} // namespace
} // namespace orvane
