// A synthetic year of usage events (365 days x 1,000 events) synced through "batch-sync" to the stand-in backend
// (its own process, on loopback), then downloaded into an empty second store. Prints rows per second, the peak
// memory growth of this process and the longest stall of the interface thread (a 10 ms timer's lateness: the
// store work runs on each store's database worker) in each direction (targets: at most 60 s, under 200 MB and
// no stall above 50 ms), beside the most processor time the interface thread used between two firings of that
// timer (its own longest turn: a stall far longer than that is the thread waiting to run). The stand-in's own
// handling is not the app's: the upload also prints the stand-in's processor time over the run and the client's
// share, the total less that time, which is the figure held to the 60 s target.

#include "process_cpu.h"
#include "process_memory.h"
#include "standin_sync_world.h"
#include "timer_lateness.h"

#include <QCoroTask>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace Qt::StringLiterals;
using namespace orvane;

template <typename T>
T wait(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

bench::StandinSyncWorld* world = nullptr;

void report(benchmark::State& state, const char* direction, qint64 rows, double seconds, qint64 growthKb,
            qint64 stallMs, qint64 busyMs)
{
    state.counters["rows"] = double(rows);
    state.counters["rows_per_s"] = rows / seconds;
    state.counters["peak_growth_MB"] = growthKb / 1024.0;
    state.counters["longest_stall_ms"] = double(stallMs);
    state.counters["longest_busy_ms"] = double(busyMs);
    std::printf("%s: %lld rows in %.1f s = %.0f rows/s; peak memory growth %.0f MB; longest interface stall %lld ms "
                "(targets: <= 60 s, < 200 MB, <= 50 ms); its longest busy stretch %lld ms of processor time\n",
                direction, static_cast<long long>(rows), seconds, rows / seconds, growthKb / 1024.0,
                static_cast<long long>(stallMs), static_cast<long long>(busyMs));
}

void BM_UploadYear(benchmark::State& state)
{
    for (auto _ : state) {
        const qint64 base = bench::startPeakMeasurement();
        const double standinBefore = bench::processCpuSeconds(world->standin.processId());
        const double clientBefore = bench::processCpuSeconds(QCoreApplication::applicationPid());
        QElapsedTimer timer;
        timer.start();
        qint64 stall = 0;
        qint64 busy = 0;
        {
            const bench::TimerLateness meter(10);
            wait(world->uploader->engine->syncBidirectionalBatch(world->uploader->engine->bind(u"bench"_s), {}));
            stall = meter.worstMs();
            busy = meter.worstBusyMs();
        }
        const double seconds = timer.elapsed() / 1000.0;
        const double standin = bench::processCpuSeconds(world->standin.processId()) - standinBefore;
        const double client = bench::processCpuSeconds(QCoreApplication::applicationPid()) - clientBefore;
        report(state, "upload", world->uploader->events(), seconds, bench::statusKb("VmHWM") - base, stall, busy);
        state.counters["standin_cpu_s"] = standin;
        state.counters["client_share_s"] = seconds - standin;
        std::printf("upload: client's share %.1f s (target <= 60 s) = %.1f s in total less the stand-in's %.1f s of "
                    "processor time; the client process used %.1f s of processor time\n",
                    seconds - standin, seconds, standin, client);
    }
}
BENCHMARK(BM_UploadYear)->Unit(benchmark::kSecond)->Iterations(1);

void BM_DownloadYear(benchmark::State& state)
{
    for (auto _ : state) {
        const qint64 base = bench::startPeakMeasurement();
        const qint64 expected = world->uploader->events();
        QElapsedTimer timer;
        timer.start();
        int runs = 0;
        qint64 before = -1;
        qint64 stall = 0;
        qint64 busy = 0;
        // Each full sync takes at most 20 pages of the table that has more; run until everything is here.
        while (world->downloader->events() < expected && world->downloader->events() != before && runs < 100) {
            before = world->downloader->events();
            const bench::TimerLateness meter(10);
            wait(world->downloader->engine->syncBidirectionalBatch(world->downloader->engine->bind(u"bench"_s), {}));
            stall = std::max(stall, meter.worstMs());
            busy = std::max(busy, meter.worstBusyMs());
            ++runs;
        }
        const double seconds = timer.elapsed() / 1000.0;
        state.counters["sync_runs"] = runs;
        report(state, "download", world->downloader->events(), seconds, bench::statusKb("VmHWM") - base, stall,
               busy);
    }
}
BENCHMARK(BM_DownloadYear)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::StandinSyncWorld instance;
    instance.start();
    world = &instance;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    world = nullptr;
    return 0;
}
