// The cost of the tracking engine's once-a-second tick with the real X11 sources.
// Run on an X display with a window manager: scripts/with-xvfb build/bench/orvane_tracking_tick_bench
// ORVANE_BENCH_SECONDS sets the length of the CPU-time run (default 10 s).
#include "core/clock.h"
#include "platform/x11/x11_desktop.h"
#include "support/test_environment.h"
#include "tracking/usage_aggregator.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace Qt::StringLiterals;

std::unique_ptr<orvane::X11Desktop> desktop;
orvane::SystemClock systemClock;
orvane::DataGeneration dataGeneration;

std::unique_ptr<orvane::UsageAggregator> makeAggregator()
{
    return std::make_unique<orvane::UsageAggregator>(desktop->foreground(), desktop->idle(), systemClock,
                                                     dataGeneration, u"linux-bench"_s, u"bench"_s,
                                                     [](const QString&) { return std::optional<QString>(); });
}

void BM_AggregatorTick(benchmark::State& state)
{
    auto aggregator = makeAggregator();
    for (auto _ : state)
        aggregator->tick();
}
BENCHMARK(BM_AggregatorTick)->Unit(benchmark::kMicrosecond);

// Process CPU time (user + system) from /proc/self/stat, in seconds.
double processCpuSeconds()
{
    QFile stat(u"/proc/self/stat"_s);
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    // Fields after the command name, which is in parentheses and may hold spaces.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    const double ticks = fields.value(11).toDouble() + fields.value(12).toDouble(); // utime, stime
    return ticks / double(sysconf(_SC_CLK_TCK));
}

void reportTickPercentiles()
{
    auto aggregator = makeAggregator();
    std::vector<double> micros;
    for (int i = 0; i < 2000; ++i) {
        const auto start = std::chrono::steady_clock::now();
        aggregator->tick();
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    std::printf("aggregator tick over %zu samples: median %.1f us, p99 %.1f us, max %.1f us\n", micros.size(),
                micros[micros.size() / 2], micros[micros.size() * 99 / 100], micros.back());
}

// Runs the aggregator on its own 1-second timer and measures the CPU time the process spends meanwhile.
void reportCpuOverPeriod()
{
    const int seconds =
        qEnvironmentVariableIsSet("ORVANE_BENCH_SECONDS") ? qEnvironmentVariableIntValue("ORVANE_BENCH_SECONDS") : 10;
    auto aggregator = makeAggregator();
    aggregator->start();
    const double cpuBefore = processCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QTimer::singleShot(seconds * 1000, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    const double cpu = processCpuSeconds() - cpuBefore;
    aggregator->stop();
    std::printf("tracking for %.1f s used %.3f s of CPU (%.3f %%)\n", wall.elapsed() / 1000.0, cpu,
                100.0 * cpu / (wall.elapsed() / 1000.0));
}

// A real client window in front, when the test window program is beside the bench binaries.
std::unique_ptr<QProcess> startWindow()
{
    const QString program = QCoreApplication::applicationDirPath() + u"/../tests/orvane_test_window"_s;
    if (!QFileInfo::exists(program))
        return nullptr;
    auto process = std::make_unique<QProcess>();
    process->start(program, {u"Benchmark window"_s});
    process->waitForReadyRead(5000); // the window prints its id once it is shown
    QThread::msleep(300);
    return process;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    orvane::test::isolateHome();
    desktop = std::make_unique<orvane::X11Desktop>();
    const auto window = startWindow();
    if (const auto sample = desktop->foreground().sample())
        std::printf("in front: %s (%s)\n", qPrintable(sample->windowTitle),
                    qPrintable(sample->appName.value_or(u"?"_s)));
    else
        std::printf("no foreground sample (no X display or window manager?)\n");

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    reportTickPercentiles();
    reportCpuOverPeriod();
    benchmark::Shutdown();
    if (window) {
        window->kill();
        window->waitForFinished();
    }
    return 0;
}
