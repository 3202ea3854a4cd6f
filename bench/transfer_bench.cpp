// Export of the synthetic year (365 days x 1,000 events, three devices, and the rules tables) to JSON and to CSV,
// and a replace-mode import of that JSON into an empty store, each as the app runs them on the database worker:
// with a job control that counts the rows (the import's counting pass included) and is checked for a cancel
// between rows. Targets: each at most 15 s; the import's peak memory growth under 100 MB whatever the file's
// size (it reads the file piece by piece). Prints the figures against the targets after the runs.

#include "analysis/transfer/data_export_service.h"
#include "analysis/transfer/data_import_service.h"
#include "store/job_control.h"
#include "store/store_options.h"
#include "support/test_environment.h"
#include "process_memory.h"
#include "synthetic_year_database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

using namespace Qt::StringLiterals;

namespace {

using namespace orvane;

constexpr double kTargetSeconds = 15.0;
constexpr double kTargetImportGrowthMb = 100.0;

bench::SyntheticYearDatabase* world = nullptr;
QString jsonPath;

struct Figures {
    double seconds = 0;
    double growthMb = 0;
    double growthTargetMb = 0; // 0: no memory target
};

// Runs the step once, measuring its time and how far the resident size rose above where it started.
template <typename Step>
Figures measure(Step step)
{
    const long before = bench::startPeakMeasurement();
    QElapsedTimer timer;
    timer.start();
    step();
    Figures figures;
    figures.seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    figures.growthMb = static_cast<double>(bench::statusKb("VmHWM") - before) / 1024.0;
    return figures;
}

QList<std::pair<std::string, Figures>> results;

void report(benchmark::State& state, const std::string& name, Figures figures, double growthTargetMb = 0)
{
    figures.growthTargetMb = growthTargetMb;
    state.SetIterationTime(figures.seconds);
    state.counters["peak_growth_MB"] = figures.growthMb;
    results.append({name, figures});
}

void BM_ExportYearJson(benchmark::State& state)
{
    for (auto _ : state) {
        ExportResult result;
        JobControl control;
        const Figures figures = measure([&] {
            result = DataExportService(*world->store, world->clock, world->folder.filePath(u"exports"_s))
                         .exportData(kAllExportDataTypes, ExportFormat::Json, {}, {}, &control);
        });
        jsonPath = result.path;
        state.counters["rows"] = static_cast<double>(result.recordCount);
        state.counters["file_MB"] = static_cast<double>(result.sizeBytes) / (1024.0 * 1024.0);
        report(state, "export JSON", figures);
    }
}
BENCHMARK(BM_ExportYearJson)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

void BM_ExportYearCsv(benchmark::State& state)
{
    for (auto _ : state) {
        ExportResult result;
        JobControl control;
        const Figures figures = measure([&] {
            result = DataExportService(*world->store, world->clock, world->folder.filePath(u"exports"_s))
                         .exportData(kAllExportDataTypes, ExportFormat::Csv, {}, {}, &control);
        });
        state.counters["rows"] = static_cast<double>(result.recordCount);
        state.counters["folder_MB"] = static_cast<double>(result.sizeBytes) / (1024.0 * 1024.0);
        report(state, "export CSV", figures);
    }
}
BENCHMARK(BM_ExportYearCsv)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

void BM_ImportYearJsonReplace(benchmark::State& state)
{
    for (auto _ : state) {
        QTemporaryDir folder;
        StoreOptions options;
        options.dataFolder = folder.path();
        SqliteService empty(world->clock, options);
        empty.open();
        state.counters["file_MB"] = static_cast<double>(QFileInfo(jsonPath).size()) / (1024.0 * 1024.0);
        ImportResult result;
        JobControl control;
        const Figures figures = measure([&] {
            result = DataImportService(empty, world->clock).importFromJson(jsonPath, ImportMode::Replace, &control);
        });
        if (!result.success)
            state.SkipWithError(qPrintable(result.messages.value(0)));
        state.counters["rows"] = static_cast<double>(result.totalCount());
        report(state, "import JSON (replace, empty store)", figures, kTargetImportGrowthMb);
    }
}
BENCHMARK(BM_ImportYearJsonReplace)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    orvane::test::isolateHome();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    bench::SyntheticYearDatabase instance;
    world = &instance;
    instance.build();

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\n%-36s %10s %12s   targets: <= %.0f s; import < %.0f MB growth\n", "step", "seconds",
                "peak +MB", kTargetSeconds, kTargetImportGrowthMb);
    for (const auto& [name, figures] : results) {
        const bool ok = figures.seconds <= kTargetSeconds
            && (figures.growthTargetMb == 0 || figures.growthMb < figures.growthTargetMb);
        std::printf("%-36s %10.2f %12.1f   %s\n", name.c_str(), figures.seconds, figures.growthMb,
                    ok ? "within target" : "OVER TARGET");
    }
    return 0;
}
