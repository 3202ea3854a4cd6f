// The home page on a heavy day of the synthetic year (1,000 events on three devices, 20 tasks with sessions):
// the home data load (target at most 30 ms) and a day change up to the painted page offscreen (at most 100 ms).

#include "bench_home_page.h"
#include "cloud/backend_task_runner.h"
#include "core/change_bus.h"
#include "store/sql.h"
#include "store/sqlite_service.h"
#include "store/store_internals.h"
#include "support/test_environment.h"
#include "synthetic_year_database.h"
#include "target_reporter.h"
#include "ui/pages/home/home_data_state.h"
#include "widget_bench_process.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

using World = orvane::bench::SyntheticYearDatabase;

World* world = nullptr;

QDate heavyDay()
{
    return world->year.options().firstDay.addDays(200);
}

// Twenty todos in two categories, each with two sessions on the heavy day.
void addTasks(orvane::SqliteService& store)
{
    const QDate day = heavyDay();
    QStringList categories;
    for (const QString& name : {u"Work"_s, u"Study"_s}) {
        orvane::Tasks category;
        category.title = name;
        category.taskType = u"category"_s;
        categories.append(store.tasks().insertTask(category));
    }
    SQLite::Database& db = orvane::StoreInternals::database(store);
    for (int i = 0; i < 20; ++i) {
        orvane::Tasks task;
        task.title = u"Task %1"_s.arg(i + 1);
        task.parentId = categories[i % 2];
        task.status = i % 5 == 0 ? u"completed"_s : i % 3 == 0 ? u"paused"_s : u"pending"_s;
        task.actualDurationSeconds = 1800;
        const QString id = store.tasks().insertTask(task);
        for (int s = 0; s < 2; ++s) {
            const QDateTime start = day.startOfDay().addSecs((8 + i % 10) * 3600 + s * 1800);
            orvane::sql::execute(db,
                                 u"INSERT INTO task_sessions (id, task_id, start_time, end_time, created_at) "
                                  "VALUES (?, ?, ?, ?, ?)"_s,
                                 {u"s-%1-%2"_s.arg(i).arg(s), id, start.toMSecsSinceEpoch(),
                                  start.addSecs(1200).toMSecsSinceEpoch(), start.toMSecsSinceEpoch()});
        }
    }
}

void BM_HomeDataLoad(benchmark::State& state)
{
    orvane::HomeDataState home(*world->worker, world->clock, *world->bus);
    const QDateTime day = heavyDay().startOfDay().addSecs(12 * 3600);
    for (auto _ : state) {
        orvane::test::runTask(home.updateDate(day));
        benchmark::DoNotOptimize(home.heldData());
    }
    const orvane::HomeData* data = home.heldData();
    state.counters["tracks"] = double(data ? data->tracks.size() : 0);
    state.counters["todos"] = double(data ? data->todoTasks.size() : 0);
}
BENCHMARK(BM_HomeDataLoad)->Unit(benchmark::kMillisecond);

// Alternates between the heavy day and the day before it, and paints the whole page after each change.
void BM_DayChangeToPaintedPage(benchmark::State& state)
{
    orvane::bench::BenchHomePage home(*world->worker, world->clock, *world->bus);
    orvane::HomePage& page = home.page;
    while (world->worker->pendingJobs() > 0)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    int step = 0;
    for (auto _ : state) {
        const QDate day = heavyDay().addDays(-(step++ % 2));
        orvane::test::runTask(page.state().updateDate(day.startOfDay().addSecs(12 * 3600)));
        QApplication::processEvents();
        const QPixmap painted = page.grab();
        benchmark::DoNotOptimize(painted.cacheKey());
    }
}
BENCHMARK(BM_DayChangeToPaintedPage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    orvane::bench::prepareWidgetBenchProcess("Asia/Shanghai");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    World instance;
    world = &instance;
    instance.build();
    addTasks(*instance.store);
    instance.startWorker();

    const auto targetFor = [](const std::string& name) -> std::optional<double> {
        return name.find("DayChange") != std::string::npos ? 100 : 30;
    };
    orvane::bench::TargetReporter reporter(targetFor);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
