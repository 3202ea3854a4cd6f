// Activity blocks of one heavy day (1,000 events) and the evaluation of 20 weekly goals, on a database holding a
// synthetic year. Target: each at most 20 ms.

#include "store/queries/catalogue_query.h"
#include "analysis/activity_block_generator.h"
#include "analysis/goal_evaluator.h"
#include "cloud/backend_task_runner.h"
#include "core/change_bus.h"
#include "store/database_worker.h"
#include "store/sqlite_service.h"
#include "support/test_environment.h"
#include "synthetic_year_database.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>

namespace {

using orvane::ActivityBlockGenerator;
using orvane::Goal;
using orvane::GoalEvaluator;

orvane::bench::SyntheticYearDatabase* world = nullptr;

QDate heavyDay()
{
    return world->year.options().firstDay.addDays(200);
}

ActivityBlockGenerator generator()
{
    return ActivityBlockGenerator(*world->worker, world->clock, [] { return QStringLiteral("user-1"); });
}

// Every run rebuilds the day from nothing stored: all blocks are new and written.
void BM_BlocksOfAHeavyDayFromScratch(benchmark::State& state)
{
    const QDateTime day = heavyDay().startOfDay().addSecs(12 * 3600);
    const QString date = day.date().toString(Qt::ISODate);
    qsizetype blocks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        world->worker->wait([date](orvane::SqliteService& store) { store.activityBlocks().deleteBlocksForDate(date); });
        state.ResumeTiming();
        blocks = orvane::test::runTask(generator().generateForDate(day)).size();
    }
    const auto dayEvents = [day](orvane::SqliteService& store) { return store.usageEvents().getEventsForDate(day.date()); };
    state.counters["events"] = static_cast<double>(world->worker->wait(dayEvents).size());
    state.counters["blocks"] = static_cast<double>(blocks);
}
BENCHMARK(BM_BlocksOfAHeavyDayFromScratch)->Unit(benchmark::kMillisecond);

// The periodic tick's case: the day's blocks are stored already and nothing changed.
void BM_BlocksOfAHeavyDayUnchanged(benchmark::State& state)
{
    const QDateTime day = heavyDay().startOfDay().addSecs(12 * 3600);
    orvane::test::runTask(generator().generateForDate(day));
    for (auto _ : state)
        benchmark::DoNotOptimize(orvane::test::runTask(generator().generateForDate(day)));
}
BENCHMARK(BM_BlocksOfAHeavyDayUnchanged)->Unit(benchmark::kMillisecond);

void addGoals()
{
    const auto apps = world->store->ask<orvane::CatalogueAnswer>({{}, true, false}).apps;
    const auto types = world->store->usageTypes().getAll();
    for (int i = 0; i < 20; ++i) {
        Goal goal;
        goal.title = QStringLiteral("Goal %1").arg(i);
        goal.period = QStringLiteral("weekly");
        goal.targetType = i % 2 ? QStringLiteral("decrease") : QStringLiteral("increase");
        switch (i % 3) {
        case 0:
            goal.metricType = QStringLiteral("app");
            goal.metricKey = apps.value(i).key;
            break;
        case 1:
            goal.metricType = QStringLiteral("category");
            goal.metricKey = types.value(i % types.size()).id + QStringLiteral(",") + types.value((i + 1) % types.size()).id;
            break;
        default:
            goal.metricType = QStringLiteral("total");
        }
        world->store->goals().insertGoal(goal);
    }
}

void BM_TwentyWeeklyGoals(benchmark::State& state)
{
    GoalEvaluator evaluator(*world->worker, world->clock);
    const QDateTime at = heavyDay().startOfDay().addSecs(20 * 3600);
    qsizetype goals = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(goals = orvane::test::runTask(evaluator.evaluateAllGoals(at)).size());
    state.counters["goals"] = static_cast<double>(goals);
}
BENCHMARK(BM_TwentyWeeklyGoals)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    orvane::bench::isolateBenchmarkProcess();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    orvane::bench::SyntheticYearDatabase instance;
    world = &instance;
    instance.build();
    addGoals();
    instance.startWorker();
    std::printf("target: each at most 20 ms\n");

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
