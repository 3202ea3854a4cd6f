// Recording and reading usage events on a database holding a synthetic year (365 days x 1,000 events, three
// devices), printed against the store's targets: loading the year at most 8 s; a batch of 100 new events at most
// 4 times the median of a raw reference (the same rows into one plain table with one index, in a file of its own
// with the same settings, measured in the same run) and at most 5 ms worst of 300; single-event inserts at least
// half the raw reference's rate; bytes per event after VACUUM, once uploaded, at most 320, beside the floor measured
// on the same file (the columns, the text key and the time index on start and device alone); one device's total
// of a day at most 2 ms. Then the pages one batch writes by table and index, the query plans of the pages' reads,
// and the Google Benchmark figures of the recording and day reads and of the check of the file.

#include "store/queries/catalogue_query.h"
#include "store/queries/usage_breakdown_query.h"
#include "core/app_log_service.h"
#include "core/clock.h"
#include "store/sql.h"
#include "store/store_internals.h"
#include "store/synced_table_store.h"
#include "support/store_synthetic_year.h"
#include "synthetic_year_database.h"
#include "support/test_environment.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QtEndian>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Transaction.h>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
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

void printAgainst(const char* figure, double value, const char* unit, double target, bool atMost)
{
    const bool met = atMost ? value <= target : value >= target;
    std::printf("%-44s %10.2f %-4s target %s %g %s: %s\n", figure, value, unit, atMost ? "<=" : ">=", target, unit,
                met ? "met" : "MISSED");
}

double msSince(const QElapsedTimer& timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// What happens between two recorded batches (the tracker writes one every ten seconds): the database worker,
// with nothing else to do, checkpoints, and the log writer appends the batch's lines.
template <typename Store>
void idleOn(Store& store)
{
    orvane::AppLogService::waitForWrites();
    if constexpr (requires { store.checkpointIdle(); })
        store.checkpointIdle();
}

void idle()
{
    idleOn(*world->store);
}

// A batch of 100 events the database has not seen: one device's events of a day after the year.
QList<UsageEvent> freshBatch()
{
    const QDate day = world->year.lastDay().addDays(++world->freshDay);
    return world->year.eventsForDay(day).mid(0, 100);
}

// Processor time of this thread: on a busy machine wall time also counts the time other processes ran.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Figures {
    double batchMin = 0;
    double batchMedian = 0;
    double batchCpuMedian = 0; // processor time of the writer: on a busy machine wall time counts other processes
    double singlePerSecond = 0;
};

// The same events written as plainly as SQLite allows: one table with the events' columns and one index on the
// start, in a file of its own with the store's settings. What a batch costs beyond this is the store's own work.
Figures measureRawReference()
{
    const QString path = world->folder.filePath(u"raw-reference.db"_s);
    Figures figures;
    {
        SQLite::Database raw(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        for (const char* setting : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL",
                                    "PRAGMA cache_size = -16000", "PRAGMA temp_store = MEMORY"})
            raw.exec(setting);
        raw.exec("CREATE TABLE events (id TEXT, platform TEXT, device_id TEXT, device_name TEXT, device_type TEXT, "
                 "category TEXT, key TEXT, app_name TEXT, title TEXT, type TEXT, start_time INTEGER, "
                 "end_time INTEGER, duration_seconds INTEGER, created_at INTEGER, local_updated_at INTEGER, "
                 "is_synced INTEGER)");
        raw.exec("CREATE INDEX events_start ON events(start_time)");
        SQLite::Statement insert(raw, "INSERT INTO events VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        const auto write = [&](const QList<UsageEvent>& events) {
            SQLite::Transaction transaction(raw);
            for (const UsageEvent& e : events) {
                const qint64 now = QDateTime::currentMSecsSinceEpoch();
                orvane::sql::bindValues(insert, {orvane::sql::newUuid(), e.platform, e.deviceId, e.deviceName.value_or(QString()),
                                                 e.deviceType.value_or(QString()), e.category, e.key,
                                                 e.appName.value_or(QString()), e.title.value_or(QString()), e.type,
                                                 e.startTime.toMSecsSinceEpoch(), e.endTime.toMSecsSinceEpoch(),
                                                 e.durationSeconds, now, now, 0});
                insert.exec();
                insert.reset();
            }
            transaction.commit();
        };
        QList<double> times;
        QList<double> cpu;
        for (int i = 0; i < 300; ++i) {
            const QList<UsageEvent> batch = world->year.eventsForDay(world->year.lastDay().addDays(1000 + i)).mid(0, 100);
            QElapsedTimer timer;
            timer.start();
            const double cpuStart = threadCpuMs();
            write(batch);
            cpu.append(threadCpuMs() - cpuStart);
            times.append(msSince(timer));
        }
        std::sort(times.begin(), times.end());
        std::sort(cpu.begin(), cpu.end());
        figures.batchMin = times.first();
        figures.batchMedian = times[times.size() / 2];
        figures.batchCpuMedian = cpu[cpu.size() / 2];
        const QList<UsageEvent> events = world->year.eventsForDay(world->year.lastDay().addDays(2000));
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < 1000; ++i)
            write({events[i % events.size()]});
        figures.singlePerSecond = 1000 / (msSince(timer) / 1000.0);
    }
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
    std::printf("%-44s %10.2f ms min, %.2f ms median (%.2f ms processor time); %.0f single-event inserts/s\n",
                "raw reference: 100 rows, one table, one index", figures.batchMin, figures.batchMedian,
                figures.batchCpuMedian, figures.singlePerSecond);
    return figures;
}

// Times each commit of a recorded batch (the release of its outermost savepoint) from its start to its end, adding
// it to a total in ms. SQLite's own figure for a statement's run time only counts whole milliseconds.
struct CommitClock {
    QElapsedTimer clock;
    qint64 startedNs = -1;
    double totalMs = 0;
};

int timeCommit(unsigned type, void* context, void* statement, void*)
{
    const char* text = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
    if (!text || std::strcmp(text, "RELEASE SAVEPOINT usage_batch") != 0)
        return 0;
    auto& commit = *static_cast<CommitClock*>(context);
    if (type == SQLITE_TRACE_STMT) {
        commit.startedNs = commit.clock.nsecsElapsed();
    } else if (commit.startedNs >= 0) {
        commit.totalMs += static_cast<double>(commit.clock.nsecsElapsed() - commit.startedNs) / 1e6;
        commit.startedNs = -1;
    }
    return 0;
}

void measureBatches(const Figures& raw)
{
    QList<double> times;
    QList<double> cpu;
    QList<double> commits;
    QList<double> commitShares;
    sqlite3* handle = orvane::StoreInternals::database(*world->store).getHandle();
    CommitClock commit;
    commit.clock.start();
    sqlite3_trace_v2(handle, SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, &timeCommit, &commit);
    int pagesWritten = 0;
    int unused = 0;
    sqlite3_db_status(handle, SQLITE_DBSTATUS_CACHE_WRITE, &unused, &unused, 1);
    for (int i = 0; i < 300; ++i) {
        const auto batch = freshBatch();
        commit.totalMs = 0;
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = threadCpuMs();
        world->store->usageEvents().insertEvents(batch);
        cpu.append(threadCpuMs() - cpuStart);
        times.append(msSince(timer));
        commits.append(commit.totalMs);
        commitShares.append(commit.totalMs / times.last());
        int written = 0;
        sqlite3_db_status(handle, SQLITE_DBSTATUS_CACHE_WRITE, &written, &unused, 1);
        pagesWritten += written;
        idle();
    }
    sqlite3_trace_v2(handle, 0, nullptr, nullptr);
    const qsizetype worst = std::max_element(times.cbegin(), times.cend()) - times.cbegin();
    const double worstCommit = commits[worst];
    const double worstCpu = cpu[worst];
    for (QList<double>* figures : {&times, &cpu, &commits, &commitShares})
        std::sort(figures->begin(), figures->end());
    std::printf("%-44s %10.2f ms min\n", "batch of 100 new events", times.first());
    printAgainst("batch of 100 new events, median of 300", times[times.size() / 2], "ms", 4 * raw.batchMedian,
                 true);
    std::printf("%-44s %10.2f x  the raw reference's median\n", "", times[times.size() / 2] / raw.batchMedian);
    printAgainst("batch of 100 new events, worst of 300", times.last(), "ms", 5, true);
    std::printf("%-44s %10s    batch %lld of the 300: its commit %.2f ms, processor time %.2f ms\n", "", "",
                static_cast<long long>(worst + 1), worstCommit, worstCpu);
    std::printf("%-44s %10.2f ms median, %.2f ms worst (processor time of the writer)\n", "", cpu[cpu.size() / 2],
                cpu.last());
    printAgainst("batch of 100, processor time / raw reference's", cpu[cpu.size() / 2] / raw.batchCpuMedian, "x", 4,
                 true);
    std::printf("%-44s %10.1f pages written per batch\n", "", pagesWritten / 300.0);
    std::printf("%-44s %10.2f ms median commit, %.0f %% of its batch (median)\n", "", commits[commits.size() / 2],
                100 * commitShares[commitShares.size() / 2]);
}

// Which tables and indexes one batch writes: the pages of its commit in the log, by the object that owns each.
void printPagesOfOneBatch()
{
    SQLite::Database& db = orvane::StoreInternals::database(*world->store);
    db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    world->store->usageEvents().insertEvents(freshBatch());
    QFile wal(world->databasePath() + u"-wal"_s);
    if (!wal.open(QIODevice::ReadOnly))
        return;
    const QByteArray log = wal.readAll();
    const auto word = [&log](qsizetype at) { return qFromBigEndian<quint32>(log.constData() + at); };
    const qsizetype pageSize = word(8);
    QSet<quint32> pages;
    for (qsizetype frame = 32; frame + 24 + pageSize <= log.size(); frame += 24 + pageSize)
        pages.insert(word(frame));
    QMap<QString, int> byObject;
    SQLite::Statement owners(db, "SELECT pageno, name FROM dbstat");
    while (owners.executeStep()) {
        if (pages.contains(static_cast<quint32>(owners.getColumn(0).getInt64())))
            ++byObject[QString::fromUtf8(owners.getColumn(1).getText())];
    }
    std::printf("  pages one batch writes (%lld), by table and index:\n", static_cast<long long>(pages.size()));
    for (auto it = byObject.cbegin(); it != byObject.cend(); ++it)
        std::printf("  %-42s %7d\n", qPrintable(it.key()), it.value());
    idle();
}

void measureSingleInserts(const Figures& raw)
{
    const QList<UsageEvent> events = world->year.eventsForDay(world->year.lastDay().addDays(++world->freshDay));
    const int count = 1000;
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = threadCpuMs();
    for (int i = 0; i < count; ++i)
        world->store->usageEvents().insertEvents({events[i % events.size()]});
    const double seconds = msSince(timer) / 1000.0;
    const double cpuSeconds = (threadCpuMs() - cpuStart) / 1000.0;
    idle();
    printAgainst("single-event inserts (one commit each)", count / seconds, "/s", raw.singlePerSecond / 2, false);
    std::printf("%-44s %10.0f /s   (processor time of the writer)\n", "", count / cpuSeconds);
}

void measureDeviceDayTotal()
{
    const QDate day = world->year.options().firstDay.addDays(200);
    const orvane::UsageRange range{day.startOfDay().toMSecsSinceEpoch(),
                                   day.addDays(1).startOfDay().toMSecsSinceEpoch(),
                                   {world->year.options().deviceIds.value(1)}, std::nullopt};
    QList<double> times;
    for (int i = 0; i < 50; ++i) {
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(world->store->usageTotals().getTotalDuration(range));
        times.append(msSince(timer));
    }
    std::sort(times.begin(), times.end());
    printAgainst("one device's total of a day, median", times[times.size() / 2], "ms", 2, true);
}

// Two reads of the pages that walk summaries of the whole history, each run repeatedly: median and fastest.
void measureWholeHistoryReads()
{
    SqliteService& store = *world->store;
    const QList<std::pair<const char*, std::function<void()>>> reads{
        {"device list", [&] { benchmark::DoNotOptimize(store.usageTotals().getDeviceOverviews()); }},
        {"apps of all time", [&] { benchmark::DoNotOptimize(store.ask<orvane::CatalogueAnswer>({{}, true, false})); }},
    };
    for (const auto& [name, read] : reads) {
        QList<double> times;
        for (int i = 0; i < 15; ++i) {
            QElapsedTimer timer;
            timer.start();
            read();
            times.append(msSince(timer));
        }
        std::sort(times.begin(), times.end());
        std::printf("%-44s %10.2f ms median of 15, %.2f ms fastest\n", name, times[times.size() / 2], times.first());
    }
}

// Where the bytes of the packed file go: each table and index, in bytes per event, largest first.
void printSpaceByObject(const QString& path, qint64 events)
{
    SQLite::Database packed(path.toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement query(packed, "SELECT name, SUM(pgsize) FROM dbstat GROUP BY name ORDER BY 2 DESC");
    std::printf("  bytes per event by table and index:\n");
    while (query.executeStep()) {
        const double perEvent = static_cast<double>(query.getColumn(1).getInt64()) / static_cast<double>(events);
        if (perEvent >= 0.5)
            std::printf("  %-42s %7.1f B\n", query.getColumn(0).getText(), perEvent);
    }
}

double bytesPerEvent(const QString& path, qint64 events)
{
    return static_cast<double>(QFileInfo(path).size()) / static_cast<double>(events);
}

// The least the events can take: the packed file with the events' table keeping only its id key and the time
// index on (start_time, device_id) alone, packed again. Also times building that index over the year.
void printFloor(const QString& packed, qint64 events)
{
    const QString floor = world->folder.filePath(u"floor.db"_s);
    {
        SQLite::Database db(packed.toStdString(), SQLite::OPEN_READWRITE);
        SQLite::Statement indexes(db, "SELECT name FROM sqlite_master WHERE type = 'index' "
                                      "AND tbl_name = 'usage_events' AND sql IS NOT NULL");
        QStringList names;
        while (indexes.executeStep())
            names.append(QString::fromUtf8(indexes.getColumn(0).getText()));
        for (const QString& name : names) // names read from the file's own catalogue
            db.exec("DROP INDEX \"" + name.toStdString() + "\"");
        QElapsedTimer build;
        build.start();
        db.exec("CREATE INDEX idx_usage_events_time_device ON usage_events(start_time, device_id)");
        const double buildMs = msSince(build);
        orvane::sql::execute(db, u"VACUUM INTO ?"_s, {floor});
        std::printf("%-44s %10.2f ms\n", "building the time index (start, device)", buildMs);
    }
    std::printf("%-44s %10.2f B    (only the id key and the time index on start and device)\n",
                "floor: bytes per event after VACUUM", bytesPerEvent(floor, events));
    printSpaceByObject(floor, events);
    QFile::remove(floor);
}

void printPackedSize(SQLite::Database& db, qint64 events, bool uploaded)
{
    const QString packed = world->folder.filePath(u"packed.db"_s);
    orvane::sql::execute(db, u"VACUUM INTO ?"_s, {packed});
    const double perEvent = bytesPerEvent(packed, events);
    if (uploaded)
        printAgainst("bytes per event after VACUUM, once uploaded", perEvent, "B", 320, true);
    else
        std::printf("%-44s %10.2f B\n", "bytes per event after VACUUM, none uploaded", perEvent);
    printSpaceByObject(packed, events);
    if (uploaded)
        printFloor(packed, events);
    QFile::remove(packed);
}

// What the sync engine does after uploading a year: every page of the upload selection marked as uploaded.
void uploadEverything()
{
    orvane::SyncedTableStore tables(*world->store);
    orvane::ChangedRowsPage page;
    do {
        page = tables.changedRows(u"usage_events"_s, 0, page.next, 500);
        tables.markUploaded(u"usage_events"_s, page.rows);
    } while (page.more);
}

void printSizePerEvent()
{
    SQLite::Database& db = orvane::StoreInternals::database(*world->store);
    db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    const qint64 events = orvane::sql::scalar(db, u"SELECT COUNT(*) FROM usage_events"_s).toLongLong();
    const qint64 bytes = QFileInfo(world->databasePath()).size();
    std::printf("database: %lld events, %lld bytes, %.1f bytes per event as written\n",
                static_cast<long long>(events), static_cast<long long>(bytes),
                static_cast<double>(bytes) / static_cast<double>(events));
    printPackedSize(db, events, false);
    uploadEverything();
    printPackedSize(db, events, true);
}

// A statement a read ran: its text with the values of its first run, and how many times it ran.
struct RanStatement {
    QString firstRun;
    int times = 0;
};

// The statements a read ran, each once, in the order they first ran: a read that commits in slices runs one
// statement thousands of times.
struct RanStatements {
    QStringList order;
    QHash<QString, RanStatement> byText;

    // text: the statement's own, or a comment naming the trigger the statement fired.
    void note(sqlite3_stmt* statement, const char* text)
    {
        RanStatement& ran = byText[QString::fromUtf8(text)];
        if (ran.times++ > 0)
            return;
        order.append(QString::fromUtf8(text));
        char* expanded = std::strncmp(text, "--", 2) == 0 ? nullptr : sqlite3_expanded_sql(statement);
        ran.firstRun = QString::fromUtf8(expanded ? expanded : text);
        sqlite3_free(expanded);
    }
    void clear()
    {
        order.clear();
        byText.clear();
    }
};

// The plans of every statement a page's read runs, so that a walk over the events (SCAN) shows.
void printPlans()
{
    SQLite::Database& db = orvane::StoreInternals::database(*world->store);
    RanStatements statements;
    sqlite3_trace_v2(
        db.getHandle(), SQLITE_TRACE_STMT,
        [](unsigned, void* context, void* statement, void* text) {
            static_cast<RanStatements*>(context)->note(static_cast<sqlite3_stmt*>(statement),
                                                       static_cast<const char*>(text));
            return 0;
        },
        &statements);
    SqliteService& store = *world->store;
    orvane::UsageQueryDao& queries = orvane::StoreInternals::daos(store).usageQueries;
    const QDate day = world->year.options().firstDay.addDays(200);
    const qint64 dayStart = day.startOfDay().toMSecsSinceEpoch();
    const qint64 monthStart = day.addDays(-30).startOfDay().toMSecsSinceEpoch();
    const qint64 dayEnd = day.addDays(1).startOfDay().toMSecsSinceEpoch();
    const QStringList oneDevice{world->year.options().deviceIds.value(1)};
    const QString someApp = world->year.eventsForDay(day).first().key;
    const QList<std::pair<const char*, std::function<void()>>> reads{
        {"events of a day", [&] { store.usageEvents().getEventsForDate(day); }},
        {"one device's day total", [&] { store.usageTotals().getTotalDuration({dayStart, dayEnd, oneDevice, std::nullopt}); }},
        {"breakdown by app of a month", [&] { store.ask<orvane::UsageBreakdownAnswer>({{monthStart, dayEnd, {}, std::nullopt}, false, true}); }},
        {"software hierarchy of a month", [&] { queries.getSoftwareHierarchy({monthStart, dayEnd, {}, std::nullopt}); }},
        {"device list", [&] { store.usageTotals().getDeviceOverviews(); }},
        {"apps of all time", [&] { store.ask<orvane::CatalogueAnswer>({{}, true, false}); }},
        {"sites of all time", [&] { store.ask<orvane::CatalogueAnswer>({{}, false, true}); }},
        {"uncategorised apps", [&] { store.ask<orvane::UncategorizedAppsAnswer>({}); }},
        {"per-task breakdown of a month", [&] { queries.getBreakdownByAppPerTask(monthStart, dayEnd, {}); }},
        {"upload selection, first page", [&] { orvane::SyncedTableStore(store).changedRows(u"usage_events"_s, 0, {}, 500); }},
        {"retyping a category's events (none here)", [&] { store.usageEvents().migrateType(u"other"_s, u"no-such-type"_s); }},
        {"retyping every event of an app", [&] { store.usageEvents().updateTypeByKey(u"app"_s, someApp, u"work"_s); }},
    };
    std::printf("\nquery plans of the pages' reads:\n");
    for (const auto& [name, read] : reads) {
        statements.clear();
        QElapsedTimer timer;
        timer.start();
        read();
        const double ms = msSince(timer);
        const RanStatements ran = statements;
        std::printf("-- %s (%.2f ms)\n", name, ms);
        for (const QString& text : ran.order) {
            const auto& [statement, times] = ran.byText.value(text);
            if (statement.startsWith(u"PRAGMA"_s) || statement.startsWith(u"--"_s)) // "--": a trigger's program
                continue;
            std::printf("   %s\n", qPrintable(statement.left(160)));
            if (times > 1)
                std::printf("      (ran %d times, the first shown)\n", times);
            try {
                SQLite::Statement plan(db, "EXPLAIN QUERY PLAN " + statement.toStdString());
                while (plan.executeStep())
                    std::printf("      %s\n", plan.getColumn(3).getText());
            } catch (const SQLite::Exception& e) { // a read's temporary table is gone once the read is done
                std::printf("      (no plan: %s)\n", e.what());
            }
        }
    }
    sqlite3_trace_v2(db.getHandle(), 0, nullptr, nullptr);
}

void BM_RecordBatchOf100New(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const auto batch = freshBatch();
        state.ResumeTiming();
        world->store->usageEvents().insertEvents(batch);
        state.PauseTiming();
        idle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RecordBatchOf100New)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_RecordBatchOf100Replayed(benchmark::State& state)
{
    // The same segments again (a replayed spool): every event is merged into its stored row.
    const auto batch = world->year.eventsForDay(world->year.lastDay().addDays(-3)).mid(0, 100);
    for (auto _ : state) {
        world->store->usageEvents().insertEvents(batch);
        state.PauseTiming();
        idle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RecordBatchOf100Replayed)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_ReadOneDay(benchmark::State& state)
{
    const QDate day = world->year.options().firstDay.addDays(200);
    qsizetype events = 0;
    for (auto _ : state) {
        const auto read = world->store->usageEvents().getEventsForDate(day);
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
        benchmark::DoNotOptimize(world->store->usageEvents().getMaxTimestampForDate(day));
}
BENCHMARK(BM_MaxTimestampOfOneDay)->Unit(benchmark::kMicrosecond);

// The check of the file's pages, the first job after the app opened it: the first page's load waits for it.
void BM_QuickCheckYear(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(world->store->quickCheck());
}
BENCHMARK(BM_QuickCheckYear)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    orvane::bench::isolateBenchmarkProcess();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    World instance;
    world = &instance;
    QElapsedTimer load;
    load.start();
    const double loadCpuStart = threadCpuMs();
    instance.build();
    idle();
    printAgainst("load the year (365,000 events)", msSince(load) / 1000.0, "s", 8, true);
    std::printf("%-44s %10.2f s    (processor time of the writer)\n", "", (threadCpuMs() - loadCpuStart) / 1000.0);
    std::printf("database file: %s\n", qPrintable(instance.databasePath()));
    printSizePerEvent();
    measureDeviceDayTotal();
    const Figures raw = measureRawReference();
    measureBatches(raw);
    printPagesOfOneBatch();
    measureSingleInserts(raw);
    measureWholeHistoryReads();
    printPlans();
    std::printf("\n");

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
