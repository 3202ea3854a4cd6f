// The whole load of the insights page for one choice (every query of the selection and the records built) on the
// synthetic year (365 days x 1,000 events, three devices) with a year of work sessions on twelve tasks, in a time
// zone whose local days cut UTC days in two. Targets: day at most 30 ms, week 40 ms, month 60 ms, year 150 ms.

#include "core/clock.h"
#include "store/savepoint.h"
#include "store/sql.h"
#include "store/store_internals.h"
#include "support/test_environment.h"
#include "synthetic_year_database.h"
#include "store/sqlite_service.h"
#include "ui/pages/insights/insights_figures.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>

using namespace Qt::StringLiterals;

namespace {

using orvane::InsightsFigures;
using orvane::InsightsLoadAnswer;
using orvane::InsightsScope;
using orvane::InsightsSelection;

orvane::bench::SyntheticYearDatabase* world = nullptr;

const char* const kScopeNames[] = {"day", "week", "month", "year"};
const double kTargetsMs[] = {30, 40, 60, 150};

// Twelve tasks under three categories, each worked on for half an hour on most days of the year.
void addWorkSessions(orvane::SqliteService& store, const QDate& first, int days)
{
    QStringList tasks;
    for (int c = 0; c < 3; ++c) {
        orvane::Tasks category;
        category.title = u"Category %1"_s.arg(c);
        category.taskType = u"category"_s;
        const QString categoryId = store.tasks().insertTask(category);
        for (int i = 0; i < 4; ++i) {
            orvane::Tasks task;
            task.title = u"Task %1.%2"_s.arg(c).arg(i);
            task.parentId = categoryId;
            tasks.append(store.tasks().insertTask(task));
        }
    }
    SQLite::Database& db = orvane::StoreInternals::database(store);
    orvane::Savepoint batch(db, "bench_sessions");
    for (int d = 0; d < days; ++d) {
        for (int i = 0; i < tasks.size(); ++i) {
            if ((d + i) % 3 == 0)
                continue;
            const qint64 start = first.addDays(d).startOfDay().addSecs(8 * 3600 + i * 2400).toMSecsSinceEpoch();
            orvane::sql::execute(db,
                                 u"INSERT INTO task_sessions (id, task_id, start_time, end_time, duration_seconds, "
                                 "created_at) VALUES (?, ?, ?, ?, ?, ?)"_s,
                                 {orvane::sql::newUuid(), tasks[i], start, start + 1'800'000, 1800, start});
        }
    }
    batch.release();
}

// One load: the question asked of the store and its answer shaped into the page's records.
orvane::InsightsData load(const InsightsSelection& selection, std::optional<QList<orvane::DeviceOverview>>& devices)
{
    const QDateTime now = world->clock.now();
    InsightsLoadAnswer answer =
        world->store->ask<InsightsLoadAnswer>(InsightsFigures::question(selection, now, devices));
    devices = answer.devices;
    return InsightsFigures::shape(selection, now, std::move(answer));
}

void BM_InsightsLoad(benchmark::State& state)
{
    const auto scope = static_cast<InsightsScope>(state.range(0));
    InsightsSelection selection;
    selection.scope = scope;
    selection.selectedDate = QDateTime(world->year.options().firstDay.addDays(169), QTime(15, 0)); // a Wednesday in June
    std::optional<QList<orvane::DeviceOverview>> devices;
    for (auto _ : state)
        benchmark::DoNotOptimize(load(selection, devices));
    state.SetLabel(kScopeNames[state.range(0)]);
}
BENCHMARK(BM_InsightsLoad)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The page's first load also reads the device list, which walks every event; later choices reuse it.
void BM_InsightsFirstLoad(benchmark::State& state)
{
    InsightsSelection selection;
    selection.selectedDate = QDateTime(world->year.options().firstDay.addDays(169), QTime(15, 0));
    for (auto _ : state) {
        std::optional<QList<orvane::DeviceOverview>> devices;
        benchmark::DoNotOptimize(load(selection, devices));
    }
    state.SetLabel("first day load, device list included");
}
BENCHMARK(BM_InsightsFirstLoad)->Unit(benchmark::kMillisecond);

// Prints each scope's mean against its target after the runs.
class TargetReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string label = run.report_label;
            for (int i = 0; i < 4; ++i) {
                if (label == kScopeNames[i]) {
                    const double ms = run.GetAdjustedRealTime();
                    std::printf("insights %-5s load: %7.2f ms (target %.0f ms) %s\n", kScopeNames[i], ms, kTargetsMs[i],
                                ms <= kTargetsMs[i] ? "ok" : "OVER");
                }
            }
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    orvane::test::isolateHome();
    // Local days that cut UTC days in two: ranges read their partial days from the events.
    qputenv("TZ", "Asia/Shanghai");
    tzset();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    orvane::bench::SyntheticYearDatabase instance;
    world = &instance;
    instance.build();
    addWorkSessions(*instance.store, instance.year.options().firstDay, instance.year.options().days);

    TargetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
