// A synthetic year of usage events (365 days x 1,000 events) synced through "batch-sync" to the stand-in backend
// (its own process, on loopback), then downloaded into an empty second store. Prints rows per second, the peak
// memory growth of this process and the longest stall of the interface thread (a 10 ms timer's lateness: the
// store work runs on each store's database worker) in each direction (targets: at most 60 s, under 200 MB and
// no stall above 50 ms).

#include "cloud/backend_fake_secret_store.h"
#include "cloud/backend/backend_client.h"
#include "cloud/sync/simple_sync_service.h"
#include "core/change_bus.h"
#include "core/clock.h"
#include "store/database_worker.h"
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
#include <QTimer>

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

// The longest lateness of a 10 ms timer on this (the interface) thread while it runs.
class StallMeter final {
public:
    StallMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_sinceTick.elapsed() - kIntervalMs);
            m_sinceTick.restart();
        });
        m_sinceTick.start();
        m_timer.start(kIntervalMs);
    }
    qint64 longestMs() const { return m_longest; }

private:
    static constexpr qint64 kIntervalMs = 10;
    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    qint64 m_longest = 0;
};

// One device: a store on its own database worker over the folder, and a client signed in as the bench user.
struct Device {
    Device(const QString& url, const QString& key, const QString& folder, const QString& deviceId, const Clock& clock)
        : bus(clock), worker(clock, bus, StoreOptions{folder}), client(BackendConfig::make(url, key), secrets, clock)
    {
        worker.setCurrentDeviceId(deviceId);
        wait(client.initialize());
        wait(client.auth().signInWithPassword(QString::fromLatin1(kEmail), QString::fromLatin1(kPassword)));
        engine = std::make_unique<SimpleSyncService>(worker, client, clock, client.currentUserId());
    }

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

struct World {
    QProcess standin;
    QString url;
    QString key;
    bench::SyntheticYearDatabase source;
    QTemporaryDir targetFolder;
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
        const QString sourceDevice = source.year.options().deviceIds.first();
        source.store.reset(); // the uploader's worker opens the built file
        uploader = std::make_unique<Device>(url, key, source.folder.path(), sourceDevice, source.clock);
        downloader = std::make_unique<Device>(url, key, targetFolder.path(), u"linux-second"_s, source.clock);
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

void report(benchmark::State& state, const char* direction, qint64 rows, double seconds, qint64 growthKb,
            qint64 stallMs)
{
    state.counters["rows"] = double(rows);
    state.counters["rows_per_s"] = rows / seconds;
    state.counters["peak_growth_MB"] = growthKb / 1024.0;
    state.counters["longest_stall_ms"] = double(stallMs);
    std::printf("%s: %lld rows in %.1f s = %.0f rows/s; peak memory growth %.0f MB; longest interface stall %lld ms "
                "(targets: <= 60 s, < 200 MB, <= 50 ms)\n",
                direction, static_cast<long long>(rows), seconds, rows / seconds, growthKb / 1024.0,
                static_cast<long long>(stallMs));
}

void BM_UploadYear(benchmark::State& state)
{
    for (auto _ : state) {
        const qint64 base = startMemory();
        QElapsedTimer timer;
        timer.start();
        qint64 stall = 0;
        {
            const StallMeter meter;
            wait(world->uploader->engine->syncBidirectionalBatch({}));
            stall = meter.longestMs();
        }
        const double seconds = timer.elapsed() / 1000.0;
        report(state, "upload", world->uploader->events(), seconds, statusKb("VmHWM") - base, stall);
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
        qint64 stall = 0;
        // Each full sync takes at most 20 pages of the table that has more; run until everything is here.
        while (world->downloader->events() < expected && world->downloader->events() != before && runs < 100) {
            before = world->downloader->events();
            const StallMeter meter;
            wait(world->downloader->engine->syncBidirectionalBatch({}));
            stall = std::max(stall, meter.longestMs());
            ++runs;
        }
        const double seconds = timer.elapsed() / 1000.0;
        state.counters["sync_runs"] = runs;
        report(state, "download", world->downloader->events(), seconds, statusKb("VmHWM") - base, stall);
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
