#include "transfer_fixture.h"

#include "analysis/transfer/transfer_jobs.h"
#include "store/job_control.h"
#include "core/data_generation.h"
#include "core/spawn.h"
#include "core/text_limits.h"
#include "cloud/backend_task_runner.h"
#include "store/database_schema.h"
#include "store/local_data_clearing.h"
#include "store/queries/settings_query.h"
#include "store/replacement_database.h"
#include "support/full_disk.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>

#include <atomic>
#include <functional>
#include <future>
#include <optional>

namespace orvane::test {
namespace {

// Export and import as jobs of the database worker, with a control that counts and cancels.
class ImportJobTest : public TransferTest {
protected:
    // events usage events of the test day, each with a title of titleBytes characters, written in one statement.
    void addEvents(int events, int titleBytes = 20)
    {
        execute(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                "INSERT INTO usage_events (id, category, key, title, type, start_time, end_time, duration_seconds, "
                "created_at) SELECT 'bulk-' || i, 'app', 'k' || (i % 50), substr(hex(zeroblob(?)), 1, ?), 'work', "
                "? + i * 1000, ? + i * 1000 + 999, 1, ? FROM n"_s,
                {events, (titleBytes + 1) / 2, titleBytes, kDayStart, kDayStart, kDayStart});
    }

    QString exportAll()
    {
        return DataExportService(store(), clock()).exportData(kAllExportDataTypes, ExportFormat::Json).path;
    }

    // Every row of every table of the database, the derived ones and SQLite's own included (but for the planner's
    // statistics, which the store refreshes whenever it is idle), sorted; through the store's connection unless
    // another one is given.
    QStringList dumpDatabase(SQLite::Database* connection = nullptr)
    {
        QStringList lines;
        SQLite::Database& database = connection ? *connection : StoreInternals::database(store());
        for (const QVariantMap& table :
             sql::rows(database, u"SELECT name FROM sqlite_master WHERE type = 'table' AND name != 'sqlite_stat1' "
                                 "ORDER BY name"_s)) {
            const QString name = table.value(u"name"_s).toString();
            QStringList rows;
            for (const QVariantMap& row : sql::rows(database, u"SELECT * FROM \"%1\""_s.arg(name))) {
                QStringList cells;
                for (auto it = row.begin(); it != row.end(); ++it)
                    cells.append(it.key() + u'=' + (it.value().isNull() ? u"NULL"_s : it.value().toString()));
                rows.append(cells.join(u'|'));
            }
            rows.sort();
            lines.append(u"## "_s + name + u" "_s + QString::number(rows.size()));
            lines += rows;
        }
        return lines;
    }

    // Starts the import on the worker; the result lands in `result` once the job ends.
    void startImport(const QString& path, ImportMode mode, std::shared_ptr<JobControl> control)
    {
        spawn(runImport(path, mode, std::move(control)), u"import_job_test"_s);
    }

    QCoro::Task<> runImport(QString path, ImportMode mode, std::shared_ptr<JobControl> control)
    {
        auto job = [path, mode, clock = &clock(), control](SqliteService& s) {
            return DataImportService(s, *clock).importFromJson(path, mode, control.get());
        };
        result = co_await worker().run(std::move(job));
    }

    // Runs a replace import of the file in slices; at its first pause among the rows (past the pass that counts
    // them), atPause runs on this thread, and then the jobs it asked for run.
    ImportResult importPausingOnce(const QString& path, const std::function<void()>& atPause,
                                   ImportMode mode = ImportMode::Replace)
    {
        auto control = std::make_shared<JobControl>();
        std::promise<void> paused;
        std::promise<void> resume;
        std::shared_future<void> resumed = resume.get_future().share();
        auto job = [path, mode, clock = &clock(), control, &paused, resumed](SqliteService& s,
                                                                            const SliceBreak& pause) {
            bool first = true;
            const SliceBreak pausingOnce = [&] {
                if (first && !control->progress().table.isEmpty()) {
                    first = false;
                    paused.set_value();
                    resumed.wait();
                }
                pause();
            };
            return DataImportService(s, *clock).importFromJson(path, mode, control.get(), pausingOnce);
        };
        std::optional<ImportResult> imported;
        auto run = [&]() -> QCoro::Task<> { imported = co_await worker().runSliced(std::move(job)); };
        spawn(run(), u"import_job_test"_s);
        paused.get_future().wait();
        progressAtPause = control->progress();
        atPause();
        resume.set_value();
        waitForStoreJobs();
        return imported.value_or(ImportResult{});
    }

    // Runs an import of the file in slices; at each pause while the store's new file is built (on the worker,
    // where the jobs asked meanwhile would run) atPause gets the store.
    ImportResult importBuildingWith(const QString& path, std::shared_ptr<JobControl> control,
                                    const std::function<void(SqliteService&)>& atPause,
                                    ImportMode mode = ImportMode::Replace)
    {
        const QString replacement = ReplacementDatabase::pathFor(worker().databasePath());
        auto job = [&](SqliteService& s, const SliceBreak& pause) {
            const SliceBreak building = [&] {
                if (QFileInfo::exists(replacement))
                    atPause(s);
                pause();
            };
            return DataImportService(s, clock()).importFromJson(path, mode, control.get(), building);
        };
        return runTask(worker().runSliced(std::move(job)));
    }

    // The tables kept from the events as they are, and as they are once made again from the events.
    std::pair<QStringList, QStringList> summariesAndRebuilt()
    {
        const QStringList derived{u"usage_day_longest"_s, u"usage_day_totals"_s, u"usage_device_names"_s};
        const auto summaries = [&] {
            QStringList lines;
            bool inDerived = false;
            for (const QString& line : dumpDatabase()) {
                if (line.startsWith(u"## "_s))
                    inDerived = derived.contains(line.section(u' ', 1, 1));
                if (inDerived)
                    lines.append(line);
            }
            return lines;
        };
        const QStringList kept = summaries();
        SQLite::Database& db = StoreInternals::database(store());
        for (const QString& table : derived)
            db.exec((u"DROP TABLE "_s + table).toStdString());
        DatabaseSchema::ensureLocalLayout(db);
        return {kept, summaries()};
    }

    // What the jobs between two slices write the nth time: an event recorded, bulk-<changed> changed (at
    // changedAt) and bulk-<4000 + n> deleted, and a task added.
    static void writeMeanwhile(SqliteService& s, int n, int changed, qint64 changedAt = 0)
    {
        UsageEvent event;
        event.category = u"app"_s;
        event.key = u"late"_s;
        event.startTime = QDateTime::fromMSecsSinceEpoch(kDayStart + 30'000'000 + n * 10'000);
        event.endTime = event.startTime.addSecs(5);
        event.durationSeconds = 5;
        s.usageEvents().insertEvents({event});
        SQLite::Database& db = StoreInternals::database(s);
        sql::execute(db,
                     u"UPDATE usage_events SET duration_seconds = 8, end_time = end_time + 7000, local_updated_at = ? "
                      "WHERE id = ?"_s,
                     {changedAt, u"bulk-%1"_s.arg(changed)});
        sql::execute(db, u"DELETE FROM usage_events WHERE id = ?"_s, {u"bulk-%1"_s.arg(4000 + n)});
        sql::execute(db, u"INSERT INTO tasks (id, title, created_at) VALUES (?, 'added meanwhile', 0)"_s,
                     {u"late-%1"_s.arg(n)});
    }

    // Leaves a file there as a killed import would, and checks that the store's next open removes it.
    void expectTheNextOpenRemoves(const QString& leftBehind)
    {
        QFile left(leftBehind);
        ASSERT_TRUE(left.open(QIODevice::WriteOnly));
        left.write("what a killed import left");
        left.close();
        reopen();
        runTask(worker().run(SettingsQuestion{.texts = {u"theme_mode"_s}}));
        EXPECT_FALSE(QFileInfo::exists(leftBehind));
    }

    JobControl::Progress progressAtPause;
    static inline const qint64 kDayStart = localTime(2026, 3, 9, 8, 0).toMSecsSinceEpoch();
    std::optional<ImportResult> result;
};

TEST_F(ImportJobTest, CancelledHalfwayLeavesEveryTableAsItWas)
{
    fillEveryTable();
    addEvents(10'000);
    const QString path = exportAll();
    // The store now differs from the file in every way a replace would undo.
    execute(u"DELETE FROM usage_events WHERE id IN ('bulk-7', 'e1')"_s);
    execute(u"UPDATE tasks SET title = 'changed since' WHERE id = 't1'"_s);
    store().settings().setString(u"after_export"_s, u"kept"_s);
    const QStringList before = dumpDatabase();

    auto control = std::make_shared<JobControl>();
    startImport(path, ImportMode::Replace, control);
    // Asked from this thread once half of the rows are written, as the Cancel button would.
    JobControl::Progress seen;
    while (!result) {
        seen = control->progress();
        if (!seen.table.isEmpty() && seen.total > 0 && seen.done >= seen.total / 2) {
            control->cancel();
            break;
        }
        QCoreApplication::processEvents();
    }
    waitForStoreJobs();

    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->cancelled) << result->messages.join(u"; "_s).toStdString();
    EXPECT_FALSE(result->success);
    EXPECT_EQ(result->messages, QStringList{u"Import cancelled"_s});
    EXPECT_EQ(seen.table, u"usage_events"_s);
    EXPECT_LT(control->progress().done, seen.total) << "stopped between rows, not at the end";
    EXPECT_EQ(dumpDatabase(), before);
}

TEST_F(ImportJobTest, ProgressCountsEveryRowOfTheFileAndNamesTheTable)
{
    fillEveryTable();
    addEvents(300);
    const ExportResult exported = DataExportService(store(), clock()).exportData(kAllExportDataTypes, ExportFormat::Json);
    const QString path = exported.path;

    auto control = std::make_shared<JobControl>();
    startImport(path, ImportMode::Merge, control);
    waitForStoreJobs();

    ASSERT_TRUE(result && result->success) << (result ? result->messages.join(u"; "_s).toStdString() : "");
    const JobControl::Progress last = control->progress();
    EXPECT_EQ(last.total, exported.recordCount) << "rows in the file, every table";
    EXPECT_EQ(last.done, last.total);
    EXPECT_EQ(last.table, u"app_settings"_s); // the last table of the file
}

TEST_F(ImportJobTest, ExportCountsTheRowsInRangeAndACancelLeavesNoFile)
{
    addEvents(1'000);
    auto control = std::make_shared<JobControl>();
    const ExportResult exported = DataExportService(store(), clock()).exportData(
        {ExportDataType::UsageEvents}, ExportFormat::Json, QDateTime::fromMSecsSinceEpoch(kDayStart + 1'000),
        QDateTime::fromMSecsSinceEpoch(kDayStart + 101'000), control.get());
    EXPECT_EQ(exported.recordCount, 100);
    EXPECT_EQ(control->progress().total, 100);
    EXPECT_EQ(control->progress().done, 100);
    EXPECT_EQ(control->progress().table, u"usage_events"_s);

    auto cancelled = std::make_shared<JobControl>();
    cancelled->cancel();
    const QString folder = homePath() + u"/cancelled"_s;
    EXPECT_THROW(DataExportService(store(), clock(), folder)
                     .exportData(kAllExportDataTypes, ExportFormat::Json, {}, {}, cancelled.get()),
                 JobCancelled);
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
}

// Above the 200 MB that imports were once limited to: what the app exports, it imports. Takes some seconds.
TEST_F(ImportJobTest, ExportAbove200MegabytesImportsWhole_Large)
{
    constexpr int kEvents = 52'000;
    addEvents(kEvents, text_limits::kShort); // the longest title an import keeps
    const QString path = exportAll();
    ASSERT_GT(QFileInfo(path).size(), 200LL * 1024 * 1024);

    auto control = std::make_shared<JobControl>();
    startImport(path, ImportMode::Replace, control);
    waitForStoreJobs();

    ASSERT_TRUE(result && result->success) << (result ? result->messages.join(u"; "_s).toStdString() : "");
    EXPECT_EQ(result->counts.value(u"usage_events"_s), kEvents);
    EXPECT_EQ(count(u"usage_events"_s), kEvents);
    EXPECT_EQ(value(u"SELECT length(title) FROM usage_events WHERE id = 'bulk-51999'"_s).toInt(), text_limits::kShort);
}

TEST_F(ImportJobTest, APageLoadAndATrackingBatchRunBetweenTheSlicesOfAReplaceAndTheBatchIsKept)
{
    fillEveryTable();
    addEvents(10'000);
    const QString path = exportAll();
    execute(u"DELETE FROM usage_events WHERE id = 'bulk-7'"_s);
    const QStringList before = dumpDatabase();

    std::optional<qint64> loaded;
    bool batchWritten = false;
    auto load = [](SqliteService& s) { return TableTransferStore(s).countRows(u"usage_events"_s, {}); };
    auto batch = [](SqliteService& s) {
        UsageEvent event;
        event.category = u"app"_s;
        event.key = u"code"_s;
        event.startTime = QDateTime::fromMSecsSinceEpoch(kDayStart + 20'000'000);
        event.endTime = QDateTime::fromMSecsSinceEpoch(kDayStart + 20'005'000);
        event.durationSeconds = 5;
        s.usageEvents().insertEvents({event});
    };
    // Kept here: a coroutine lambda reads its captures through the lambda, which must outlive it.
    auto askLoad = [&]() -> QCoro::Task<> { loaded = co_await worker().run(load); };
    auto askBatch = [&]() -> QCoro::Task<> {
        co_await worker().run(batch);
        batchWritten = true;
    };
    const ImportResult imported = importPausingOnce(path, [&] {
        spawn(askLoad(), u"test"_s);
        spawn(askBatch(), u"test"_s);
    });

    ASSERT_TRUE(imported.success) << imported.messages.join(u"; "_s).toStdString();
    EXPECT_GT(progressAtPause.done, 0);
    EXPECT_LT(progressAtPause.done, progressAtPause.total) << "the jobs ran half-way, not after the import";
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(*loaded, 10'000 + 2 - 1) << "the load saw the store as it was before the import";
    EXPECT_TRUE(batchWritten);
    EXPECT_EQ(imported.counts.value(u"usage_events"_s), 10'000 + 2);
    EXPECT_EQ(count(u"usage_events"_s), 10'000 + 2 + 1) << "the file's events and the one tracked meanwhile";
    EXPECT_EQ(count(u"usage_events"_s, u"start_time = ?"_s, {kDayStart + 20'000'000}), 1);
    EXPECT_NE(dumpDatabase(), before);
}

// A process killed half-way leaves the file as the next start finds it: the same rows as before the import, and
// a staging file that the next open removes.
TEST_F(ImportJobTest, KilledHalfwayLeavesTheFileAsItWasAndTheNextOpenRemovesTheStaging)
{
    fillEveryTable();
    addEvents(10'000);
    const QString path = exportAll();
    execute(u"DELETE FROM usage_events WHERE id IN ('bulk-7', 'e1')"_s);
    execute(u"UPDATE tasks SET title = 'changed since' WHERE id = 't1'"_s);
    const QStringList before = dumpDatabase();
    const QString database = worker().databasePath();
    const QString staging = TableTransferStore::stagingPath(database);

    QStringList seenByANewConnection;
    bool stagingExisted = false;
    importPausingOnce(path, [&] {
        SQLite::Database restarted(database.toStdString(), SQLite::OPEN_READONLY);
        seenByANewConnection = dumpDatabase(&restarted);
        stagingExisted = QFileInfo::exists(staging);
    });
    EXPECT_EQ(seenByANewConnection, before);
    EXPECT_TRUE(stagingExisted);
    EXPECT_FALSE(QFileInfo::exists(staging)) << "removed once the import ended";
    expectTheNextOpenRemoves(staging);
}

class ImportModeJobTest : public ImportJobTest, public ::testing::WithParamInterface<ImportMode> {};

// While the store's new file is built beside it (for a replace, and for a merge of more rows than one short
// transaction takes), the store's file is as it was, and a cancel there leaves it so; a new file that a killed
// import left is removed by the next open.
TEST_P(ImportModeJobTest, CancelledOrKilledWhileTheNewFileIsBuiltLeavesTheStoreAsItWas)
{
    fillEveryTable();
    addEvents(5'000);
    const QString path = exportAll();
    execute(u"DELETE FROM usage_events WHERE id IN ('bulk-7', 'e1')"_s);
    execute(u"UPDATE tasks SET title = 'changed since' WHERE id = 't1'"_s);
    const QStringList before = dumpDatabase();
    const QString database = worker().databasePath();
    const QString replacement = ReplacementDatabase::pathFor(database);

    auto control = std::make_shared<JobControl>();
    QStringList seenByANewConnection;
    const ImportResult cancelled = importBuildingWith(path, control, [&](SqliteService&) {
        if (control->isCancelled())
            return;
        SQLite::Database restarted(database.toStdString(), SQLite::OPEN_READONLY);
        seenByANewConnection = dumpDatabase(&restarted);
        control->cancel();
    }, GetParam());
    EXPECT_TRUE(cancelled.cancelled) << cancelled.messages.join(u"; "_s).toStdString();
    EXPECT_EQ(seenByANewConnection, before);
    EXPECT_EQ(dumpDatabase(), before);
    EXPECT_FALSE(QFileInfo::exists(replacement));
    expectTheNextOpenRemoves(replacement);
}

INSTANTIATE_TEST_SUITE_P(Modes, ImportModeJobTest, ::testing::Values(ImportMode::Replace, ImportMode::Merge),
                         [](const auto& info) { return info.param == ImportMode::Replace ? "Replace" : "Merge"; });

// A long merge is built in a new file too. Whatever jobs write between its slices is kept over the file's rows (a
// row written meanwhile is the later one), a row deleted meanwhile comes back from the file as a merge after the
// deletion would bring it, and the events' summaries stay those of the events.
TEST_F(ImportJobTest, ALongMergeKeepsTheWritesBetweenItsSlicesAndTheSummariesStayExact)
{
    fillEveryTable();
    addEvents(5'000);
    const QString path = exportAll();
    const qint64 later = kDayStart + 86'400'000;
    execute(u"DELETE FROM usage_events WHERE id = 'bulk-7'"_s);
    execute(u"UPDATE usage_events SET title = 'stored later', local_updated_at = ? WHERE id = 'bulk-8'"_s, {later});
    execute(u"UPDATE usage_events SET title = 'stored earlier' WHERE id = 'bulk-9'"_s);
    execute(u"UPDATE tasks SET title = 'changed since' WHERE id = 't1'"_s);

    int pauses = 0;
    const ImportResult merged = importBuildingWith(path, std::make_shared<JobControl>(), [&](SqliteService& s) {
        ++pauses;
        writeMeanwhile(s, pauses, 100 + pauses, later);
    }, ImportMode::Merge);

    ASSERT_TRUE(merged.success) << merged.messages.join(u"; "_s).toStdString();
    ASSERT_GT(pauses, 3) << "the store is copied and the rows merged in several slices";
    EXPECT_EQ(count(u"usage_events"_s, u"id LIKE 'bulk-%'"_s), 5'000);
    EXPECT_EQ(count(u"usage_events"_s, u"key = 'late'"_s), pauses);
    EXPECT_EQ(count(u"usage_events"_s, u"duration_seconds = 8"_s), pauses);
    EXPECT_EQ(value(u"SELECT title FROM usage_events WHERE id = 'bulk-8'"_s).toString(), u"stored later"_s);
    EXPECT_NE(value(u"SELECT title FROM usage_events WHERE id = 'bulk-9'"_s).toString(), u"stored earlier"_s);
    EXPECT_EQ(value(u"SELECT title FROM tasks WHERE id = 't1'"_s).toString(), u"写报告"_s) << "as in the file";
    EXPECT_EQ(count(u"tasks"_s, u"id LIKE 'late-%'"_s), pauses);
    EXPECT_FALSE(QFileInfo::exists(ReplacementDatabase::pathFor(worker().databasePath())));
    const auto [summaries, rebuilt] = summariesAndRebuilt();
    EXPECT_FALSE(summaries.isEmpty());
    EXPECT_EQ(summaries, rebuilt);
}

// What jobs write between the slices of the new file reaches it: rows added to the tables the file replaces, and
// every insert, update and delete of the tables it lacks; the events' summaries stay those of the events.
TEST_F(ImportJobTest, WritesBetweenTheSlicesOfTheNewFileAreCarriedOverAndTheSummariesStayExact)
{
    fillEveryTable();
    addEvents(5'000);
    const QString path =
        DataExportService(store(), clock()).exportData({ExportDataType::Tasks}, ExportFormat::Json).path;
    execute(u"UPDATE tasks SET title = 'changed since' WHERE id = 't1'"_s);

    int pauses = 0;
    const ImportResult imported = importBuildingWith(path, std::make_shared<JobControl>(), [&](SqliteService& s) {
        ++pauses;
        writeMeanwhile(s, pauses, pauses);
        s.settings().setString(u"meanwhile"_s, QString::number(pauses));
    });

    ASSERT_TRUE(imported.success) << imported.messages.join(u"; "_s).toStdString();
    ASSERT_GT(pauses, 3) << "the events are copied in several slices";
    EXPECT_EQ(count(u"usage_events"_s), 5'000 + 2);
    EXPECT_EQ(count(u"usage_events"_s, u"key = 'late'"_s), pauses);
    EXPECT_EQ(count(u"usage_events"_s, u"duration_seconds = 8"_s), pauses);
    EXPECT_EQ(count(u"usage_events"_s, u"id LIKE 'bulk-%' AND CAST(substr(id, 6) AS INTEGER) BETWEEN 4001 AND ?"_s,
                    {4000 + pauses}),
              0);
    EXPECT_EQ(value(u"SELECT title FROM tasks WHERE id = 't1'"_s).toString(), u"写报告"_s) << "as in the file";
    EXPECT_EQ(count(u"tasks"_s, u"id LIKE 'late-%'"_s), pauses);
    EXPECT_EQ(store().settings().getString(u"meanwhile"_s), QString::number(pauses));
    const auto [summaries, rebuilt] = summariesAndRebuilt();
    EXPECT_FALSE(summaries.isEmpty());
    EXPECT_EQ(summaries, rebuilt);
}

// After the swap the file itself holds the import whole, as the next start finds it, and every table is published
// as changed, so that the pages load again.
TEST_F(ImportJobTest, AfterTheSwapTheFileHoldsTheImportAndEveryTableIsPublished)
{
    fillEveryTable();
    addEvents(1'000);
    const QString path = exportAll();
    execute(u"DELETE FROM usage_events WHERE id = 'bulk-7'"_s);
    const QString database = worker().databasePath();
    QSignalSpy published(&bus(), &ChangeBus::tableChanged);

    const ImportResult imported = importBuildingWith(path, std::make_shared<JobControl>(), [](SqliteService&) {});

    ASSERT_TRUE(imported.success) << imported.messages.join(u"; "_s).toStdString();
    EXPECT_EQ(count(u"usage_events"_s, u"id = 'bulk-7'"_s), 1);
    SQLite::Database restarted(database.toStdString(), SQLite::OPEN_READONLY);
    EXPECT_EQ(dumpDatabase(&restarted), dumpDatabase());
    EXPECT_FALSE(QFileInfo::exists(ReplacementDatabase::pathFor(database)));
    EXPECT_FALSE(QFileInfo::exists(TableTransferStore::stagingPath(database)));
    QSet<QString> tables;
    for (const QList<QVariant>& signal : std::as_const(published))
        tables.insert(signal.at(0).toString());
    for (const QString& table : transferableTables())
        EXPECT_TRUE(tables.contains(table)) << table.toStdString();
    const auto [summaries, rebuilt] = summariesAndRebuilt();
    EXPECT_EQ(summaries, rebuilt);
}

// Another program reads the store's file now and then. When it holds the new file of a replace right after the swap,
// the open waits for it, or leaves the file to the next job when it holds on past that wait: either way the import
// is in, whole, and says so.
TEST_F(ImportJobTest, AnotherProgramHoldingTheNewFileRightAfterTheSwapLeavesTheImportInAndSaidSo)
{
    addEvents(1'000);
    const QString path = exportAll();
    struct Case {
        const char* name;
        int refusals; // of the new file's open wanting it to itself; -1: all through the open's wait
    };
    for (const Case& c : {Case{"for a moment", 3}, Case{"past the open's wait", -1}}) {
        SCOPED_TRACE(c.name);
        execute(u"DELETE FROM usage_events"_s);
        ImportResult imported;
        {
            FullDisk disk; // the store's connection, opened before, is not held
            disk.setHeldByAnotherReader(worker().databasePath(), c.refusals);
            auto job = [path, clock = &clock()](SqliteService& s) {
                return DataImportService(s, *clock).importFromJson(path, ImportMode::Replace);
            };
            imported = runTask(worker().run(std::move(job)));
        }
        EXPECT_TRUE(imported.success) << imported.messages.join(u"; "_s).toStdString();
        EXPECT_EQ(imported.counts.value(u"usage_events"_s), 1'000);
        EXPECT_EQ(count(u"usage_events"_s), 1'000) << "the rows the result counts are in the store";
    }
}

// A long read holds the swap back, so that its snapshot stays whole, while the other jobs are answered.
TEST_F(ImportJobTest, TheSwapWaitsForALongReadWhileOtherJobsAreAnswered)
{
    addEvents(1'000);
    const QString path = exportAll();
    execute(u"DELETE FROM usage_events WHERE id IN ('bulk-1', 'bulk-2')"_s);
    std::promise<void> reading;
    std::promise<void> readMayEnd;
    std::shared_future<void> mayEnd = readMayEnd.get_future().share();
    auto exportJob = [&reading, mayEnd, clock = &clock()](TableTransferStore& source) {
        reading.set_value();
        mayEnd.wait();
        return DataExportService(source, *clock).exportData({ExportDataType::UsageEvents}, ExportFormat::Json);
    };
    std::optional<ExportResult> exported;
    auto runExport = [&]() -> QCoro::Task<> { exported = co_await worker().readSnapshot(std::move(exportJob)); };
    spawn(runExport(), u"test"_s);
    const std::future<void> started = reading.get_future();
    while (started.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
        QCoreApplication::processEvents();

    auto control = std::make_shared<JobControl>();
    auto importJob = [path, clock = &clock(), control](SqliteService& s, const SliceBreak& pause) {
        return DataImportService(s, *clock).importFromJson(path, ImportMode::Replace, control.get(), pause);
    };
    std::optional<ImportResult> imported;
    auto runImport = [&]() -> QCoro::Task<> { imported = co_await worker().runSliced(std::move(importJob)); };
    spawn(runImport(), u"test"_s);
    while (control->progress().table.isEmpty() || control->progress().done < control->progress().total)
        QCoreApplication::processEvents();
    auto countEvents = [](SqliteService& s) { return TableTransferStore(s).countRows(u"usage_events"_s, {}); };
    for (int asked = 0; asked < 20; ++asked)
        EXPECT_EQ(runTask(worker().run(countEvents)), 998) << "answered from the store as it was";
    EXPECT_FALSE(imported.has_value()) << "the swap waits for the read";

    readMayEnd.set_value();
    waitForStoreJobs();
    ASSERT_TRUE(exported.has_value());
    EXPECT_EQ(exported->recordCount, 998);
    ASSERT_TRUE(imported && imported->success);
    EXPECT_EQ(count(u"usage_events"_s), 1'000);
}

TEST_F(ImportJobTest, AnExportReadsOneSnapshotWhileTheWorkerWritesAndAnswers)
{
    addEvents(1'000);
    std::promise<void> reading;
    std::promise<void> writesDone;
    std::shared_future<void> written = writesDone.get_future().share();
    auto exportJob = [&reading, written, clock = &clock()](TableTransferStore& source) {
        reading.set_value();
        written.wait();
        return DataExportService(source, *clock).exportData({ExportDataType::UsageEvents}, ExportFormat::Json);
    };
    std::optional<ExportResult> exported;
    auto run = [&]() -> QCoro::Task<> { exported = co_await worker().readSnapshot(std::move(exportJob)); };
    spawn(run(), u"test"_s);
    const std::future<void> started = reading.get_future();
    while (started.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
        QCoreApplication::processEvents(); // the read starts once the store is open

    auto remove = [](SqliteService& s) {
        StoreInternals::database(s).exec("DELETE FROM usage_events WHERE id IN ('bulk-1', 'bulk-2')");
    };
    runTask(worker().run(std::move(remove))); // answered while the export holds its snapshot
    writesDone.set_value();
    waitForStoreJobs();

    ASSERT_TRUE(exported.has_value());
    EXPECT_EQ(exported->recordCount, 1'000);
    EXPECT_EQ(count(u"usage_events"_s), 998);
}

// The local data cleared while an import runs (a remote wipe, a sign-out that clears) ends the import with nothing
// of the file left in the cleared store, whichever step the clear came in, and the import says why it stopped.
struct ClearDuringImport {
    const char* name;
    ImportMode mode;
    bool whileBuildingTheNewFile; // else among the file's rows, as they are staged
};

class ImportAcrossAClear : public ImportJobTest, public ::testing::WithParamInterface<ClearDuringImport> {};

TEST_P(ImportAcrossAClear, LeavesNoneOfTheFileAndSaysTheDataWasCleared)
{
    fillEveryTable();
    addEvents(10'000);
    const QString path = exportAll();
    const QString database = worker().databasePath();

    ImportResult imported;
    if (GetParam().whileBuildingTheNewFile) {
        bool cleared = false;
        imported = importBuildingWith(
            path, std::make_shared<JobControl>(),
            [&cleared](SqliteService& s) {
                if (!std::exchange(cleared, true))
                    s.account().clearAllData(); // the clearing job, run in the pause
            },
            GetParam().mode);
    } else {
        imported = importPausingOnce(path, [&] { spawn(clearLocalData(worker()), u"test"_s); }, GetParam().mode);
    }

    EXPECT_FALSE(imported.success);
    EXPECT_TRUE(imported.dataCleared);
    ASSERT_FALSE(imported.messages.isEmpty());
    EXPECT_EQ(imported.messages.first(), u"the local data was cleared while it ran"_s);
    for (const QString& table : {u"usage_events"_s, u"tasks"_s, u"task_sessions"_s, u"goals"_s, u"goal_records"_s,
                                 u"ai_reports"_s, u"app_limits"_s, u"slug_aliases"_s, u"app_usage_types"_s})
        EXPECT_EQ(count(table), 0) << table.toStdString();
    EXPECT_FALSE(QFileInfo::exists(ReplacementDatabase::pathFor(database)));
    EXPECT_FALSE(QFileInfo::exists(TableTransferStore::stagingPath(database)));
    SQLite::Database restarted(database.toStdString(), SQLite::OPEN_READONLY);
    EXPECT_EQ(dumpDatabase(&restarted), dumpDatabase()) << "the file holds what the store shows";
}

INSTANTIATE_TEST_SUITE_P(Cases, ImportAcrossAClear,
                         ::testing::Values(ClearDuringImport{"MergeStaging", ImportMode::Merge, false},
                                           ClearDuringImport{"ReplaceStaging", ImportMode::Replace, false},
                                           ClearDuringImport{"MergeBuilding", ImportMode::Merge, true},
                                           ClearDuringImport{"ReplaceBuilding", ImportMode::Replace, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The data section's export, held where a clear comes: as it starts to read (its snapshot taken), or once its file
// is written under its name, as if the clear came during its last sync to disk.
struct ExportHeldForAClear : ExportData {
    bool atItsEnd = false;
    std::shared_ptr<std::promise<void>> held;
    std::shared_future<void> mayGoOn;

    ExportResult operator()(TableTransferStore& source) const
    {
        if (!atItsEnd)
            hold();
        ExportResult exported = ExportData::operator()(source);
        if (atItsEnd)
            hold();
        return exported;
    }
    void hold() const
    {
        held->set_value();
        mayGoOn.wait();
    }
};

// An export that a clear overtook writes none of the cleared data out, whether the clear came while it read or as
// it ended: no file, and no result.
TEST_F(ImportJobTest, AnExportAcrossAClearIsRefusedAndLeavesNoFile)
{
    addEvents(1'000);
    const QString exportsFolder = homePath() + u"/exports"_s;
    for (const bool atItsEnd : {false, true}) {
        for (const ExportFormat format : {ExportFormat::Json, ExportFormat::Csv}) {
            SCOPED_TRACE(std::string(atItsEnd ? "as it ends, " : "while it reads, ")
                         + (format == ExportFormat::Json ? "JSON" : "CSV"));
            auto held = std::make_shared<std::promise<void>>();
            std::promise<void> cleared;
            ExportHeldForAClear job{{kAllExportDataTypes, format, {}, {}, clock(), exportsFolder, nullptr},
                                    atItsEnd,
                                    held,
                                    cleared.get_future().share()};
            std::optional<QString> outcome;
            auto run = [&]() -> QCoro::Task<> {
                try {
                    outcome = (co_await worker().readSnapshot(std::move(job))).path;
                } catch (const PastGenerationError&) {
                    outcome = u"refused"_s;
                }
            };
            spawn(run(), u"test"_s);
            const std::future<void> holding = held->get_future();
            while (holding.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
                QCoreApplication::processEvents();
            EXPECT_EQ(QDir(exportsFolder).isEmpty(), !atItsEnd) << "an export that ended is under its name";
            runTask(clearLocalData(worker()));
            cleared.set_value();
            waitForStoreJobs();

            EXPECT_EQ(outcome, u"refused"_s);
            EXPECT_TRUE(QDir(exportsFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
            addEvents(1'000); // the next round's data
        }
    }
}

} // namespace
} // namespace orvane::test
