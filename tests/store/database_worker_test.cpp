#include "cloud/backend_task_runner.h"
#include "core/data_generation.h"
#include "core/spawn.h"
#include "store/commands/device_commands.h"
#include "store/commands/settings_commands.h"
#include "store/database_worker.h"
#include "store/local_data_clearing.h"
#include "store/store_internals.h"
#include "store/table_transfer_store.h"
#include "support/store_test.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

using namespace Qt::StringLiterals;

namespace orvane::test {
namespace {

using DatabaseWorkerTest = StoreTest;

// Returns once the worker runs a job that waits for `released`: jobs asked meanwhile queue behind it.
void keepBusyUntil(DatabaseWorker& worker, std::shared_future<void> released)
{
    auto holding = std::make_shared<std::promise<void>>(); // the job's own: set_value may still run as we return
    std::future<void> held = holding->get_future();
    auto hold = [released, holding](SqliteService&) {
        holding->set_value();
        released.wait();
    };
    spawn(worker.run(hold), u"test"_s);
    held.wait();
}

TEST_F(DatabaseWorkerTest, JobsRunOffTheCallersThreadAndHandBackTheirValueOrFailure)
{
    const Qt::HANDLE caller = QThread::currentThreadId();
    auto where = [](SqliteService&) { return QThread::currentThreadId(); };
    EXPECT_NE(runTask(worker().run(where)), caller);

    runTask(worker().run(commands::SaveSettings{.texts = {{u"theme_mode"_s, u"dark"_s}}}));
    EXPECT_EQ(runTask(worker().run(SettingsQuestion{.texts = {u"theme_mode"_s}})).text(u"theme_mode"_s), u"dark"_s);

    auto failing = [](SqliteService& s) { s.usageTypes().add(u"Work"_s, u"#000000"_s); }; // "work" exists
    EXPECT_THROW(runTask(worker().run(failing)), std::invalid_argument);
}

TEST_F(DatabaseWorkerTest, EachJobPublishesTheTablesItWroteOnceWithItsOrigin)
{
    QSignalSpy told(&bus(), &ChangeBus::tableChanged);
    auto twoTables = [](SqliteService& s) {
        s.settings().setString(u"theme_mode"_s, u"dark"_s);
        s.aliases().set(u"app:code"_s, u"Editor"_s);
        s.aliases().set(u"app:term"_s, u"Terminal"_s);
    };
    runTask(worker().run(twoTables));
    ASSERT_EQ(told.count(), 2);
    QSet<QString> names;
    for (const auto& signal : told) {
        names.insert(signal.at(0).toString());
        EXPECT_EQ(signal.at(1).value<ChangeOrigin>(), ChangeOrigin::Local);
    }
    EXPECT_EQ(names, (QSet<QString>{u"app_settings"_s, u"slug_aliases"_s}));

    told.clear();
    auto merge = [](SqliteService& s) { s.aliases().set(u"app:code"_s, u"Code"_s); };
    runTask(worker().run(merge, ChangeOrigin::Remote));
    ASSERT_EQ(told.count(), 1);
    EXPECT_EQ(told.at(0).at(1).value<ChangeOrigin>(), ChangeOrigin::Remote);

    told.clear();
    runTask(worker().run([](SqliteService& s) { return s.tasks().getAllTasks(); })); // reads publish nothing
    auto refused = [](SqliteService& s) { s.usageTypes().add(u"Work"_s, u"#000000"_s); };
    EXPECT_ANY_THROW(runTask(worker().run(refused)));
    EXPECT_EQ(told.count(), 0);

    clock().advance(ChangeBus::kBatchDelayMs); // the batch of the writes above goes out first
    QSignalSpy batches(&bus(), &ChangeBus::tablesChanged);
    runTask(worker().run(commands::SaveSettings{.texts = {{u"theme_mode"_s, u"light"_s}}}));
    clock().advance(ChangeBus::kBatchDelayMs);
    ASSERT_EQ(batches.count(), 1);
    EXPECT_EQ(batches.at(0).at(0).value<QSet<QString>>(), QSet<QString>{u"app_settings"_s});
}

TEST_F(DatabaseWorkerTest, TheInterfaceThreadKeepsRunningWhileALongJobRuns)
{
    int ticks = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start();
    int ticksWhileRunning = -1;
    auto slow = [](SqliteService& s) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return s.tasks().getAllTasks().size();
    };
    auto task = [&]() -> QCoro::Task<> {
        co_await worker().run(slow);
        ticksWhileRunning = ticks;
    };
    runTask(task());
    EXPECT_GE(ticksWhileRunning, 5); // about 30 at 10 ms; the loop was never held for long
}

TEST_F(DatabaseWorkerTest, JobsRunInTheOrderAskedAndTheQueueIsDrainedAtTheEnd)
{
    for (int i = 0; i < 50; ++i) {
        auto write = [i](SqliteService& s) { s.settings().setInt(u"counter"_s, i); };
        spawn(worker().run(write), u"test"_s);
    }
    reopen(); // the old worker finishes every queued job before it closes the database
    EXPECT_EQ(runTask(worker().run(SettingsQuestion{.numbers = {{u"counter"_s, -1}}})).number(u"counter"_s), 49);
    EXPECT_EQ(worker().pendingJobs(), 0);
}

// Set-up and checks reach the store directly only once the jobs asked for before have ended, those nobody awaits
// included: the test's own statements never run beside a job on the one connection.
TEST_F(DatabaseWorkerTest, TheStoreReachedDirectlyWaitsForTheJobsAskedBefore)
{
    std::promise<void> release;
    keepBusyUntil(worker(), release.get_future().share());
    worker().setCurrentDeviceId(u"linux-other"_s); // queued behind the running job
    std::thread releasing([&release] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100)); // while the store is asked for
        release.set_value();
    });
    const std::optional<QString> deviceId = store().currentDeviceId();
    releasing.join();
    EXPECT_EQ(deviceId, u"linux-other"_s);
}

TEST_F(DatabaseWorkerTest, BackgroundJobsWaitWhileOtherJobsAreQueued)
{
    std::promise<void> release;
    keepBusyUntil(worker(), release.get_future().share()); // everything below queues

    QStringList order; // appended on this thread as each job's caller resumes
    const auto job = [](DatabaseWorker* worker, QStringList* order, QString name, JobLane lane) -> QCoro::Task<> {
        const auto nothing = [](SqliteService&) {};
        co_await worker->run(nothing, ChangeOrigin::Local, lane);
        order->append(name);
    };
    spawn(job(&worker(), &order, u"export"_s, JobLane::Background), u"test"_s);
    spawn(job(&worker(), &order, u"sync"_s, JobLane::Background), u"test"_s);
    spawn(job(&worker(), &order, u"page load"_s, JobLane::Foreground), u"test"_s);
    spawn(job(&worker(), &order, u"tracking batch"_s, JobLane::Foreground), u"test"_s);
    release.set_value();
    waitForStoreJobs();
    EXPECT_EQ(order, (QStringList{u"page load"_s, u"tracking batch"_s, u"export"_s, u"sync"_s}));
}

// A sliced job's pause runs the jobs asked meanwhile outside the background lane, and nothing else.
TEST_F(DatabaseWorkerTest, ASlicedJobRunsTheWaitingForegroundJobsAtItsPauses)
{
    std::promise<void> inFirstSlice;
    std::promise<void> asked;
    std::shared_future<void> allAsked = asked.get_future().share();
    QStringList order; // appended on the worker, read here once every job ended
    auto sliced = [&order, &inFirstSlice, allAsked](SqliteService&, const SliceBreak& pause) {
        for (int slice = 1; slice <= 3; ++slice) {
            order.append(u"slice %1"_s.arg(slice));
            if (slice == 1) {
                inFirstSlice.set_value();
                allAsked.wait();
            }
            pause();
        }
        return 3;
    };
    std::optional<int> slices;
    auto runSliced = [&]() -> QCoro::Task<> { slices = co_await worker().runSliced(std::move(sliced)); };
    spawn(runSliced(), u"test"_s);
    inFirstSlice.get_future().wait();

    const auto job = [](DatabaseWorker* worker, QStringList* order, QString name, JobLane lane) -> QCoro::Task<> {
        const auto note = [order, name](SqliteService&) { order->append(name); };
        co_await worker->run(note, ChangeOrigin::Local, lane);
    };
    spawn(job(&worker(), &order, u"sync"_s, JobLane::Background), u"test"_s);
    spawn(job(&worker(), &order, u"page load"_s, JobLane::Foreground), u"test"_s);
    spawn(job(&worker(), &order, u"tracking batch"_s, JobLane::Foreground), u"test"_s);
    asked.set_value();
    waitForStoreJobs();

    EXPECT_EQ(slices, 3);
    EXPECT_EQ(order, (QStringList{u"slice 1"_s, u"page load"_s, u"tracking batch"_s, u"slice 2"_s, u"slice 3"_s,
                                  u"sync"_s}));
}

// The slices of a long write reuse the write-ahead log: once they have grown it past a few megabytes it is moved
// into the file at the next pause, so that no commit (a tracking batch's among them) pays for copying the pages
// of the whole job at once, and the log stays the size of a slice or two.
TEST_F(DatabaseWorkerTest, ALongWritesLogIsMovedIntoTheFileBetweenItsSlices)
{
    const QString log = store().databasePath() + u"-wal"_s;
    auto sliced = [log](SqliteService& s, const SliceBreak& pause) {
        SQLite::Database& db = StoreInternals::database(s);
        db.exec("CREATE TABLE bulk (data BLOB)");
        qint64 largest = 0;
        for (int slice = 0; slice < 4; ++slice) {
            db.exec("INSERT INTO bulk VALUES (zeroblob(6000000))"); // about 1,500 pages
            largest = std::max(largest, QFileInfo(log).size());
            pause();
        }
        return largest;
    };
    const qint64 largest = runTask(worker().runSliced(std::move(sliced)));
    EXPECT_GT(largest, 6'000'000);
    EXPECT_LT(largest, 9'000'000) << "the log kept every slice's pages";
}

// A long read holds a snapshot on a connection of its own: the worker writes and answers meanwhile, and the read
// sees none of it.
TEST_F(DatabaseWorkerTest, ALongReadSeesItsSnapshotWhileTheWorkerWritesAndAnswers)
{
    runTask(worker().run(commands::SaveSettings{.texts = {{u"theme_mode"_s, u"dark"_s}}}));
    std::promise<void> reading;
    std::promise<void> writesDone;
    std::shared_future<void> written = writesDone.get_future().share();
    auto read = [&reading, written](TableTransferStore& tables) {
        reading.set_value();
        written.wait(); // a read that held the worker would never get here
        return std::pair(tables.countRows(u"app_settings"_s, {}), QThread::currentThreadId());
    };
    std::optional<std::pair<qint64, Qt::HANDLE>> seen;
    auto runRead = [&]() -> QCoro::Task<> { seen = co_await worker().readSnapshot(std::move(read)); };
    spawn(runRead(), u"test"_s);
    const std::future<void> started = reading.get_future();
    while (started.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
        QCoreApplication::processEvents(); // the read starts once the store is open

    const qint64 before = runTask(worker().run([](SqliteService& s) {
        return TableTransferStore(s).countRows(u"app_settings"_s, {});
    }));
    runTask(worker().run(commands::SaveSettings{.texts = {{u"added_meanwhile"_s, u"x"_s}}}));
    const Qt::HANDLE workerThread = runTask(worker().run([](SqliteService&) { return QThread::currentThreadId(); }));
    writesDone.set_value();
    waitForStoreJobs();

    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->first, before);
    EXPECT_NE(seen->second, workerThread);
    EXPECT_EQ(runTask(worker().run(SettingsQuestion{.texts = {u"added_meanwhile"_s}})).text(u"added_meanwhile"_s), u"x"_s);
}

// Every job belongs to the generation of the local data it was handed over in: one that waited while a clear went
// first (bulk work in the background lane, behind a busy worker) is refused, not run into the next account's data,
// and so is a second clear handed over before the first ran, which its callers take as done.
TEST_F(DatabaseWorkerTest, JobsHandedOverBeforeAClearThatRunAfterItAreRefused)
{
    std::promise<void> release;
    keepBusyUntil(worker(), release.get_future().share()); // everything below queues

    std::optional<QString> bulkOutcome;
    auto bulk = [&]() -> QCoro::Task<> {
        auto write = [](SqliteService& s) { s.settings().setString(u"written_by_bulk"_s, u"x"_s); };
        try {
            co_await worker().run(std::move(write), ChangeOrigin::Local, JobLane::Background);
            bulkOutcome = u"ran"_s;
        } catch (const PastGenerationError&) {
            bulkOutcome = u"refused"_s;
        }
    };
    spawn(bulk(), u"test"_s);
    bool firstCleared = false;
    auto clear = [&]() -> QCoro::Task<> {
        commands::ClearAllData clearing;
        co_await worker().run(std::move(clearing));
        firstCleared = true;
    };
    spawn(clear(), u"test"_s);
    bool secondCleared = false;
    auto clearAgain = [&]() -> QCoro::Task<> {
        co_await clearLocalData(worker());
        secondCleared = true;
    };
    spawn(clearAgain(), u"test"_s);
    release.set_value();
    waitForStoreJobs();

    EXPECT_TRUE(firstCleared);
    EXPECT_TRUE(secondCleared) << "the refusal of the second clear is the clear done";
    EXPECT_EQ(bulkOutcome, u"refused"_s);
    EXPECT_EQ(logLines(u"Refused work of cleared local data"_s).size(), 2);
    auto read = [](SqliteService& s) { return s.settings().getString(u"written_by_bulk"_s); };
    EXPECT_TRUE(runTask(worker().run(read)).isEmpty());
    EXPECT_FALSE(worker().isDamaged());
    EXPECT_TRUE(logLines(u"failed"_s).isEmpty());
}

// A sliced job checks its generation after each pause, where the clear may have run among the waiting jobs.
TEST_F(DatabaseWorkerTest, ASlicedJobStopsAtThePauseInWhichTheDataWasCleared)
{
    std::promise<void> inFirstSlice;
    std::promise<void> asked;
    std::shared_future<void> allAsked = asked.get_future().share();
    int slicesRun = 0;
    auto sliced = [&](SqliteService&, const SliceBreak& pause) {
        for (int slice = 1; slice <= 3; ++slice) {
            ++slicesRun;
            if (slice == 1) {
                inFirstSlice.set_value();
                allAsked.wait();
            }
            pause();
        }
        return 3;
    };
    std::optional<bool> refused;
    auto runSliced = [&]() -> QCoro::Task<> {
        try {
            co_await worker().runSliced(std::move(sliced));
            refused = false;
        } catch (const PastGenerationError&) {
            refused = true;
        }
    };
    spawn(runSliced(), u"test"_s);
    inFirstSlice.get_future().wait();
    spawn(clearLocalData(worker()), u"test"_s);
    asked.set_value();
    waitForStoreJobs();

    EXPECT_EQ(refused, true);
    EXPECT_EQ(slicesRun, 1);
}

// A snapshot read is bound the same way: a read that a clear overtook hands back no result.
TEST_F(DatabaseWorkerTest, ASnapshotReadAcrossAClearIsRefused)
{
    runTask(worker().run(commands::SaveSettings{.texts = {{u"theme_mode"_s, u"dark"_s}}}));
    std::promise<void> reading;
    std::promise<void> cleared;
    std::shared_future<void> clearDone = cleared.get_future().share();
    auto read = [&reading, clearDone](TableTransferStore& tables) {
        const qint64 rows = tables.countRows(u"app_settings"_s, {});
        reading.set_value();
        clearDone.wait();
        return rows;
    };
    std::optional<QString> outcome;
    auto runRead = [&]() -> QCoro::Task<> {
        try {
            const qint64 rows = co_await worker().readSnapshot(std::move(read));
            outcome = QString::number(rows);
        } catch (const PastGenerationError&) {
            outcome = u"refused"_s;
        }
    };
    spawn(runRead(), u"test"_s);
    const std::future<void> started = reading.get_future();
    while (started.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
        QCoreApplication::processEvents(); // the read starts once the store is open
    runTask(clearLocalData(worker()));
    cleared.set_value();
    waitForStoreJobs();

    EXPECT_EQ(outcome, u"refused"_s);
}

} // namespace
} // namespace orvane::test
