// The processor time of the app hidden in the tray on the synthetic year (365 days x 1,000 events): the real
// program, started as the autostart entry starts it ("--minimized"), in a home of its own that holds the year as
// its database (this device is the year's first one) with the first-run guide done, beside a tray host (trayer)
// when one is installed. Once its start-up and first jobs have settled (two 5 s stretches in a row under 1 % of a
// core, waiting at most 3 minutes), its processor time (user and system, all threads) over ORVANE_BENCH_SECONDS
// (default 60 s) is printed against the target of at most 0.25 %, with its wakeups per second (the voluntary
// context switches of all its threads). Then SIGTERM ends it, as a logout would, and its home is removed.
// Its resident memory (and the anonymous part of it) is printed once start-up has settled and again hidden in the
// tray after the measured time, against a first run of the same app on a copy of the same year with the start-up
// check of the database file left out (ORVANE_NO_FILE_CHECK): the check may keep at most 2 MB.
//
// The app listens on the browser link's fixed loopback port, which another running copy may hold: run the bench
// in a network namespace of its own, on a private X display:
//     unshare -n bash -c 'ip link set lo up; scripts/with-xvfb build-rel/bench/orvane_idle_tray_bench'
// It refuses to measure while the port is taken: the app would then run without the link, which is not how it idles.

#include "app/x11/program_started.h"
#include "process_cpu.h"
#include "process_memory.h"
#include "store/setting_keys.h"
#include "synthetic_year_database.h"
#include "tracking/local_ws_port.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

using namespace Qt::StringLiterals;
using namespace orvane;

constexpr double kTargetPercent = 0.25;
constexpr int kSettleStretchSeconds = 5;
constexpr double kSettledPercent = 1.0;
constexpr int kSettledStretches = 2;
constexpr int kSettleCapSeconds = 180;
constexpr double kCheckMemoryTargetMb = 2.0;

// The voluntary context switches of all threads of a process so far: each is a wait that something woke.
qint64 voluntarySwitches(qint64 pid)
{
    qint64 total = 0;
    const QDir tasks(u"/proc/%1/task"_s.arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(tasks.filePath(task + u"/status"_s));
        if (!status.open(QIODevice::ReadOnly))
            continue; // the thread has just ended
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("voluntary_ctxt_switches:"))
                total += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        }
    }
    return total;
}

bool linkPortIsFree()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, kLocalWsPort);
}

// The app's own home: the XDG folders and a private runtime folder (so that it is the one instance there), with
// the synthetic year as its database.
class AppHome final {
public:
    AppHome()
    {
        if (!m_home.isValid() || !QDir().mkpath(dataFolder()) || !QDir().mkpath(runtimeFolder()))
            throw std::runtime_error("the app's home cannot be made");
        QFile::setPermissions(runtimeFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString dataFolder() const { return m_home.path() + u"/.local/share/Orvane/Orvane"_s; }
    QString runtimeFolder() const { return m_home.path() + u"/runtime"_s; }

    // A copy of the year as its database; the app takes the year's first device as its own.
    void fillWithTheYear(const bench::SyntheticYearDatabase& year)
    {
        if (!QFile::copy(year.databasePath(), dataFolder() + u"/timetracker.db"_s))
            throw std::runtime_error("the year's database cannot be copied into the app's home");
        const QString deviceId = year.year.options().deviceIds.first();
        QFile idFile(dataFolder() + u"/device_id.txt"_s);
        if (!idFile.open(QIODevice::WriteOnly) || idFile.write(deviceId.section(u'-', 1).toUtf8()) < 0)
            throw std::runtime_error("the device id cannot be written");
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString home = m_home.path();
        env.insert(u"HOME"_s, home);
        env.insert(u"XDG_CONFIG_HOME"_s, home + u"/.config"_s);
        env.insert(u"XDG_DATA_HOME"_s, home + u"/.local/share"_s);
        env.insert(u"XDG_CACHE_HOME"_s, home + u"/.cache"_s);
        env.insert(u"XDG_STATE_HOME"_s, home + u"/.local/state"_s);
        env.insert(u"XDG_RUNTIME_DIR"_s, runtimeFolder());
        env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        env.remove(u"WAYLAND_DISPLAY"_s);
        env.remove(u"ORVANE_BACKEND_URL"_s); // fully local, as the build settings have it
        env.remove(u"ORVANE_BACKEND_KEY"_s);
        return env;
    }

private:
    QTemporaryDir m_home{QDir::tempPath() + u"/orvane-idle-XXXXXX"_s};
};

// A tray host on the display, as a desktop's panel would be, once its window is up; none when it is not installed.
std::unique_ptr<QProcess> startTrayHost()
{
    if (QStandardPaths::findExecutable(u"trayer"_s).isEmpty())
        return nullptr;
    auto trayer = std::make_unique<QProcess>();
    trayer->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    trayer->setStandardOutputFile(QProcess::nullDevice());
    trayer->start(u"trayer"_s, QStringList{});
    trayer->waitForStarted(5000);
    for (int attempt = 0; attempt < 100 && trayer->state() == QProcess::Running; ++attempt) {
        QProcess search;
        search.start(u"xdotool"_s, {u"search"_s, u"--class"_s, u"trayer"_s});
        if (search.waitForFinished(5000) && search.exitCode() == 0)
            return trayer;
        QThread::msleep(100);
    }
    std::printf("the tray host did not come up: the app runs without a tray icon\n");
    return trayer;
}

// The resident memory of a process, all of it and its anonymous part, in MB.
struct Memory {
    double residentMb = 0;
    double anonymousMb = 0;

    static Memory of(qint64 pid)
    {
        const std::string process = std::to_string(pid);
        return {double(bench::statusKb("VmRSS", process)) / 1024.0,
                double(bench::statusKb("RssAnon", process)) / 1024.0};
    }
};

struct RunningApp {
    AppHome home;
    std::unique_ptr<QProcess> trayHost;
    QProcess process;
    bool withFileCheck = true;
    Memory atStart;   // once start-up has settled
    Memory inTray;    // after the measured time

    qint64 pid() const { return process.processId(); }
    bool running() const { return process.state() == QProcess::Running; }
    // Waits, noticing meanwhile an end of the app (which only a wait on it sees); true while it still runs.
    bool runsAfter(int seconds) { return !process.waitForFinished(seconds * 1000) && running(); }

    void start()
    {
        QProcessEnvironment environment = home.environment();
        if (!withFileCheck)
            environment.insert(u"ORVANE_NO_FILE_CHECK"_s, u"1"_s);
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(QStringLiteral(ORVANE_APP_PATH), {u"--minimized"_s});
        if (!process.waitForStarted(10000) || !test::waitForStart(home.dataFolder(), 0, 180'000))
            throw std::runtime_error("the app did not start");
        std::printf("the app started hidden (pid %lld)\n", static_cast<long long>(pid()));
    }

    // Waits until start-up and its first jobs have settled: kSettledStretches stretches in a row under kSettledPercent
    // (start-up on the year takes a whole core for seconds; the settled app stays far under it), at most
    // kSettleCapSeconds.
    void settle()
    {
        std::printf("settling, processor use per %d s:", kSettleStretchSeconds);
        int quiet = 0;
        int waited = 0;
        while (quiet < kSettledStretches && waited < kSettleCapSeconds) {
            const double before = bench::processCpuSeconds(pid());
            if (!runsAfter(kSettleStretchSeconds))
                throw std::runtime_error("the app ended while settling");
            waited += kSettleStretchSeconds;
            const double percent = 100.0 * (bench::processCpuSeconds(pid()) - before) / kSettleStretchSeconds;
            quiet = percent < kSettledPercent ? quiet + 1 : 0;
            std::printf(" %.1f %%", percent);
            std::fflush(stdout);
        }
        std::printf(quiet >= kSettledStretches ? "; settled after %d s\n"
                                               : "; still busy after %d s, measuring anyway\n",
                    waited);
        QFile log(home.dataFolder() + u"/usage_events.log"_s);
        const bool trayed = log.open(QIODevice::ReadOnly) && !log.readAll().contains("Tray initialization failed");
        std::printf("%s\n", trayed ? "its icon is in the tray" : "no tray host: it runs without a tray icon");
        atStart = Memory::of(pid());
    }

    void stop()
    {
        if (running())
            ::kill(pid_t(pid()), SIGTERM);
        if (process.state() != QProcess::NotRunning && !process.waitForFinished(30000)) {
            std::printf("the app did not end within 30 s of SIGTERM: killed\n");
            process.kill();
            process.waitForFinished(5000);
        } else if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            std::printf("the app ended with status %d after SIGTERM\n", process.exitCode());
        }
        if (trayHost) {
            trayHost->terminate();
            trayHost->waitForFinished(5000);
        }
    }
};

RunningApp* app = nullptr;

int measuredSeconds()
{
    return qEnvironmentVariableIsSet("ORVANE_BENCH_SECONDS") ? qEnvironmentVariableIntValue("ORVANE_BENCH_SECONDS")
                                                             : 60;
}

void BM_IdleInTray(benchmark::State& state)
{
    for (auto _ : state) {
        const double cpuBefore = bench::processCpuSeconds(app->pid());
        const qint64 switchesBefore = voluntarySwitches(app->pid());
        QElapsedTimer wall;
        wall.start();
        if (!app->runsAfter(measuredSeconds())) {
            state.SkipWithError("the app ended while it was measured");
            return;
        }
        app->inTray = Memory::of(app->pid());
        const double cpu = bench::processCpuSeconds(app->pid()) - cpuBefore;
        const double wakeups = double(voluntarySwitches(app->pid()) - switchesBefore);
        const double seconds = wall.elapsed() / 1000.0;
        const double percent = 100.0 * cpu / seconds;
        state.counters["cpu_percent"] = percent;
        state.counters["wakeups_per_s"] = wakeups / seconds;
        std::printf("idle CPU, hidden in the tray, on the year: %.3f %% (target <= %.2f %%: %s), %.3f s of processor "
                    "time over %.1f s; %.1f wakeups per second\n",
                    percent, kTargetPercent, percent <= kTargetPercent ? "met" : "MISSED", cpu, seconds,
                    wakeups / seconds);
    }
}
BENCHMARK(BM_IdleInTray)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::isolateBenchmarkProcess();
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "no X display: run the bench under scripts/with-xvfb\n");
        return 1;
    }
    if (!linkPortIsFree()) {
        std::fprintf(stderr, "the browser link's port %d is taken: run the bench in a network namespace of its own: "
                             "unshare -n bash -c 'ip link set lo up; scripts/with-xvfb %s'\n",
                     int(kLocalWsPort), argv[0]);
        return 1;
    }
    // The year, built in a child process, with the first-run guide marked done.
    bench::SyntheticYearDatabase year;
    year.buildInChildProcess([](bench::SyntheticYearDatabase& database) {
        database.store->settings().setBool(setting_keys::kOnboardingCompleted, true);
    });
    // First without the check of the database file, for its memory only.
    RunningApp unchecked;
    unchecked.withFileCheck = false;
    try {
        unchecked.home.fillWithTheYear(year);
        unchecked.trayHost = startTrayHost();
        unchecked.start();
        unchecked.settle();
        if (!unchecked.runsAfter(measuredSeconds()))
            throw std::runtime_error("the app ended while it was measured");
        unchecked.inTray = Memory::of(unchecked.pid());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        unchecked.stop();
        return 1;
    }
    unchecked.stop();

    RunningApp running;
    try {
        running.home.fillWithTheYear(year);
        running.trayHost = startTrayHost();
        running.start();
        running.settle();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        running.stop();
        return 1;
    }
    app = &running;
    benchmark::RunSpecifiedBenchmarks();
    app = nullptr;
    running.stop();
    benchmark::Shutdown();

    const auto compare = [](const char* when, const Memory& checked, const Memory& without) {
        const double more = checked.residentMb - without.residentMb;
        std::printf("memory %-28s %.1f MB (anonymous %.1f) with the file check, %.1f MB (anonymous %.1f) without: "
                    "%+.1f MB (target at most %.0f MB more): %s\n",
                    when, checked.residentMb, checked.anonymousMb, without.residentMb, without.anonymousMb, more,
                    kCheckMemoryTargetMb, more <= kCheckMemoryTargetMb ? "met" : "MISSED");
    };
    compare("at start:", running.atStart, unchecked.atStart);
    compare("hidden in the tray:", running.inTray, unchecked.inTray);
    return 0;
}
