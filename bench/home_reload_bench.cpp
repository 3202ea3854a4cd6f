// The wide home page with 200 open todos in 4 categories, offscreen at 1280 × 800: the widget work of a reload
// that brings the same todos (what every written usage batch does while tracking), once up to the settled
// widgets (target at most 16 ms) and once up to the painted page (shown for reference).

#include "bench_home_page.h"
#include "core/change_bus.h"
#include "core/clock.h"
#include "store/database_worker.h"
#include "store/sqlite_service.h"
#include "store/store_options.h"
#include "support/test_environment.h"
#include "target_reporter.h"
#include "ui/pages/home/home_data_state.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int kTodos = 200;
constexpr double kTargetMs = 16;

struct World {
    QTemporaryDir folder;
    orvane::SystemClock clock;
    std::unique_ptr<orvane::ChangeBus> bus;
    std::unique_ptr<orvane::DatabaseWorker> worker;
};

World* world = nullptr;

orvane::StoreOptions optionsIn(const QString& folder)
{
    orvane::StoreOptions options;
    options.dataFolder = folder;
    return options;
}

void addTodos(orvane::SqliteService& store)
{
    QStringList categories;
    for (const QString& name : {u"Work"_s, u"Study"_s, u"Home"_s, u"Sport"_s}) {
        orvane::Tasks category;
        category.title = name;
        category.taskType = u"category"_s;
        categories.append(store.tasks().insertTask(category));
    }
    for (int i = 0; i < kTodos; ++i) {
        orvane::Tasks task;
        task.title = u"Open todo number %1"_s.arg(i + 1);
        task.parentId = categories[i % categories.size()];
        task.status = i % 7 == 0 ? u"paused"_s : u"pending"_s;
        task.actualDurationSeconds = 60 * i;
        store.tasks().insertTask(task);
    }
}

// Publishes the held day again with nothing changed (the device choice stays), as a usage batch's refresh does.
void reloads(benchmark::State& state, bool paint)
{
    orvane::bench::BenchHomePage home(*world->worker, world->clock, *world->bus);
    orvane::HomePage& page = home.page;
    while (world->worker->pendingJobs() > 0 || !page.state().heldData())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QApplication::processEvents();
    const QString device = page.state().heldData()->selectedDevice;
    for (auto _ : state) {
        page.state().selectDevice(device);
        QApplication::processEvents();
        if (paint) {
            const QPixmap painted = page.grab();
            benchmark::DoNotOptimize(painted.cacheKey());
        }
    }
    state.counters["todos"] = double(page.state().heldData()->todoTasks.size());
}

void BM_HomeReloadWidgetWork(benchmark::State& state)
{
    reloads(state, false);
}
BENCHMARK(BM_HomeReloadWidgetWork)->Unit(benchmark::kMillisecond);

void BM_HomeReloadToPaintedPage(benchmark::State& state)
{
    reloads(state, true);
}
BENCHMARK(BM_HomeReloadToPaintedPage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    orvane::test::isolateHome();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    World instance;
    world = &instance;
    {
        orvane::SqliteService store(instance.clock, optionsIn(instance.folder.path()));
        store.open();
        addTodos(store);
    }
    instance.bus = std::make_unique<orvane::ChangeBus>(instance.clock);
    instance.worker = std::make_unique<orvane::DatabaseWorker>(instance.clock, *instance.bus,
                                                               optionsIn(instance.folder.path()));
    instance.worker->wait([](orvane::SqliteService& store) { store.open(); });

    const auto targetFor = [](const std::string& name) -> std::optional<double> {
        if (name.find("Painted") != std::string::npos)
            return std::nullopt; // the whole painted page, for reference
        return kTargetMs;
    };
    orvane::bench::TargetReporter reporter(targetFor);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
