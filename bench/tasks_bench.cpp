// The task page's list on a store with 2,000 tasks over 12 categories and a year of work sessions: building the
// filtered list with each task's time in the period (target: at most 50 ms), and one keystroke of a pinyin
// search over the loaded list (target: at most 5 ms).

#include "core/change_bus.h"
#include "store/database_worker.h"
#include "store/sqlite_service.h"
#include "support/fake_clock.h"
#include "support/test_environment.h"
#include "task_year.h"
#include "ui/pages/tasks/task_page_state.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <memory>

namespace {

using namespace Qt::StringLiterals;
using orvane::TaskPageState;
using orvane::TimeRange;

struct World {
    QTemporaryDir folder;
    orvane::test::FakeClock clock{QDate(2026, 1, 1).startOfDay()};
    std::unique_ptr<orvane::SqliteService> store; // fills the database, then gives way to the worker
    std::unique_ptr<orvane::ChangeBus> bus;
    std::unique_ptr<orvane::DatabaseWorker> worker;
    std::unique_ptr<TaskPageState> state;
    orvane::bench::TaskYear tasks;

    void build()
    {
        orvane::StoreOptions options;
        options.dataFolder = folder.path();
        store = std::make_unique<orvane::SqliteService>(clock, options);
        tasks.fill(*store, clock);
        store.reset();
        bus = std::make_unique<orvane::ChangeBus>(clock);
        worker = std::make_unique<orvane::DatabaseWorker>(clock, *bus, options);
        state = std::make_unique<TaskPageState>(*worker, clock, *bus);
        waitForList();
    }

    // Runs the event loop until the list's load under way has published.
    void waitForList()
    {
        while (state->taskList().isBusy())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
};

World* world = nullptr;

void BM_BuildFilteredTaskList(benchmark::State& state)
{
    const auto range = static_cast<TimeRange>(state.range(0));
    world->state->filter().setTimeRange(range);
    world->state->filter().setSearch({});
    qsizetype listed = 0;
    for (auto _ : state) {
        world->state->taskList().invalidate();
        world->waitForList();
        listed = world->state->taskList().state().value()->size();
    }
    state.counters["tasks"] = static_cast<double>(listed);
}
BENCHMARK(BM_BuildFilteredTaskList)
    ->Arg(static_cast<int>(TimeRange::Week))
    ->Arg(static_cast<int>(TimeRange::Year))
    ->Arg(static_cast<int>(TimeRange::All))
    ->Unit(benchmark::kMillisecond);

void BM_PinyinSearchKeystroke(benchmark::State& state)
{
    world->state->filter().setTimeRange(TimeRange::Year);
    world->state->filter().setSearch({});
    const QStringList keystrokes{u"z"_s, u"zh"_s, u"zhe"_s, u"zhen"_s, u"zheng"_s, u"zhengl"_s, u"zhengli"_s};
    int next = 0;
    qsizetype found = 0;
    for (auto _ : state) {
        world->state->filter().setSearch(keystrokes[next++ % keystrokes.size()]);
        world->waitForList();
        found = world->state->taskList().state().value()->size();
    }
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_PinyinSearchKeystroke)->Unit(benchmark::kMillisecond);

// Prints the two figures against their targets after the runs.
class TargetReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const double ms = run.GetAdjustedRealTime(); // in the run's unit, milliseconds here
            const std::string name = run.benchmark_name();
            if (name.find("BuildFilteredTaskList") != std::string::npos)
                std::printf("  -> building the filtered list: %.2f ms (target <= 50 ms)\n", ms);
            else if (name.find("PinyinSearchKeystroke") != std::string::npos)
                std::printf("  -> one pinyin search keystroke: %.3f ms (target <= 5 ms)\n", ms);
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    orvane::test::isolateHome();
    // Weeks and months start at local midnight: a zone that is not UTC.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    World instance;
    world = &instance;
    std::printf("building %d tasks over %d categories with a year of sessions...\n", orvane::bench::TaskYear::kTasks, orvane::bench::TaskYear::kCategories);
    instance.build();
    std::printf("%lld sessions\n", static_cast<long long>(instance.tasks.sessions));

    TargetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
