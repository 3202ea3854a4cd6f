#include "core/spawn.h"
#include "support/full_disk.h"
#include "support/store_test.h"
#include "tracking/usage_persistor.h"
#include "tracking/usage_spool.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <SQLiteCpp/Database.h>

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <vector>

namespace orvane {
namespace {

using namespace Qt::StringLiterals;
using test::appEvent;
using test::localTime;

class UsagePersistorTest : public test::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        spoolPath = UsageSpool::defaultPath();
    }

    static QList<UsageEvent> events(int n, const QString& prefix = u"app"_s)
    {
        QList<UsageEvent> result;
        const QDateTime start = localTime(2026, 3, 10, 8, 0, 0);
        for (int i = 0; i < n; ++i)
            result.append(appEvent(prefix + QString::number(i), start.addSecs(i * 10), 10));
        return result;
    }

    static int spoolLines(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
    }

    qint64 storedEvents() { return count(u"usage_events"_s); }

    // Events made now, of the data the store holds now.
    static void add(UsagePersistor& persistor, const QList<UsageEvent>& made, const DatabaseWorker& store)
    {
        for (const UsageEvent& event : made)
            persistor.add(event, store.dataGeneration().stamp());
    }
    void add(UsagePersistor& persistor, const QList<UsageEvent>& made) { add(persistor, made, worker()); }

    // Adds `n` events while the store refuses them (a column renamed, as a newer version might), then lets the store
    // take events again; gives the number of spooled lines.
    int spoolWhileStoringFails(UsagePersistor& persistor, int n)
    {
        execute(u"ALTER TABLE usage_events RENAME COLUMN title TO window_title"_s);
        add(persistor, events(n));
        waitForStoreJobs();
        execute(u"ALTER TABLE usage_events RENAME COLUMN window_title TO title"_s);
        return spoolLines(spoolPath);
    }

    // A sign-out that clears the data, a remote wipe, an account deletion or a store taken over for another account.
    void clearData()
    {
        worker().wait([](SqliteService& store) { store.account().clearAllData(); });
    }

    // What may follow a clear, and how many events (of the new data) are stored after it.
    struct AfterAClear {
        const char* name;
        std::function<void(UsagePersistor&)> step;
        qint64 stored;
    };
    std::vector<AfterAClear> afterAClear()
    {
        return {
            {"the periodic flush", [this](UsagePersistor&) { clock().advanceSeconds(10); }, 0},
            {"an event of the new data, then the flush",
             [this](UsagePersistor& persistor) {
                 add(persistor, events(1, u"new"_s));
                 clock().advanceSeconds(10);
             },
             1},
            {"the exit", [](UsagePersistor& persistor) { persistor.flushAll(); }, 0},
        };
    }

    // A spool path under a file where its folder should be: nothing can be spooled.
    QString unwritableSpoolPath()
    {
        QFile blocker(dataPath() + u"/spool-blocker"_s);
        EXPECT_TRUE(blocker.open(QIODevice::WriteOnly));
        return blocker.fileName() + u"/usage_events_spool.jsonl"_s;
    }

    QString spoolPath;
};

TEST_F(UsagePersistorTest, WritesFullBatchesAtOnceAndTheRestOnTheTimer)
{
    UsagePersistor persistor(worker(), clock(), spoolPath);
    persistor.start();
    persistor.start();
    EXPECT_EQ(clock().activeTimerCount(), 1);

    add(persistor, events(250));
    EXPECT_TRUE(persistor.isWriting());
    EXPECT_EQ(persistor.bufferedCount(), 150) << "one batch at a time is on its way";
    waitForStoreJobs();
    EXPECT_EQ(storedEvents(), 200);
    EXPECT_EQ(persistor.bufferedCount(), 50);

    clock().advanceSeconds(10);
    waitForStoreJobs();
    EXPECT_EQ(storedEvents(), 250);
    EXPECT_EQ(persistor.bufferedCount(), 0);
}

TEST_F(UsagePersistorTest, EventsArrivingWhileTheWorkerIsBusyQueueAndAreAllWritten)
{
    UsagePersistor persistor(worker(), clock(), spoolPath);
    persistor.start();
    waitForStoreJobs();

    std::promise<void> release;
    auto longJob = [finished = release.get_future().share()](SqliteService&) { finished.wait(); };
    spawn(worker().run(std::move(longJob)), u"long_job"_s);
    add(persistor, events(250));
    clock().advanceSeconds(10); // a flush asked for while a batch waits behind the long job
    EXPECT_EQ(worker().pendingJobs(), 2) << "the long job and one batch, nothing more";
    EXPECT_EQ(persistor.bufferedCount(), 150);

    release.set_value();
    waitForStoreJobs();
    EXPECT_EQ(storedEvents(), 250) << "the flush asked for meanwhile runs once the batch is in";
    EXPECT_EQ(persistor.bufferedCount(), 0);
}

TEST_F(UsagePersistorTest, RefusedBatchIsSpooledAndWrittenAtTheNextStart)
{
    QFile blocker(dataPath() + u"/not-a-folder"_s);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    DatabaseWorker brokenStore(clock(), bus(), StoreOptions{blocker.fileName() + u"/db"_s, {}, false, {}});

    {
        UsagePersistor persistor(brokenStore, clock(), spoolPath);
        add(persistor, events(100), brokenStore);
        add(persistor, events(1, u"late"_s), brokenStore);
        persistor.flushAll();
        EXPECT_EQ(persistor.bufferedCount(), 0);
    }
    EXPECT_EQ(spoolLines(spoolPath), 101);
    // the full batch and the last batch; the spool waits while the store cannot say which data it holds
    EXPECT_EQ(logLines(u"Usage batch write failed"_s).size(), 2);

    UsagePersistor next(worker(), clock(), spoolPath);
    next.start();
    waitForStoreJobs();
    EXPECT_EQ(storedEvents(), 101);
    EXPECT_FALSE(QFile::exists(spoolPath));
}

TEST_F(UsagePersistorTest, WhileTheStoreRefusesEventsWaitInTheSpoolAndAreRetriedOnEachFlush)
{
    UsagePersistor persistor(worker(), clock(), spoolPath);
    QSignalSpy failing(&persistor, &UsagePersistor::storageFailingChanged);
    persistor.start();
    waitForStoreJobs();
    execute(u"ALTER TABLE usage_events RENAME COLUMN title TO window_title"_s); // as a newer version might

    add(persistor, events(130));
    clock().advanceSeconds(10);
    waitForStoreJobs();
    EXPECT_EQ(storedEvents(), 0);
    EXPECT_EQ(spoolLines(spoolPath), 100) << "nothing is dropped";
    EXPECT_EQ(persistor.bufferedCount(), 30) << "the rest waits for the next flush";
    EXPECT_TRUE(persistor.storageFailing());
    EXPECT_TRUE(persistor.storageError().contains(u"title"_s)) << persistor.storageError().toStdString();
    ASSERT_EQ(failing.size(), 1);
    EXPECT_TRUE(failing.at(0).at(0).toBool());

    clock().advanceSeconds(10);
    waitForStoreJobs();
    EXPECT_EQ(spoolLines(spoolPath), 130);
    clock().advanceSeconds(10); // a retry with nothing new still tries the spool
    waitForStoreJobs();
    EXPECT_EQ(spoolLines(spoolPath), 130);
    EXPECT_TRUE(persistor.storageFailing());

    execute(u"ALTER TABLE usage_events RENAME COLUMN window_title TO title"_s);
    add(persistor, events(1, u"late"_s));
    clock().advanceSeconds(10);
    waitForStoreJobs();
    EXPECT_EQ(storedEvents(), 131);
    EXPECT_FALSE(QFile::exists(spoolPath));
    EXPECT_FALSE(persistor.storageFailing());
    ASSERT_EQ(failing.size(), 2);
    EXPECT_FALSE(failing.at(1).at(0).toBool());
}

// Another program holds the store's file locked for writing (as `sqlite3` with BEGIN EXCLUSIVE does): each batch
// of that time goes to the spool, nothing waits in memory, and once the lock is gone the next flush stores what
// the spool holds and the events that follow.
TEST_F(UsagePersistorTest, AfterAnotherProgramsLockIsGoneTheNextFlushStoresEverything)
{
    reopen(StoreOptions{.busyTimeoutMs = 20});
    worker().wait([](SqliteService& store) { store.open(); });
    UsagePersistor persistor(worker(), clock(), spoolPath);
    QSignalSpy failing(&persistor, &UsagePersistor::storageFailingChanged);
    persistor.start();
    waitForStoreJobs();
    SQLite::Database otherProgram(worker().databasePath().toStdString(), SQLite::OPEN_READWRITE);
    const auto storedByThen = [&otherProgram] {
        return otherProgram.execAndGet("SELECT COUNT(*) FROM usage_events").getInt64();
    };

    otherProgram.exec("BEGIN EXCLUSIVE");
    for (int flush = 1; flush <= 3; ++flush) {
        add(persistor, events(5, u"locked%1-"_s.arg(flush)));
        clock().advanceSeconds(10);
        waitForStoreJobs();
        EXPECT_EQ(persistor.bufferedCount(), 0);
        EXPECT_EQ(spoolLines(spoolPath), 5 * flush);
        EXPECT_TRUE(persistor.storageFailing());
    }
    otherProgram.exec("COMMIT");

    add(persistor, events(5, u"after"_s));
    clock().advanceSeconds(10);
    waitForStoreJobs();
    EXPECT_EQ(storedByThen(), 20);
    EXPECT_FALSE(QFile::exists(spoolPath));
    EXPECT_FALSE(persistor.storageFailing());
    EXPECT_EQ(failing.size(), 2);

    add(persistor, events(5, u"later"_s));
    clock().advanceSeconds(10);
    waitForStoreJobs();
    EXPECT_EQ(storedByThen(), 25);
}

TEST_F(UsagePersistorTest, ABatchNeitherStoreNorSpoolCanTakeWaitsInMemory)
{
    UsagePersistor persistor(worker(), clock(), unwritableSpoolPath());
    persistor.start();
    waitForStoreJobs();
    execute(u"ALTER TABLE usage_events RENAME COLUMN title TO window_title"_s);

    add(persistor, events(120));
    waitForStoreJobs();
    EXPECT_EQ(persistor.bufferedCount(), 120) << "the refused batch is back in front of the 20 behind it";
    EXPECT_TRUE(persistor.storageFailing());
    add(persistor, events(1, u"late"_s));
    EXPECT_FALSE(persistor.isWriting()) << "a retry waits for the timer";

    execute(u"ALTER TABLE usage_events RENAME COLUMN window_title TO title"_s);
    clock().advanceSeconds(10);
    waitForStoreJobs();
    EXPECT_EQ(storedEvents(), 121);
    EXPECT_EQ(persistor.bufferedCount(), 0);
    EXPECT_FALSE(persistor.storageFailing());
}

TEST_F(UsagePersistorTest, FlushAllReplaysTheSpoolThenWritesTheBuffer)
{
    UsageSpool(spoolPath).append(events(2, u"spooled"_s), store().account().localDataId().id);
    UsagePersistor persistor(worker(), clock(), spoolPath);
    add(persistor, events(230));
    ASSERT_EQ(persistor.bufferedCount(), 130); // one batch is on its way

    persistor.flushAll(); // behind the batch on its way
    EXPECT_EQ(storedEvents(), 2 + 230);
    EXPECT_EQ(persistor.bufferedCount(), 0);
    EXPECT_FALSE(QFile::exists(spoolPath));
}

TEST_F(UsagePersistorTest, UnreadableSpoolDoesNotCostTheBufferedEvents)
{
    ASSERT_TRUE(QDir().mkpath(spoolPath)); // a folder where the spool file should be
    UsagePersistor persistor(worker(), clock(), spoolPath);
    add(persistor, events(5));

    persistor.flushAll();
    EXPECT_EQ(storedEvents(), 5);
    EXPECT_TRUE(persistor.storageFailing()) << "the spool's failure is told";
}

// Events made before a clear belong to the cleared data: however they leave the buffer, none is written after it
// and none is held as activity that the exit would ask about. A refusal is no storage failure.
TEST_F(UsagePersistorTest, EventsBufferedBeforeAClearAreNotWrittenAfterIt)
{
    for (const AfterAClear& c : afterAClear()) {
        UsagePersistor persistor(worker(), clock(), spoolPath);
        QSignalSpy failing(&persistor, &UsagePersistor::storageFailingChanged);
        persistor.start();
        waitForStoreJobs();
        add(persistor, events(5));
        clearData();

        c.step(persistor);
        waitForStoreJobs();
        EXPECT_EQ(storedEvents(), c.stored) << c.name;
        EXPECT_EQ(persistor.bufferedCount(), 0) << c.name;
        EXPECT_FALSE(persistor.isWriting()) << c.name;
        EXPECT_TRUE(failing.isEmpty()) << c.name;
    }
}

TEST_F(UsagePersistorTest, ABatchAskedBeforeAClearAndRunAfterItIsRefused)
{
    UsagePersistor persistor(worker(), clock(), spoolPath);
    QSignalSpy failing(&persistor, &UsagePersistor::storageFailingChanged);
    persistor.start();
    waitForStoreJobs();

    // The clear waits behind a long job while the events are made and their batch is asked for.
    std::promise<void> release;
    auto longJob = [finished = release.get_future().share()](SqliteService&) { finished.wait(); };
    spawn(worker().run(std::move(longJob)), u"long_job"_s);
    auto clear = [](SqliteService& store) { store.account().clearAllData(); };
    spawn(worker().run(std::move(clear)), u"clear"_s);
    add(persistor, events(100));
    ASSERT_TRUE(persistor.isWriting()) << "a full batch is on its way, behind the clear";
    release.set_value();
    waitForStoreJobs(); // the batch's job has run and the persistor has resumed

    EXPECT_EQ(storedEvents(), 0);
    EXPECT_FALSE(persistor.isWriting());
    EXPECT_EQ(persistor.bufferedCount(), 0);
    EXPECT_FALSE(QFile::exists(spoolPath)) << "nor is it spooled";
    EXPECT_TRUE(failing.isEmpty()) << "a refusal is no storage failure";
    EXPECT_EQ(logLines(u"Refused work of cleared local data"_s).size(), 1);
}

// What the spool kept of data cleared since is dropped, never replayed into the cleared store.
TEST_F(UsagePersistorTest, SpooledEventsOfClearedDataAreNotReplayedAfterTheClear)
{
    for (const AfterAClear& c : afterAClear()) {
        UsagePersistor persistor(worker(), clock(), spoolPath);
        persistor.start();
        waitForStoreJobs();
        ASSERT_EQ(spoolWhileStoringFails(persistor, 100), 100) << c.name;
        clearData();

        c.step(persistor);
        waitForStoreJobs();
        EXPECT_EQ(storedEvents(), c.stored) << c.name;
        EXPECT_FALSE(QFile::exists(spoolPath)) << c.name;
        EXPECT_FALSE(persistor.storageFailing()) << c.name;
        EXPECT_EQ(persistor.bufferedCount(), 0) << c.name;
    }
}

TEST_F(UsagePersistorTest, SpoolFoundAtStartIsNotReplayedOnceTheDataWasCleared)
{
    UsageSpool(spoolPath).append(events(3, u"former"_s), store().account().localDataId().id);
    UsagePersistor persistor(worker(), clock(), spoolPath);
    clearData();

    persistor.start();
    waitForStoreJobs();
    EXPECT_EQ(storedEvents(), 0);
    EXPECT_FALSE(QFile::exists(spoolPath));
    EXPECT_FALSE(persistor.storageFailing());
}

// Events spooled while storing failed, then the data is cleared and the process ends before the persistor's
// next job: the next process, whose count of generations starts afresh, drops them instead of replaying them into
// the cleared data.
TEST_F(UsagePersistorTest, ANewProcessDropsWhatWasSpooledBeforeAClear)
{
    {
        UsagePersistor persistor(worker(), clock(), spoolPath);
        persistor.start();
        waitForStoreJobs();
        ASSERT_EQ(spoolWhileStoringFails(persistor, 100), 100);
        clearData();
    } // killed: no job of the persistor ran after the clear
    reopen();

    UsagePersistor next(worker(), clock(), spoolPath);
    next.start();
    add(next, events(1, u"new"_s));
    next.flushAll();
    EXPECT_EQ(storedEvents(), 1);
    EXPECT_EQ(count(u"usage_events"_s, u"key LIKE 'app%'"_s), 0);
    EXPECT_FALSE(QFile::exists(spoolPath));
    EXPECT_EQ(logLines(u"Usage events of cleared data dropped"_s).size(), 1);
}

class UsagePersistorFullDiskTest : public UsagePersistorTest {
protected:
    test::FullDisk disk; // in place before the store opens
};

TEST_F(UsagePersistorFullDiskTest, AtExitWhatNeitherStoreNorSpoolTakesStaysHeldUntilThereIsSpace)
{
    UsagePersistor persistor(worker(), clock(), unwritableSpoolPath());
    persistor.start();
    waitForStoreJobs();

    disk.setFull(true);
    add(persistor, events(105));
    ASSERT_TRUE(persistor.isWriting()) << "a full batch is on its way when the exit comes";
    persistor.flushAll();
    EXPECT_EQ(persistor.bufferedCount(), 105) << "nothing is dropped";
    EXPECT_EQ(persistor.bufferedSeconds(), 1050);
    EXPECT_TRUE(persistor.storageFailing());
    EXPECT_EQ(storedEvents(), 0);

    disk.setFull(false);
    persistor.flushAll();
    EXPECT_EQ(storedEvents(), 105);
    EXPECT_EQ(persistor.bufferedCount(), 0);
    EXPECT_FALSE(persistor.storageFailing());
}

TEST_F(UsagePersistorTest, SpooledLineWithoutTypeIsStoredAsDefault)
{
    UsagePersistor persistor(worker(), clock(), spoolPath);
    QFile file(spoolPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"device_id":"linux-test","key":"notes","start_time":"2026-03-10T08:00:00Z",)"
               R"("end_time":"2026-03-10T08:01:00Z","duration_seconds":60})" "\n");
    file.close();

    persistor.start();
    waitForStoreJobs();
    EXPECT_EQ(value(u"SELECT type FROM usage_events WHERE key = 'notes'"_s).toString(), u"default");
}

} // namespace
} // namespace orvane
