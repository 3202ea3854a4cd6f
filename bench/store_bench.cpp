// Recording and reading usage events on a database holding a synthetic year (365 days x 1,000 events, three
// devices). Prints the database size per event after the benchmarks.

#include "core/clock.h"
#include "store/sql.h"
#include "store/store_internals.h"
#include "support/store_synthetic_year.h"
#include "synthetic_year_database.h"
#include "support/test_environment.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

using orvane::SqliteService;
using orvane::UsageEvent;
using orvane::test::SyntheticYear;

struct World : orvane::bench::SyntheticYearDatabase {
    int freshDay = 0; // days after the year used for new batches
};

World* world = nullptr;

// A batch of 100 events the database has not seen: one device's events of a day after the year.
QList<UsageEvent> freshBatch()
{
    const QDate day = world->year.lastDay().addDays(++world->freshDay);
    return world->year.eventsForDay(day).mid(0, 100);
}

void BM_RecordBatchOf100New(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const auto batch = freshBatch();
        state.ResumeTiming();
        world->store->insertUsageEvents(batch);
    }
}
BENCHMARK(BM_RecordBatchOf100New)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_RecordBatchOf100Replayed(benchmark::State& state)
{
    // The same segments again (a replayed spool): every event is merged into its stored row.
    const auto batch = world->year.eventsForDay(world->year.lastDay().addDays(-3)).mid(0, 100);
    for (auto _ : state)
        world->store->insertUsageEvents(batch);
}
BENCHMARK(BM_RecordBatchOf100Replayed)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_ReadOneDay(benchmark::State& state)
{
    const QDate day = world->year.options().firstDay.addDays(200);
    qsizetype events = 0;
    for (auto _ : state) {
        const auto read = world->store->getUsageEventsForDate(day);
        events = read.size();
        benchmark::DoNotOptimize(read.data());
    }
    state.counters["events"] = static_cast<double>(events);
}
BENCHMARK(BM_ReadOneDay)->Unit(benchmark::kMillisecond);

void BM_MaxTimestampOfOneDay(benchmark::State& state)
{
    const QDate day = world->year.options().firstDay.addDays(200);
    for (auto _ : state)
        benchmark::DoNotOptimize(world->store->getMaxEventTimestampForDate(day));
}
BENCHMARK(BM_MaxTimestampOfOneDay)->Unit(benchmark::kMicrosecond);

void printSizePerEvent()
{
    SQLite::Database& db = orvane::StoreInternals::database(*world->store);
    db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    const qint64 events = orvane::sql::scalar(db, u"SELECT COUNT(*) FROM usage_events"_s).toLongLong();
    const qint64 bytes = QFileInfo(world->folder.filePath(u"timetracker.db"_s)).size();
    std::printf("database: %lld events, %lld bytes, %.1f bytes per event\n", static_cast<long long>(events),
                static_cast<long long>(bytes), static_cast<double>(bytes) / static_cast<double>(events));
}

} // namespace

int main(int argc, char** argv)
{
    orvane::test::isolateHome();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    World instance;
    world = &instance;
    instance.build();
    printSizePerEvent();
    std::printf("database file: %s\n", qPrintable(instance.databasePath()));

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
