// How the interface thread fares while the heavy work of the app runs on the synthetic year (365 days x 1,000
// events, three devices, with 2,000 tasks and a year of their sessions) through the app's own classes, the
// database on its worker as the app runs it: the insights loads (day with the device list, week, month, year),
// the record editor showing a day of about 1,500 events, a search keystroke in the task list of 2,000 tasks, a
// JSON export and a replace import of the whole year (with the data section's progress view polling), the deletion
// of a category of the imported year, the merge of the year into a copy of its store, and the
// year's sync with the stand-in backend (its own process): the upload, then the full first download of it into
// an empty second store. For each case: the worst lateness of a 10 ms timer (the longest interface stall, target
// at most 50 ms) and when it came, the worst lateness of a 1-second timer (the tracker's tick, target at most
// 100 ms), the wall time, and for the import the peak memory growth (target under 100 MB); during the export and
// the imports and the category's deletion, how long a page's load and a tracking batch asked meanwhile waited for
// their answers (target at most 100 ms each). An idle stretch first
// shows what the machine itself adds to the figures.

#include "analysis/transfer/data_export_service.h"
#include "analysis/transfer/data_import_service.h"
#include "core/change_bus.h"
#include "core/spawn.h"
#include "job_answer_times.h"
#include "process_memory.h"
#include "stall_measure.h"
#include "standin_sync_world.h"
#include "store/commands/usage_type_commands.h"
#include "store/database_worker.h"
#include "store/job_control.h"
#include "store/savepoint.h"
#include "store/store_internals.h"
#include "store/usage_event_dao.h"
#include "support/fake_clock.h"
#include "support/fake_date_time_picker.h"
#include "synthetic_year_database.h"
#include "task_year.h"
#include "ui/pages/insights/insights_state.h"
#include "ui/pages/settings/data/data_cleaner_section.h"
#include "ui/pages/settings/data/data_details_page.h"
#include "ui/pages/settings/data/job_progress_view.h"
#include "ui/pages/tasks/task_page_state.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <QCoro/QCoroTask>

#include <cstdio>
#include <malloc.h>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

using namespace Qt::StringLiterals;
using namespace orvane;
using bench::CaseFigures;
using bench::measure;

constexpr qint64 kStallTargetMs = 50;
constexpr qint64 kTickTargetMs = 100;
constexpr double kImportGrowthTargetMb = 100;
constexpr int kEditorDayEvents = 1500;
constexpr qint64 kAnswerTargetMs = 100; // a page's load or a tracking batch asked while an export or import runs

const char* verdict(bool met)
{
    return met ? "met" : "missed";
}

void print(const std::string& name, const CaseFigures& figures)
{
    std::printf("%-40s stall %5lld ms (<= %lld: %s; at %.2f s; busy %lld ms)  tick late %5lld ms (<= %lld: %s)  "
                "wall %7.2f s",
                name.c_str(), static_cast<long long>(figures.stallMs), static_cast<long long>(kStallTargetMs),
                verdict(figures.stallMs <= kStallTargetMs), static_cast<double>(figures.stallAtMs) / 1000.0,
                static_cast<long long>(figures.busyMs),
                static_cast<long long>(figures.tickLatenessMs),
                static_cast<long long>(kTickTargetMs), verdict(figures.tickLatenessMs <= kTickTargetMs),
                figures.seconds);
    if (figures.growthMb) {
        std::printf("  peak memory +%.1f MB (< %.0f: %s)", *figures.growthMb, kImportGrowthTargetMb,
                    verdict(*figures.growthMb < kImportGrowthTargetMb));
    }
    std::printf("\n");
    std::fflush(stdout);
}

// How long a page's load and a tracking batch, asked every 250 ms while the case ran, waited for their answers.
void printAnswers(const bench::JobAnswerTimes& answers)
{
    for (const auto& [name, worst] : {std::pair("page load", answers.pageLoad()),
                                      std::pair("tracking batch", answers.trackingBatch())}) {
        std::printf("  %-38s answered within %5lld ms (<= %lld: %s; asked at %.2f s), median %lld ms, %d asked\n",
                    name, static_cast<long long>(worst.ms), static_cast<long long>(kAnswerTargetMs),
                    verdict(worst.ms <= kAnswerTargetMs), static_cast<double>(worst.atMs) / 1000.0,
                    static_cast<long long>(worst.medianMs), worst.asked);
    }
    std::fflush(stdout);
}

void measureAndPrint(const std::string& name, const std::function<void()>& start, const std::function<bool()>& done)
{
    print(name, measure(start, done));
}

// A second stretch of usage on one day, from a device of its own, so that the day holds about 1,500 events (a
// few run past local midnight).
void addEventsToDay(SqliteService& store, const QDate& day, int count)
{
    test::SyntheticYear::Options options;
    options.firstDay = day;
    options.days = 1;
    options.eventsPerDay = count;
    options.deviceIds = {u"linux-0e9d7c55-1f0a-4c3b-8e62-bb41d5a7c903"_s};
    UsageEventDao& dao = StoreInternals::daos(store).usageEvents;
    Savepoint batch(StoreInternals::database(store), "bench_extra_day");
    for (const UsageEvent& event : test::SyntheticYear(options).eventsForDay(day))
        dao.insertUsageEvent(event);
    batch.release();
}

void insightsCases(DatabaseWorker& worker, const Clock& clock, ChangeBus& bus, const QDate& firstDay)
{
    InsightsState insights(worker, clock, bus);
    const auto loaded = [&] { return !insights.isBusy(); };
    measureAndPrint("insights day (first load, device list)",
                    [&] { insights.jumpToDate(QDateTime(firstDay.addDays(169), QTime(15, 0))); }, loaded);
    const std::pair<const char*, InsightsScope> scopes[] = {
        {"insights week", InsightsScope::Week}, {"insights month", InsightsScope::Month},
        {"insights year", InsightsScope::Year}, {"insights day", InsightsScope::Day}};
    for (const auto& [name, scope] : scopes)
        measureAndPrint(name, [&, scope] { insights.switchScope(scope); }, loaded);
}

// The data section's progress view, in a window shown before the job starts as the app has it, with the button
// that started the job.
struct ProgressWindow {
    QWidget window;
    QPushButton* startedBy = new QPushButton(u"Start"_s, &window);
    JobProgressView* view = new JobProgressView(&window);

    ProgressWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(startedBy);
        layout->addWidget(view);
        window.resize(600, 200);
        window.show();
        QCoreApplication::processEvents();
    }
};

// Export and import as the data section runs them: one job each on a database worker, the progress view
// reading the job's control every 50 ms meanwhile.
QString exportCase(DatabaseWorker& worker, const Clock& clock, const QString& folder, const QDate& day)
{
    ProgressWindow progress;
    std::optional<ExportResult> result;
    QString error;
    bool finished = false;
    auto run = [&]() -> QCoro::Task<> {
        auto control = std::make_shared<JobControl>();
        progress.view->watch(control, *progress.startedBy);
        auto job = [clock = &clock, folder, control](TableTransferStore& source) {
            return DataExportService(source, *clock, folder)
                .exportData(kAllExportDataTypes, ExportFormat::Json, {}, {}, control.get());
        };
        try {
            result = co_await worker.readSnapshot(std::move(job));
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        progress.view->stop();
        finished = true;
    };
    std::optional<bench::JobAnswerTimes> answers;
    print("export JSON (whole year)", measure([&] {
        answers.emplace(worker, day);
        spawn(run(), u"bench_export"_s);
    }, [&] { return finished; }));
    printAnswers(*answers);
    if (!result) {
        std::printf("  export failed: %s\n", qPrintable(error));
        return {};
    }
    std::printf("  %lld rows, %.0f MB\n", static_cast<long long>(result->recordCount),
                static_cast<double>(result->sizeBytes) / (1024.0 * 1024.0));
    return result->path;
}

// Deleting a category of the year as the category screen does, its events (about a quarter of the year) going to
// another: the events move in slices with the other jobs between them, then the type goes.
void categoryDeleteCase(DatabaseWorker& worker, const QDate& day)
{
    // Counted before the case, not in it.
    std::optional<qint64> moving;
    auto count = [&]() -> QCoro::Task<> {
        auto job = [](SqliteService& store) {
            return StoreInternals::database(store).execAndGet("SELECT COUNT(*) FROM usage_events WHERE type = 'work'")
                .getInt64();
        };
        moving = co_await worker.run(std::move(job));
    };
    spawn(count(), u"bench_category_count"_s);
    while (!moving)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    bool finished = false;
    auto run = [&]() -> QCoro::Task<> {
        co_await worker.runSliced(commands::DeleteUsageType{u"work"_s, u"productivity"_s});
        finished = true;
    };
    std::optional<bench::JobAnswerTimes> answers;
    print("category delete (its events moved)", measure([&] {
        answers.emplace(worker, day);
        spawn(run(), u"bench_category_delete"_s);
    }, [&] { return finished; }));
    printAnswers(*answers);
    std::printf("  %lld events moved\n", static_cast<long long>(*moving));
}

// An import of the exported year as the data section runs it, into the store of the worker; returns whether it
// succeeded.
bool importCase(DatabaseWorker& worker, const Clock& clock, const QString& path, const QDate& day, ImportMode mode,
                const std::string& name)
{
    ProgressWindow progress;
    ImportResult result;
    bool finished = false;
    auto run = [&]() -> QCoro::Task<> {
        auto control = std::make_shared<JobControl>();
        progress.view->watch(control, *progress.startedBy);
        auto job = [path, mode, clock = &clock, control](SqliteService& store, const SliceBreak& pause) {
            return DataImportService(store, *clock).importFromJson(path, mode, control.get(), pause);
        };
        result = co_await worker.runSliced(std::move(job));
        progress.view->stop();
        finished = true;
    };
    const long before = bench::startPeakMeasurement();
    std::optional<bench::JobAnswerTimes> answers;
    CaseFigures figures = measure([&] {
        answers.emplace(worker, day);
        spawn(run(), u"bench_import"_s);
    }, [&] { return finished; });
    figures.growthMb = static_cast<double>(bench::statusKb("VmHWM") - before) / 1024.0;
    print(name, figures);
    printAnswers(*answers);
    if (!result.success) {
        std::printf("  import failed: %s\n", qPrintable(result.messages.value(0)));
        return false;
    }
    std::printf("  %lld rows from %.0f MB\n", static_cast<long long>(result.totalCount()),
                static_cast<double>(QFileInfo(path).size()) / (1024.0 * 1024.0));
    return true;
}

// The year replaces the tables of a new store, and a category of it is deleted there.
void replaceImportCases(const Clock& clock, const QString& path, const QDate& day)
{
    QTemporaryDir folder;
    ChangeBus bus(clock);
    DatabaseWorker worker(clock, bus, bench::storeOptionsIn(folder.path()));
    if (importCase(worker, clock, path, day, ImportMode::Replace, "import JSON (replace, whole year)"))
        categoryDeleteCase(worker, day);
}

// The year merged into a copy of the store it was exported from: every row meets its stored twin, unchanged
// since, and replaces it.
void mergeImportCase(DatabaseWorker& source, const Clock& clock, const QString& path, const QDate& day)
{
    QTemporaryDir folder;
    auto copy = [into = folder.filePath(u"timetracker.db"_s)](SqliteService& store) {
        SQLite::Statement vacuum(StoreInternals::database(store), "VACUUM INTO ?");
        vacuum.bind(1, into.toStdString());
        vacuum.exec();
    };
    source.wait(copy);
    ChangeBus bus(clock);
    DatabaseWorker worker(clock, bus, bench::storeOptionsIn(folder.path()));
    worker.wait([](SqliteService& store) { store.open(); }); // open and in use, as the app's store is
    importCase(worker, clock, path, day, ImportMode::Merge, "import JSON (merge, year into the year)");
}

// The export of the year, then its replace import into a new store and the deletion of a category there, and its
// merge into a copy of the exported store.
void transferCases(DatabaseWorker& worker, const Clock& clock, const QString& folder, const QDate& day)
{
    const QString exported = exportCase(worker, clock, folder, day);
    if (exported.isEmpty())
        return;
    replaceImportCases(clock, exported, day);
    mergeImportCase(worker, clock, exported, day);
}

// The record editor opened on the day, wide enough for its table, until the day's rows are shown. As in the app,
// the page opens inside a window already on screen (whose first paint is not the page's).
void editorCase(DatabaseWorker& worker, const QDate& day)
{
    test::FakeClock clock(QDateTime(day, QTime(22, 0)));
    test::FakeDateTimePicker picker;
    QWidget window;
    window.resize(1100, 800);
    window.show();
    QCoreApplication::processEvents();
    DataDetailsPage page(worker, clock, picker, &window);
    page.resize(window.size());
    page.hide();
    bool loaded = false;
    QObject::connect(page.editor(), &DataCleanerSection::loaded, [&] { loaded = true; });
    print("record editor, day of ~1,500 events", measure([&] { page.show(); }, [&] { return loaded; }));
    std::printf("  %lld events shown in a %s\n", static_cast<long long>(page.editor()->state().rawLogs.size()),
                page.editor()->showsTable() ? "table" : "list of cards");
}

void taskSearchCase(DatabaseWorker& worker, const Clock& clock, ChangeBus& bus)
{
    std::unique_ptr<TaskPageState> tasks;
    const auto listed = [&] { return !tasks->taskList().isBusy(); };
    measureAndPrint(
        "task list of 2,000 (first load)", [&] { tasks = std::make_unique<TaskPageState>(worker, clock, bus); },
        listed);
    measureAndPrint("task search, typing \"zhen\"", [&] { tasks->filter().setSearch(u"zhen"_s); }, listed);
    measureAndPrint("task search, keystroke to \"zheng\"", [&] { tasks->filter().setSearch(u"zheng"_s); }, listed);
    std::printf("  %lld tasks found\n", static_cast<long long>(tasks->taskList().state().value()->size()));
}

// Runs whole syncs of the device until it holds the expected usage events or a sync brings nothing more (each
// takes a bounded number of pages per table): one sync when nothing is expected.
void syncCase(const std::string& name, bench::StandinDevice& device, qint64 expected)
{
    bool finished = false;
    qint64 events = 0;
    int runs = 0;
    auto run = [&]() -> QCoro::Task<> {
        const SimpleSyncService::Progress noProgress;
        auto count = [](SqliteService& store) { return SyncedTableStore(store).rowCount(u"usage_events"_s); };
        qint64 before = -1;
        while (runs == 0 || (events < expected && events != before && runs < 100)) {
            before = events;
            const BoundStore round = device.engine->bind(u"bench"_s);
            co_await device.engine->syncBidirectionalBatch(round, noProgress);
            events = co_await device.worker.run(count);
            ++runs;
        }
        finished = true;
    };
    print(name, measure([&] { spawn(run(), u"bench_sync"_s); }, [&] { return finished; }));
    std::printf("  %lld usage events in the store after %d syncs\n", static_cast<long long>(events), runs);
}

void syncCases(bench::StandinSyncWorld& world)
{
    syncCase("sync upload of the year", *world.uploader, 0);
    syncCase("sync full first download of the year", *world.downloader, world.uploader->events());
}

} // namespace

int main(int argc, char** argv)
{
    bench::isolateBenchmarkProcess();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    bench::StandinSyncWorld world;
    const QDate editorDay = test::SyntheticYear::Options().firstDay.addDays(200);
    world.start([&](bench::SyntheticYearDatabase& year) {
        addEventsToDay(*year.store, editorDay, kEditorDayEvents - year.year.options().eventsPerDay);
        // The tasks' sessions are written at their own times, on a fake clock moved along.
        std::printf("adding %d tasks with a year of sessions...\n", bench::TaskYear::kTasks);
        year.store.reset();
        test::FakeClock taskClock;
        SqliteService store(taskClock, bench::storeOptionsIn(year.folder.path()));
        store.setCurrentDeviceId(year.year.options().deviceIds.first());
        bench::TaskYear().fill(store, taskClock);
    });
    DatabaseWorker& worker = world.uploader->worker;
    ChangeBus& bus = world.uploader->bus;
    const Clock& clock = world.source.clock;
    std::printf("\n%-40s targets: stall <= %lld ms, tick late <= %lld ms, import growth < %.0f MB\n", "case",
                static_cast<long long>(kStallTargetMs), static_cast<long long>(kTickTargetMs), kImportGrowthTargetMb);

    // ORVANE_BENCH_ONLY=sync, =editor or =import: those cases alone, while working on them.
    const QString only = qEnvironmentVariable("ORVANE_BENCH_ONLY");
    if (only == u"sync"_s) {
        syncCases(world);
        return 0;
    }
    // The same timers with nothing to do: what the machine itself adds (other processes, scheduling).
    QElapsedTimer idle;
    measureAndPrint("idle, 10 s (the machine's own noise)", [&] { idle.start(); }, [&] {
        return idle.hasExpired(10'000);
    });
    if (only == u"editor"_s) {
        editorCase(worker, editorDay);
        return 0;
    }
    if (only == u"import"_s) {
        transferCases(worker, clock, world.source.folder.filePath(u"exports"_s), editorDay);
        return 0;
    }
    insightsCases(worker, clock, bus, world.source.year.options().firstDay);
    editorCase(worker, editorDay);
    taskSearchCase(worker, clock, bus);
    // The pages' reads have all run on the year by now: what stays resident (the second store of the sync case is
    // still empty; the stand-in backend is a process of its own).
    // Measured as the app rests after the visits: two quiet seconds, in which the database worker gives the heap
    // its results took back to the system.
    QElapsedTimer rest;
    rest.start();
    while (!rest.hasExpired(2000))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const double residentMb = static_cast<double>(bench::statusKb("VmRSS")) / 1024.0;
    std::printf("%-40s %.0f MB (<= 80: %s)\n", "resident memory after the pages' reads", residentMb,
                verdict(residentMb <= 80));
    // The year was built in a child process: this one holds only what the app holds. Without what the heap
    // keeps of memory the reads freed:
    malloc_trim(0);
    std::printf("%-40s %.0f MB\n", "  the same with freed heap given back", static_cast<double>(bench::statusKb("VmRSS")) / 1024.0);
    transferCases(worker, clock, world.source.folder.filePath(u"exports"_s), editorDay);
    syncCases(world);
    return 0;
}
