// A synthetic year of usage events (365 days x 1,000 events) synced through "batch-sync" to the stand-in backend
// (its own process, on loopback), then downloaded into an empty second store. Prints rows per second and the
// peak memory growth of this process in each direction (targets: at most 60 s and under 200 MB each).

#include "cloud/backend_fake_secret_store.h"
#include "cloud/backend/backend_client.h"
#include "cloud/sync/simple_sync_service.h"
#include "core/clock.h"
#include "store/sqlite_service.h"
#include "store/synced_table_store.h"
#include "synthetic_year_database.h"

#include <QCoroTask>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

using namespace Qt::StringLiterals;
using namespace orvane;

constexpr const char* kEmail = "bench@example.com";
constexpr const char* kPassword = "correct horse";

template <typename T>
T wait(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

// Kilobytes of a line of /proc/self/status ("VmRSS", "VmHWM").
qint64 statusKb(const char* field)
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QString text = QString::fromLatin1(status.readAll());
    const QRegularExpression line(QString::fromLatin1(field) + u":\\s+(\\d+) kB"_s);
    return line.match(text).captured(1).toLongLong();
}

// Starts measuring: the peak is set back to the current size.
qint64 startMemory()
{
    QFile refs(u"/proc/self/clear_refs"_s);
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
    return statusKb("VmRSS");
}

struct Device {
    Device(const QString& url, const QString& key, SqliteService& s, const Clock& clock)
        : store(s), client(BackendConfig::make(url, key), secrets, clock), tables(s)
    {
        wait(client.initialize());
        wait(client.auth().signInWithPassword(QString::fromLatin1(kEmail), QString::fromLatin1(kPassword)));
        engine = std::make_unique<SimpleSyncService>(tables, client, clock, client.currentUserId());
    }

    qint64 events() { return tables.rowCount(u"usage_events"_s); }

    SqliteService& store;
    test::FakeSecretStore secrets;
    BackendClient client;
    SyncedTableStore tables;
    std::unique_ptr<SimpleSyncService> engine;
};

struct World {
    QProcess standin;
    QString url;
    QString key;
    bench::SyntheticYearDatabase source;
    QTemporaryDir targetFolder;
    std::unique_ptr<SqliteService> target;
    std::unique_ptr<Device> uploader;
    std::unique_ptr<Device> downloader;

    void start()
    {
        standin.start(QString::fromUtf8(ORVANE_STANDIN_PATH), {u"--port"_s, u"0"_s});
        if (!standin.waitForStarted())
            throw std::runtime_error("the stand-in does not start");
        QString banner;
        while (!banner.contains(u"Key: "_s) && standin.waitForReadyRead(10'000))
            banner += QString::fromUtf8(standin.readAllStandardOutput());
        url = QRegularExpression(u"URL: (\\S+)"_s).match(banner).captured(1);
        key = QRegularExpression(u"Key: (\\S+)"_s).match(banner).captured(1);
        createUser();
        source.build();
        target = std::make_unique<SqliteService>(source.clock, StoreOptions{targetFolder.path()});
        target->setCurrentDeviceId(u"linux-second"_s);
        uploader = std::make_unique<Device>(url, key, *source.store, source.clock);
        downloader = std::make_unique<Device>(url, key, *target, source.clock);
    }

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
        post(network, u"/auth/v1/signup"_s, {{u"email"_s, QString::fromLatin1(kEmail)},
                                             {u"password"_s, QString::fromLatin1(kPassword)}});
        post(network, u"/_standin/confirm"_s, {{u"email"_s, QString::fromLatin1(kEmail)}});
    }

    ~World()
    {
        standin.kill();
        standin.waitForFinished();
    }
};

World* world = nullptr;

void report(benchmark::State& state, const char* direction, qint64 rows, double seconds, qint64 growthKb)
{
    state.counters["rows"] = double(rows);
    state.counters["rows_per_s"] = rows / seconds;
    state.counters["peak_growth_MB"] = growthKb / 1024.0;
    std::printf("%s: %lld rows in %.1f s = %.0f rows/s; peak memory growth %.0f MB (targets: <= 60 s, < 200 MB)\n",
                direction, static_cast<long long>(rows), seconds, rows / seconds, growthKb / 1024.0);
}

void BM_UploadYear(benchmark::State& state)
{
    for (auto _ : state) {
        const qint64 base = startMemory();
        QElapsedTimer timer;
        timer.start();
        wait(world->uploader->engine->syncBidirectionalBatch({}));
        const double seconds = timer.elapsed() / 1000.0;
        report(state, "upload", world->uploader->events(), seconds, statusKb("VmHWM") - base);
    }
}
BENCHMARK(BM_UploadYear)->Unit(benchmark::kSecond)->Iterations(1);

void BM_DownloadYear(benchmark::State& state)
{
    for (auto _ : state) {
        const qint64 base = startMemory();
        const qint64 expected = world->uploader->events();
        QElapsedTimer timer;
        timer.start();
        int runs = 0;
        qint64 before = -1;
        // Each full sync takes at most 20 pages of the table that has more; run until everything is here.
        while (world->downloader->events() < expected && world->downloader->events() != before && runs < 100) {
            before = world->downloader->events();
            wait(world->downloader->engine->syncBidirectionalBatch({}));
            ++runs;
        }
        const double seconds = timer.elapsed() / 1000.0;
        state.counters["sync_runs"] = runs;
        report(state, "download", world->downloader->events(), seconds, statusKb("VmHWM") - base);
    }
}
BENCHMARK(BM_DownloadYear)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    World instance;
    instance.start();
    world = &instance;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    world = nullptr;
    return 0;
}
