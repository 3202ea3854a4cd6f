#pragma once

#include "cloud/backend/backend_client.h"
#include "cloud/backend_fake_secret_store.h"
#include "cloud/sync/simple_sync_service.h"
#include "core/change_bus.h"
#include "core/clock.h"
#include "store/database_worker.h"
#include "store/sqlite_service.h"
#include "store/synced_table_store.h"
#include "synthetic_year_database.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <stdexcept>

#ifndef ORVANE_STANDIN_PATH
#error "a benchmark with the stand-in needs ORVANE_STANDIN_PATH (see bench/CMakeLists.txt)"
#endif

namespace orvane::bench {

using namespace Qt::StringLiterals;

// One device of the bench user: a store on its own database worker over the folder, and a client signed in.
struct StandinDevice {
    static constexpr const char* kEmail = "bench@example.com";
    static constexpr const char* kPassword = "correct horse";

    StandinDevice(const QString& url, const QString& key, const QString& folder, const QString& deviceId,
                  const Clock& clock)
        : bus(clock), worker(clock, bus, storeOptionsIn(folder)), client(BackendConfig::make(url, key), secrets, clock, worker.dataGeneration())
    {
        worker.setCurrentDeviceId(deviceId);
        QCoro::waitFor(client.initialize());
        QCoro::waitFor(
            client.auth().signInWithPassword(QString::fromLatin1(kEmail), QString::fromLatin1(kPassword)));
        engine = std::make_unique<SimpleSyncService>(worker, client, clock, client.currentUserId());
    }

    // Blocks on the worker: between measurements only.
    qint64 events()
    {
        return worker.wait([](SqliteService& store) { return SyncedTableStore(store).rowCount(u"usage_events"_s); });
    }

    ChangeBus bus;
    DatabaseWorker worker;
    test::FakeSecretStore secrets;
    BackendClient client;
    std::unique_ptr<SimpleSyncService> engine;
};

// The stand-in backend as its own process on loopback (so that only the app's memory counts), a user, the
// synthetic year on an uploading device, and an empty second device to download into.
struct StandinSyncWorld {
    QProcess standin;
    QString url;
    QString key;
    SyntheticYearDatabase source;
    QTemporaryDir targetFolder;
    std::unique_ptr<StandinDevice> uploader;
    std::unique_ptr<StandinDevice> downloader;

    // prepare: adds to the built year with its direct store, in the child process that builds it.
    void start(const std::function<void(SyntheticYearDatabase&)>& prepare = {})
    {
        source.buildInChildProcess(prepare); // first, while this process has no threads of the network yet
        standin.start(QString::fromUtf8(ORVANE_STANDIN_PATH), {u"--port"_s, u"0"_s});
        if (!standin.waitForStarted())
            throw std::runtime_error("the stand-in does not start");
        QString banner;
        while (!banner.contains(u"Key: "_s) && standin.waitForReadyRead(10'000))
            banner += QString::fromUtf8(standin.readAllStandardOutput());
        url = QRegularExpression(u"URL: (\\S+)"_s).match(banner).captured(1);
        key = QRegularExpression(u"Key: (\\S+)"_s).match(banner).captured(1);
        createUser();
        const QString sourceDevice = source.year.options().deviceIds.first();
        uploader = std::make_unique<StandinDevice>(url, key, source.folder.path(), sourceDevice, source.clock);
        downloader = std::make_unique<StandinDevice>(url, key, targetFolder.path(), u"linux-second"_s, source.clock);
    }

    ~StandinSyncWorld()
    {
        standin.kill();
        standin.waitForFinished();
    }

private:
    void post(QNetworkAccessManager& network, const QString& path, const QJsonObject& body)
    {
        QNetworkRequest request(QUrl(url + path));
        request.setRawHeader("apikey", key.toUtf8());
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply* reply = network.post(request, QJsonDocument(body).toJson());
        while (!reply->isFinished())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        reply->deleteLater();
    }

    void createUser()
    {
        QNetworkAccessManager network;
        post(network, u"/auth/v1/signup"_s, {{u"email"_s, QString::fromLatin1(StandinDevice::kEmail)},
                                             {u"password"_s, QString::fromLatin1(StandinDevice::kPassword)}});
        post(network, u"/_standin/confirm"_s, {{u"email"_s, QString::fromLatin1(StandinDevice::kEmail)}});
    }
};

} // namespace orvane::bench
