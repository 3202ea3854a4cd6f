#include "sync_fixture.h"

#include "cloud/account/clearing_sign_out.h"
#include "cloud/sync/realtime_sync_service.h"
#include "core/records/tasks.h"
#include "core/spawn.h"

#include <QElapsedTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using namespace Qt::StringLiterals;

int requestsTo(StandinServer& server, const QString& method, const QString& path)
{
    int count = 0;
    for (const StandinRequest& request : server.requests())
        count += request.method == method && request.path.endsWith(path) ? 1 : 0;
    return count;
}

int batchCalls(StandinServer& server)
{
    return requestsTo(server, u"POST"_s, u"/functions/v1/batch-sync"_s);
}

// The tables that reached the stand-in through plain upserts, in the order they were sent.
QStringList upsertedTables(StandinServer& server)
{
    QStringList tables;
    for (const StandinRequest& request : server.requests()) {
        if (request.method == u"POST"_s && request.path.startsWith(u"/rest/v1/"_s))
            tables.append(request.path.mid(9));
    }
    return tables;
}

class SyncServiceTest : public SyncTest {
protected:
    void settle(SyncDevice& device) { ASSERT_TRUE(waitUntil([&] { return !device.sync->isSyncInProgress(); })); }

    // Runs a task to its end, moving the fake clock on in small steps while it waits (realtime restarts pause).
    void drive(QCoro::Task<> task)
    {
        bool done = false;
        spawn([](QCoro::Task<> running, bool& finished) -> QCoro::Task<> {
            co_await std::move(running);
            finished = true;
        }(std::move(task), done), u"test"_s);
        ASSERT_TRUE(waitAdvancingClock([&] { return done; }, 50));
    }
};

TEST_F(SyncServiceTest, FullSyncReportsProgressAndPublishesWhatItMergedAsRemoteWithoutUploadingItBack)
{
    serverRow(u"tasks"_s, {{u"id"_s, u"t1"_s}, {u"title"_s, u"From elsewhere"_s}, {u"created_at"_s, 1}});
    serverRow(u"goals"_s, {{u"id"_s, u"g1"_s}, {u"title"_s, u"Read"_s}, {u"created_at"_s, 1}});
    SyncDevice& device = addDevice();
    device.sync->setupInstantSync();
    std::vector<std::optional<double>> progress;
    QObject::connect(device.sync.get(), &SyncStatus::syncProgressChanged,
                     [&] { progress.push_back(device.sync->syncProgress()); });
    QSignalSpy batches(&device.bus, &ChangeBus::tablesChanged);
    QSignalSpy changes(&device.bus, &ChangeBus::tableChanged);

    runTask(device.sync->syncBidirectionalIncremental()); // the account's first sync
    ASSERT_GE(progress.size(), 3u);
    EXPECT_EQ(progress.front(), 0.0);
    EXPECT_EQ(progress[1], 0.1);
    EXPECT_FALSE(progress.back().has_value());
    for (std::size_t i = 1; i + 1 < progress.size(); ++i)
        EXPECT_TRUE(*progress[i] >= 0.1 && *progress[i] <= 1.0);
    EXPECT_FALSE(device.sync->lastSyncError().has_value());
    ASSERT_TRUE(device.row(u"tasks"_s, u"id"_s, u"t1"_s).has_value());

    QSet<QString> named;
    for (const QList<QVariant>& change : std::as_const(changes)) {
        named.insert(change.at(0).toString());
        EXPECT_EQ(change.at(1).value<ChangeOrigin>(), ChangeOrigin::Remote) << change.at(0).toString().toStdString();
    }
    EXPECT_TRUE(named.contains(u"tasks"_s) && named.contains(u"goals"_s));
    clock.advance(100);
    ASSERT_EQ(batches.count(), 1); // one batch for the whole sync
    EXPECT_TRUE(batches.at(0).at(0).value<QSet<QString>>().contains(u"tasks"_s));

    // What sync merged (and the server times it noted) is no local change: nothing goes back up.
    const qsizetype requestsAfterSync = server->requests().size();
    clock.advance(SyncService::kInstantDebounce.count() + 100);
    QCoreApplication::processEvents();
    EXPECT_FALSE(device.sync->isSyncInProgress());
    EXPECT_EQ(server->requests().size(), requestsAfterSync);
}

TEST_F(SyncServiceTest, ASecondSyncWhileOneRunsRunsRightAfterItAndAFailedBatchFallsBackToPerTable)
{
    SyncDevice& device = addDevice();
    server->failNext(u"/functions/v1/batch-sync"_s, 500, "{\"message\":\"down\"}", 2);
    device.write([](SqliteService& store) { store.aliases().set(u"code"_s, u"Code"_s); });
    std::optional<int> callsWhenFirstDone;
    spawn([](SyncService* sync, StandinServer* backend, std::optional<int>& calls) -> QCoro::Task<> {
        co_await sync->syncBidirectionalIncremental();
        calls = batchCalls(*backend);
    }(device.sync.get(), server.get(), callsWhenFirstDone), u"test"_s);
    ASSERT_TRUE(device.sync->isSyncInProgress());
    runTask(device.sync->syncBidirectionalIncremental()); // kept: resumes once its own run ended
    ASSERT_TRUE(callsWhenFirstDone.has_value());
    EXPECT_GT(batchCalls(*server), *callsWhenFirstDone); // the second one ran after the first
    EXPECT_EQ(server->rows(u"slug_aliases"_s).size(), 1); // through the per-table path
    EXPECT_FALSE(device.sync->lastSyncError().has_value());
    EXPECT_FALSE(device.sync->isSyncInProgress());
}

TEST_F(SyncServiceTest, AnInstantSyncDueWhileAFullSyncRunsIsKeptAndRunsAfterIt)
{
    SyncDevice& device = addDevice();
    device.sync->setupInstantSync();
    server->setDelay(u"/functions/v1/batch-sync"_s, 300);
    spawn(device.sync->syncBidirectionalIncremental(), u"test"_s);
    // The first sync's call for today's rows, then the exchange whose upload leaves before the edit.
    ASSERT_TRUE(waitUntil([&] { return batchCalls(*server) == 2; }));
    device.addTask(u"Made meanwhile"_s);
    clock.advance(SyncService::kInstantDebounce.count()); // due while the full sync still waits
    ASSERT_TRUE(device.sync->isSyncInProgress());
    EXPECT_TRUE(server->rows(u"tasks"_s).isEmpty());

    ASSERT_TRUE(waitUntil([&] { return server->rows(u"tasks"_s).size() == 1; }));
    settle(device);
    EXPECT_EQ(batchCalls(*server), 2);
    EXPECT_EQ(upsertedTables(*server), QStringList{u"tasks"_s}); // by the instant sync
}

// Another account signed in over local data that the user has not yet agreed to let go: until the answer,
// nothing goes up to that account and nothing of it is merged, whether asked for then or already running;
// released, what was asked runs.
TEST_F(SyncServiceTest, WhileHeldForAnAccountSwitchNothingIsSentOrMergedUntilReleased)
{
    serverRow(u"tasks"_s, {{u"id"_s, u"t-remote"_s}, {u"title"_s, u"Theirs"_s}, {u"created_at"_s, 1}});
    SyncDevice& device = addDevice();
    device.sync->setupInstantSync();
    device.addTask(u"Mine"_s);

    // A full sync already on its way when the question opens.
    server->setDelay(u"/functions/v1/batch-sync"_s, 200);
    spawn(device.sync->syncBidirectionalIncremental(), u"test"_s);
    ASSERT_TRUE(waitUntil([&] { return batchCalls(*server) == 1; }));
    device.sync->setHeldForAccountSwitch(true);
    settle(device);

    // Asked for while held.
    runTask(device.sync->syncBidirectionalIncremental());
    runTask(device.sync->downloadChanges(u"tasks"_s));
    clock.advance(SyncService::kInstantDebounce.count() + 100);
    QCoreApplication::processEvents();
    const QJsonObject pushed{{u"id"_s, u"t-pushed"_s}, {u"title"_s, u"By realtime"_s}, {u"created_at"_s, 2}};
    EXPECT_ANY_THROW(runTask(device.sync->engine().applyServerChanges(device.sync->engine().bind(u"test"_s), u"tasks"_s, {pushed})));

    EXPECT_EQ(server->rows(u"tasks"_s).size(), 1) << "the local task did not go up";
    EXPECT_FALSE(device.row(u"tasks"_s, u"id"_s, u"t-remote"_s).has_value());
    EXPECT_FALSE(device.row(u"tasks"_s, u"id"_s, u"t-pushed"_s).has_value());
    EXPECT_FALSE(device.sync->lastSyncError().has_value()) << "a held sync is no failure";
    EXPECT_FALSE(device.sync->isSyncInProgress());

    device.sync->setHeldForAccountSwitch(false);
    ASSERT_TRUE(waitUntil([&] {
        return server->rows(u"tasks"_s).size() == 2 && device.row(u"tasks"_s, u"id"_s, u"t-remote"_s).has_value();
    }));
    settle(device);
    EXPECT_FALSE(device.sync->lastSyncError().has_value());
}

TEST_F(SyncServiceTest, OneDebounceForEveryHookedTableUploadsTasksBeforeTheirSessions)
{
    SyncDevice& device = addDevice();
    device.sync->setupInstantSync();
    const QString id = device.addTask(u"Write"_s);
    clock.advance(1500);
    device.write([id](SqliteService& store) { store.tasks().startTask(id); });
    device.write([](SqliteService& store) { store.aliases().set(u"code"_s, u"Code"_s); });
    clock.advance(1999); // the last change restarted the one debounce
    EXPECT_TRUE(upsertedTables(*server).isEmpty());
    clock.advance(1);
    ASSERT_TRUE(waitUntil([&] { return server->rows(u"task_sessions"_s).size() == 1; }));
    settle(device);
    EXPECT_EQ(upsertedTables(*server), (QStringList{u"tasks"_s, u"task_sessions"_s, u"slug_aliases"_s}));
    EXPECT_EQ(server->rows(u"tasks"_s).size(), 1);
    EXPECT_EQ(server->rows(u"slug_aliases"_s).size(), 1);
}

TEST_F(SyncServiceTest, AStartedTasksSessionReachesTheBackendWithinSecondsOfTheTaskOnTheRealClock)
{
    SystemClock wallClock;
    SyncDevice device(*server, wallClock, u"linux-real"_s, {});
    device.sync->setupInstantSync();
    // The task's instant sync takes a while, so that the session's debounce ends while it runs.
    server->setDelay(u"/rest/v1/tasks"_s, 1200);
    const QString id = device.addTask(u"Write"_s);
    ASSERT_TRUE(waitUntil([&] { return device.sync->isSyncInProgress(); }));
    device.write([id](SqliteService& store) { store.tasks().startTask(id); });

    ASSERT_TRUE(waitUntil([&] { return server->rows(u"tasks"_s).size() == 1; }));
    QElapsedTimer sinceTask;
    sinceTask.start();
    // Seconds on a quiet machine; a dropped request would leave the session to the periodic sync (300 s).
    ASSERT_TRUE(waitUntil([&] { return server->rows(u"task_sessions"_s).size() == 1; }, 60000));
    EXPECT_LT(sinceTask.elapsed(), 60000) << "the session waited for a later sync";
    EXPECT_EQ(server->rows(u"task_sessions"_s).first().value(u"task_id"_s).toString(), id);
    ASSERT_TRUE(waitUntil([&] { return !device.sync->isSyncInProgress(); }));
}

TEST_F(SyncServiceTest, WithoutCloudSyncNothingRuns)
{
    SyncDevice& device = addDevice();
    device.store().settings().setBool(SyncService::kCloudSyncSetting, false);
    QSignalSpy progress(device.sync.get(), &SyncStatus::syncProgressChanged);
    runTask(device.sync->syncBidirectionalIncremental());
    EXPECT_EQ(progress.count(), 0);
    EXPECT_EQ(batchCalls(*server), 0);
}

TEST_F(SyncServiceTest, PeriodicTimerRunsEachIntervalAndComesBackWhenSyncIsSwitchedOnAgain)
{
    SyncDevice& device = addDevice();
    int ticks = 0;
    device.sync->startPeriodicSync(60, [&ticks]() -> QCoro::Task<> {
        ++ticks;
        co_return;
    });
    clock.advanceSeconds(59);
    EXPECT_EQ(batchCalls(*server), 0);
    clock.advanceSeconds(1);
    ASSERT_TRUE(waitUntil([&] { return ticks == 1; }));
    EXPECT_GE(batchCalls(*server), 1);
    EXPECT_TRUE(device.sync->isPeriodicSyncRunning());
    clock.advanceSeconds(60);
    ASSERT_TRUE(waitUntil([&] { return ticks == 2; }));

    runTask(device.sync->disableCloudSync());
    EXPECT_FALSE(device.sync->isPeriodicSyncRunning());
    EXPECT_FALSE(device.sync->realtime().isListening());
    drive(device.sync->enableCloudSync());
    EXPECT_TRUE(device.sync->isPeriodicSyncRunning());
    EXPECT_TRUE(device.sync->realtime().isListening());
    settle(device);
    clock.advanceSeconds(60);
    ASSERT_TRUE(waitUntil([&] { return ticks >= 3; }));
    runTask(device.sync->stopRealtimeSync());
}

TEST_F(SyncServiceTest, IntervalChangesRespectTheRemoteOverride)
{
    SyncDevice& device = addDevice();
    device.sync->startPeriodicSync(300);
    device.sync->overrideSyncInterval(120);
    device.sync->updateSyncInterval(600);
    ASSERT_TRUE(waitUntil([&] { return device.worker.pendingJobs() == 0; }));
    EXPECT_EQ(device.store().settings().getInt(SyncService::kIntervalSetting, 0), 600);
    EXPECT_EQ(device.sync->syncIntervalSeconds(), 120);
    device.sync->overrideSyncInterval(0);
    EXPECT_EQ(device.sync->syncIntervalSeconds(), 120);
    device.sync->updateSyncInterval(600);
    EXPECT_EQ(device.sync->syncIntervalSeconds(), 600);
}

TEST_F(SyncServiceTest, LocalEditsSyncTheirTableTwoSecondsAfterTheLastOne)
{
    SyncDevice& device = addDevice();
    device.sync->setupInstantSync();
    Tasks first;
    first.title = u"One"_s;
    first.id = device.addTask(first.title);
    clock.advance(500);
    first.title = u"Two"_s;
    device.write([first](SqliteService& store) { store.tasks().updateTask(first); });
    clock.advance(1000);
    first.title = u"Three"_s;
    device.write([first](SqliteService& store) { store.tasks().updateTask(first); });
    clock.advance(1900);
    EXPECT_EQ(requestsTo(*server, u"POST"_s, u"/rest/v1/tasks"_s), 0);
    clock.advance(100);
    ASSERT_TRUE(waitUntil([&] { return server->rows(u"tasks"_s).size() == 1; }));
    settle(device);
    EXPECT_EQ(server->rows(u"tasks"_s).first().value(u"title"_s).toString(), u"Three"_s);
    EXPECT_EQ(requestsTo(*server, u"POST"_s, u"/rest/v1/tasks"_s), 1);
    EXPECT_EQ(batchCalls(*server), 0);
}

TEST_F(SyncServiceTest, ResumeCatchesUpOnceWithinTenSeconds)
{
    SyncDevice& device = addDevice();
    const qint64 start = clock.nowMs();
    drive(device.sync->handleAppResumed()); // restarts realtime, then syncs
    const int afterFirst = batchCalls(*server);
    EXPECT_GE(afterFirst, 1);
    EXPECT_TRUE(device.sync->realtime().isListening());
    clock.setNow(start + 9'000);
    drive(device.sync->handleAppResumed());
    EXPECT_EQ(batchCalls(*server), afterFirst);
    clock.setNow(start + 10'000);
    drive(device.sync->handleAppResumed());
    EXPECT_EQ(batchCalls(*server), afterFirst + 1); // one more full sync, without a second first-sync load

    device.sync->setMaintenancePaused(true);
    clock.setNow(start + 30'000);
    drive(device.sync->handleAppResumed());
    EXPECT_EQ(batchCalls(*server), afterFirst + 1); // paused: nothing more
    runTask(device.sync->stopRealtimeSync());
}

TEST_F(SyncServiceTest, PreExitSyncGivesUpAfterItsTimeLimit)
{
    SyncDevice& device = addDevice();
    server->setDelay(u"/functions/v1/batch-sync"_s, 1500);
    std::optional<bool> finished;
    spawn([](SyncService* sync, std::optional<bool>& result) -> QCoro::Task<> {
        result = co_await sync->syncBeforeExit(std::chrono::seconds(10));
    }(device.sync.get(), finished), u"test"_s);
    ASSERT_TRUE(waitUntil([&] { return batchCalls(*server) == 1; }));
    clock.advanceSeconds(10);
    ASSERT_TRUE(waitUntil([&] { return finished.has_value(); }));
    EXPECT_FALSE(*finished);
    settle(device); // the sync itself goes on in the background

    finished.reset();
    server->setDelay(u"/functions/v1/batch-sync"_s, 0);
    spawn([](SyncService* sync, std::optional<bool>& result) -> QCoro::Task<> {
        result = co_await sync->syncBeforeExit(std::chrono::seconds(10));
    }(device.sync.get(), finished), u"test"_s);
    ASSERT_TRUE(waitUntil([&] { return finished.has_value(); }));
    EXPECT_TRUE(*finished);
}

// The failure shown belongs to the data it was met for: a wipe (the clearing sign-out) takes it away, also when a
// sync of the former data is under way and ends refused.
TEST_F(SyncServiceTest, AFailureShownGoesWithTheDataItWasMetFor)
{
    SyncDevice& device = addDevice();
    ASSERT_NO_FATAL_FAILURE(failASyncOnOneTable(device));

    device.addTask(u"Mine"_s);
    server->setDelay(u"/functions/v1/batch-sync"_s, 1500);
    const int batchesBefore = batchCalls(*server);
    bool ended = false;
    spawn([](SyncService* sync, bool& done) -> QCoro::Task<> {
        co_await sync->syncBidirectionalIncremental();
        done = true;
    }(device.sync.get(), ended), u"test"_s);
    ASSERT_TRUE(waitUntil([&] { return batchCalls(*server) > batchesBefore; }));
    const ClearingSignOut wipe{device.client, device.worker, {}, {}};
    runTask(wipe.run());
    ASSERT_TRUE(waitUntil([&] { return ended; }));
    EXPECT_FALSE(device.sync->lastSyncError().has_value()) << device.sync->lastSyncError()->toStdString();
}

} // namespace
} // namespace orvane::test
