#include "support/test_environment.h"
#include "sync_fixture.h"

#include "cloud/sync/backend_probe.h"
#include "core/records/usage_event.h"
#include "store/synced_table_store.h"

#include <QSignalSpy>
#include <QUuid>

#include <gtest/gtest.h>

#include <algorithm>

namespace orvane::test {
namespace {

using namespace Qt::StringLiterals;

class OutageTest : public SyncTest {
protected:
    // From the backend's return (now) until the task is on it.
    qint64 msUntilTaskOnServer(const QString& id)
    {
        return msUntil([&] { return serverHolds(u"tasks"_s, id); });
    }
};

TEST_F(SyncTest, AFullSyncWithAFailedTableReportsFailureUntilASyncGoesThrough)
{
    SyncDevice& device = addDevice();
    ASSERT_NO_FATAL_FAILURE(failASyncOnOneTable(device));
    EXPECT_TRUE(device.sync->lastSyncError()->startsWith(u"同步失败："_s));
    EXPECT_TRUE(device.sync->lastSyncError()->contains(u"goals"_s)) << device.sync->lastSyncError()->toStdString();

    runTask(device.sync->syncBidirectionalIncremental());
    EXPECT_FALSE(device.sync->lastSyncError().has_value());
}

TEST_F(SyncTest, ARejectedSessionIsRefreshedOnceThenSignedOutKeepingLocalData)
{
    SyncDevice& device = addDevice();
    runTask(device.sync->syncBidirectionalIncremental()); // the first sync, with its load of today's rows
    const QString id = device.addTask(u"Kept"_s);
    server->failNext(u"/functions/v1/"_s, 401, "{\"code\":401,\"message\":\"Invalid JWT\"}", 100);
    server->failNext(u"/rest/v1/"_s, 401, "{\"code\":\"PGRST301\",\"message\":\"JWT expired\"}", 1000);
    server->clearRequests();

    runTask(device.sync->syncBidirectionalIncremental());
    ASSERT_TRUE(waitAdvancingClock([&] { return device.client.currentUserId().isEmpty(); }, 50));
    int refreshes = 0;
    int callsAfterRefresh = 0;
    for (const StandinRequest& request : server->requests()) {
        refreshes += request.path == u"/auth/v1/token"_s && request.query.contains(u"refresh_token"_s) ? 1 : 0;
        callsAfterRefresh += refreshes > 0 && request.path.startsWith(u"/rest/v1/"_s) ? 1 : 0;
    }
    EXPECT_EQ(refreshes, 1);
    EXPECT_GT(callsAfterRefresh, 0); // one more sync with the refreshed session
    EXPECT_TRUE(device.sync->lastSyncError().has_value());
    EXPECT_TRUE(device.row(u"tasks"_s, u"id"_s, id).has_value()); // signed out as after a refused refresh
    // The refresh's realtime restart waits out its pause on the clock; the session's revocation goes out
    // before the client does.
    clock.advance(SyncService::kTokenRestartPause.count());
    test::waitForSpawnedTasks();
}

TEST_F(OutageTest, AnUnreachableBackendIsTriedAgainWithinSecondsOfItsReturn)
{
    SyncDevice& device = addDevice();
    device.sync->startPeriodicSync(300);
    server->failNext(u"/"_s, 503, "{\"message\":\"unavailable\"}", 1'000'000);
    const QString id = device.addTask(u"Written offline"_s);
    runTask(device.sync->syncBidirectionalIncremental());
    ASSERT_TRUE(device.sync->lastSyncError().has_value());

    passTime(60'000); // a minute of outage: tries keep coming, each failing
    waitUntil([&] { return !device.sync->isSyncInProgress(); });
    server->clearFailures();
    EXPECT_LE(msUntilTaskOnServer(id), 10'000);
    ASSERT_TRUE(waitUntil([&] { return !device.sync->lastSyncError().has_value(); }));
}

// The edit's instant sync fails and so does its retry: from then on it shows as unsent, until the backend's
// return brings it up within seconds.
TEST_F(OutageTest, AnEditMadeWhileTheBackendIsDownShowsAsUnsentAndGoesUpWithinSecondsOfItsReturn)
{
    SyncDevice& device = addDevice();
    runTask(device.sync->syncBidirectionalIncremental());
    device.sync->setupInstantSync();
    QSignalSpy shown(device.sync.get(), &SyncStatus::lastSyncErrorChanged);

    server->goDown();
    const QString id = device.addTask(u"Written offline"_s);
    clock.advance(SyncService::kInstantDebounce.count());
    ASSERT_TRUE(waitUntil([&] { return !device.sync->isSyncInProgress(); }));
    EXPECT_FALSE(device.sync->lastSyncError().has_value()); // a first failure is tried again before it shows
    passTime(30'000);
    ASSERT_TRUE(device.sync->lastSyncError().has_value());
    EXPECT_TRUE(device.sync->lastSyncError()->contains(u"tasks"_s)) << device.sync->lastSyncError()->toStdString();
    EXPECT_EQ(shown.count(), 1);

    server->comeUp();
    EXPECT_LE(msUntilTaskOnServer(id), 10'000);
    ASSERT_TRUE(waitUntil([&] { return !device.sync->lastSyncError().has_value(); }));
    EXPECT_EQ(shown.count(), 2);
}

TEST_F(OutageTest, AnEditRefusedForAnExpiredSessionGoesUpAtOnceAfterOneRefresh)
{
    SyncDevice& device = addDevice();
    runTask(device.sync->syncBidirectionalIncremental());
    device.sync->setupInstantSync();
    server->failNext(u"/rest/v1/"_s, 401, "{\"code\":\"PGRST301\",\"message\":\"JWT expired\"}", 1);
    server->clearRequests();

    const QString id = device.addTask(u"Edited"_s);
    clock.advance(SyncService::kInstantDebounce.count()); // the clock stands still from here on
    ASSERT_TRUE(waitUntil([&] { return serverHolds(u"tasks"_s, id); }));
    int refreshes = 0;
    for (const StandinRequest& request : server->requests())
        refreshes += request.path == u"/auth/v1/token"_s && request.query.contains(u"refresh_token"_s) ? 1 : 0;
    EXPECT_EQ(refreshes, 1);
    ASSERT_TRUE(waitUntil([&] { return !device.sync->isSyncInProgress(); }));
    EXPECT_FALSE(device.sync->lastSyncError().has_value());
    EXPECT_FALSE(device.client.currentUserId().isEmpty());
    // The refresh's realtime restart waits out its pause on the clock.
    clock.advance(SyncService::kTokenRestartPause.count());
    test::waitForSpawnedTasks();
}

// Both devices come back from an outage at about the same time, and A catches up just before B sends its usage
// up: B's rows still reach A within seconds, whether A saw the backend return through its realtime channels or
// through a retried sync.
class CatchUpAfterOutageTest : public OutageTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CatchUpAfterOutageTest, UsageSentUpByTheOtherDeviceJustAfterThisOneCaughtUpArrivesWithinSeconds)
{
    const bool throughRealtime = GetParam();
    SyncDevice& a = addDevice(u"linux-a"_s);
    SyncDevice& b = addDevice(u"linux-b"_s);
    runTask(a.sync->syncBidirectionalIncremental());
    runTask(b.sync->syncBidirectionalIncremental());
    if (throughRealtime) {
        runTask(a.sync->startRealtimeSync());
        ASSERT_TRUE(waitUntil([&] { return server->realtimeChannelCount() == 3; }));
    }

    server->goDown();
    b.write([](SqliteService& store) {
        UsageEvent event;
        event.platform = u"linux"_s;
        event.deviceId = u"linux-b"_s;
        event.category = u"app"_s;
        event.key = u"editor-on-b"_s;
        event.startTime = QDateTime::currentDateTime().addSecs(-60);
        event.endTime = event.startTime.addSecs(30);
        event.durationSeconds = 30;
        store.usageEvents().insertEvents({event});
    });
    if (!throughRealtime) {
        runTask(a.sync->syncBidirectionalIncremental()); // unreachable: tried again within seconds
        ASSERT_TRUE(a.sync->lastSyncError().has_value());
    }
    server->comeUp();
    server->clearRequests();
    const auto caughtUp = [&] {
        const QList<StandinRequest> requests = server->requests();
        return !a.sync->isSyncInProgress() && std::any_of(requests.begin(), requests.end(), [](const auto& r) {
            return r.path.endsWith(u"/functions/v1/batch-sync"_s);
        });
    };
    ASSERT_LE(msUntil(caughtUp), 10'000);
    ASSERT_FALSE(a.row(u"usage_events"_s, u"key"_s, u"editor-on-b"_s).has_value());

    runTask(b.sync->syncBidirectionalIncremental());
    ASSERT_FALSE(b.sync->lastSyncError().has_value());
    EXPECT_LE(msUntil([&] { return a.row(u"usage_events"_s, u"key"_s, u"editor-on-b"_s).has_value(); }), 10'000);
    if (throughRealtime)
        runTask(a.sync->stopRealtimeSync());
}

INSTANTIATE_TEST_SUITE_P(SyncTest, CatchUpAfterOutageTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "ThroughRealtime" : "ThroughRetriedSync"; });

// Both devices listen on realtime and record usage while the backend is down; nothing else reaches the backend
// meanwhile. Whenever in the realtime client's reconnection cycle the backend returns, each device has the other's
// usage within 5 s.
class UsageAfterOutageTest : public OutageTest, public ::testing::WithParamInterface<int> {
protected:
    static void recordUsage(SyncDevice& device, const QString& deviceId, const QString& key)
    {
        device.write([&](SqliteService& store) {
            UsageEvent event;
            event.platform = u"linux"_s;
            event.deviceId = deviceId;
            event.category = u"app"_s;
            event.key = key;
            event.startTime = QDateTime::currentDateTime().addSecs(-60);
            event.endTime = event.startTime.addSecs(30);
            event.durationSeconds = 30;
            store.usageEvents().insertEvents({event});
        });
    }
};

TEST_P(UsageAfterOutageTest, ReachesTheOtherDeviceWithinSecondsOfTheBackendsReturn)
{
    SyncDevice& a = addDevice(u"linux-a"_s);
    SyncDevice& b = addDevice(u"linux-b"_s);
    for (SyncDevice* device : {&a, &b}) {
        runTask(device->sync->syncBidirectionalIncremental());
        runTask(device->sync->startRealtimeSync());
    }
    ASSERT_TRUE(waitUntil([&] { return server->realtimeChannelCount() == 6; }));

    server->goDown();
    recordUsage(a, u"linux-a"_s, u"editor-on-a"_s);
    recordUsage(b, u"linux-b"_s, u"editor-on-b"_s);
    const auto idle = [&] { return !a.sync->isSyncInProgress() && !b.sync->isSyncInProgress(); };
    passTime(GetParam());

    server->comeUp();
    const qint64 arrived = msUntil([&] {
        return a.row(u"usage_events"_s, u"key"_s, u"editor-on-b"_s).has_value()
            && b.row(u"usage_events"_s, u"key"_s, u"editor-on-a"_s).has_value();
    });
    EXPECT_LE(arrived, 5'000);
    ASSERT_TRUE(waitUntil(idle));
    for (SyncDevice* device : {&a, &b})
        runTask(device->sync->stopRealtimeSync());
}

// Outages of 20 to 24.5 s: the backend returns at different points of the realtime reconnection and retry cycles;
// after three minutes the retries are far apart.
INSTANTIATE_TEST_SUITE_P(SyncTest, UsageAfterOutageTest, ::testing::Values(20'000, 21'500, 23'000, 24'500, 180'000),
                         [](const auto& info) { return "Outage" + std::to_string(info.param) + "ms"; });

// The backend returns after an outage of half a minute or three minutes, but the realtime socket cannot come back
// (refused): the catch-up starts within a second of the return all the same, and the rows that another device
// sends up just after it still arrive by the one more sync that follows.
class CatchUpWithoutRealtimeTest : public OutageTest, public ::testing::WithParamInterface<int> {};

TEST_P(CatchUpWithoutRealtimeTest, StartsWhenTheBackendAnswersAndFetchesOnceMoreAfterTheOthersUploads)
{
    SyncDevice& device = addDevice();
    runTask(device.sync->syncBidirectionalIncremental());
    runTask(device.sync->startRealtimeSync());
    ASSERT_TRUE(waitUntil([&] { return server->realtimeChannelCount() == 3; }));

    server->goDown();
    const QString id = device.addTask(u"Written offline"_s);
    passTime(GetParam()); // tries, probes and reconnections come and fail
    ASSERT_TRUE(waitUntil([&] { return !device.sync->isSyncInProgress(); })); // no try under way at the return
    server->failNext(u"/realtime/v1/websocket"_s, 503, "unavailable", 1'000'000);
    server->comeUp();
    server->clearRequests();
    const auto batchCalls = [&] {
        const QList<StandinRequest> requests = server->requests();
        return std::count_if(requests.begin(), requests.end(),
                             [](const StandinRequest& r) { return r.path.endsWith(u"/functions/v1/batch-sync"_s); });
    };
    EXPECT_LE(msUntil([&] { return batchCalls() > 0 && !device.sync->isSyncInProgress(); }),
              BackendProbe::kInterval.count() + 200);
    ASSERT_TRUE(serverHolds(u"tasks"_s, id));

    // Another device's catch-up lands its usage just after this one looked.
    QJsonObject usage{{u"id"_s, QUuid::createUuid().toString(QUuid::WithoutBraces)}, {u"device_id"_s, u"linux-b"_s},
                      {u"platform"_s, u"linux"_s}, {u"category"_s, u"app"_s}, {u"key"_s, u"editor-on-b"_s},
                      {u"start_time"_s, clock.nowMs() - 60'000}, {u"end_time"_s, clock.nowMs() - 30'000},
                      {u"duration_seconds"_s, 30}, {u"created_at"_s, clock.nowMs() - 30'000}};
    serverRow(u"usage_events"_s, usage);
    EXPECT_LE(msUntil([&] { return device.row(u"usage_events"_s, u"key"_s, u"editor-on-b"_s).has_value(); }),
              SyncService::kCatchUpAgain.count() + 200);
    EXPECT_EQ(server->realtimeChannelCount(), 0) << "the realtime socket was to stay away";

    server->clearFailures();
    runTask(device.sync->stopRealtimeSync());
}

INSTANTIATE_TEST_SUITE_P(SyncTest, CatchUpWithoutRealtimeTest, ::testing::Values(30'000, 180'000),
                         [](const auto& info) { return "Outage" + std::to_string(info.param / 1000) + "s"; });

// The backend hangs while all is well. The edit's upload is the first request to run out of its time limit, and
// that alone starts asking the backend; at its return the requests the hang left open are given up, so that the
// edit goes up within seconds instead of after their time limits.
TEST_F(OutageTest, AfterAHangThePendingEditGoesUpWithinSecondsOfTheReturn)
{
    SyncDevice& device = addDevice();
    runTask(device.sync->syncBidirectionalIncremental());
    device.sync->setupInstantSync();

    server->hang();
    const QString id = device.addTask(u"Written during the hang"_s);
    ASSERT_LE(msUntil([&] { return device.sync->isAskingBackend(); }), SyncService::kInstantDebounce.count() + 31'000);

    server->answersAgain();
    EXPECT_LE(msUntil([&] { return serverHolds(u"tasks"_s, id); }), 5'000);
}

// Past the first minutes the retries of the sync and the realtime socket's reconnections are far apart; the
// asking of the backend notices its return and brings the pending edit up.
TEST_F(OutageTest, AfterALongOutageThePendingEditGoesUpWithinSecondsOfTheReturn)
{
    SyncDevice& device = addDevice();
    device.sync->startPeriodicSync(300);
    runTask(device.sync->startRealtimeSync());
    ASSERT_TRUE(waitUntil([&] { return server->realtimeChannelCount() == 3; }));

    server->goDown();
    const QString id = device.addTask(u"Written offline"_s);
    runTask(device.sync->syncBidirectionalIncremental());
    ASSERT_TRUE(device.sync->lastSyncError().has_value());
    passTime(180'000);

    server->comeUp();
    EXPECT_LE(msUntilTaskOnServer(id), 10'000);
    ASSERT_TRUE(waitUntil([&] { return !device.sync->isSyncInProgress(); }));
    runTask(device.sync->stopRealtimeSync());
}

// The backend restarts empty and B's app starts again: with its users (the same account) or without them (the
// person signs up again with the same address and gets a new user id, over the store they kept; the sign-in
// kept the data for the new id).
class LostBackendTest : public SyncTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LostBackendTest, GetsEveryLiveRowBackAlsoThoseFromOtherDevices)
{
    const bool usersLost = GetParam();
    SyncDevice& a = addDevice(u"linux-a"_s);
    SyncDevice& b = addDevice(u"linux-b"_s);
    const QString fromA = a.addTask(u"Made on A"_s);
    runTask(a.sync->syncBidirectionalIncremental());
    const QString fromB = b.addTask(u"Made on B"_s);
    runTask(b.sync->syncBidirectionalIncremental());
    ASSERT_TRUE(b.row(u"tasks"_s, u"id"_s, fromA).has_value());

    server->clear();
    if (usersLost) {
        server->forgetUsers();
        server->createUser(QString::fromLatin1(kEmail), QString::fromLatin1(kPassword));
        runTask(b.client.auth().signInWithPassword(QString::fromLatin1(kEmail), QString::fromLatin1(kPassword)));
        b.write([&b](SqliteService& s) { s.account().setLocalAccount({b.client.currentUserId(), QString::fromLatin1(kEmail)}); });
    }
    b.sync = std::make_unique<SyncService>(b.worker, b.client, clock);
    runTask(b.sync->syncBidirectionalIncremental());
    QSet<QString> ids;
    for (const QJsonObject& row : server->rows(u"tasks"_s)) {
        if (row.value(u"user_id"_s).toString() == b.client.currentUserId())
            ids.insert(row.value(u"id"_s).toString());
    }
    EXPECT_TRUE(ids.contains(fromA)) << "a row downloaded from another device was not restored";
    EXPECT_TRUE(ids.contains(fromB));
    EXPECT_EQ(runTask(b.engine().pendingUploadCount()), 0);
}

INSTANTIATE_TEST_SUITE_P(SyncTest, LostBackendTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "UsersLostToo" : "SameAccount"; });

// Rows that came from the user's other devices carry no local change; only a restore would send them up again.
TEST_F(SyncTest, AnotherAccountsEmptyBackendGetsNoRowOfTheLocalDataBack)
{
    serverRow(u"tasks"_s, {{u"id"_s, u"t-other-device"_s}, {u"title"_s, u"From the laptop"_s}, {u"created_at"_s, 1}});
    SyncDevice& device = addDevice();
    runTask(device.sync->syncBidirectionalIncremental());
    ASSERT_TRUE(device.row(u"tasks"_s, u"id"_s, u"t-other-device"_s).has_value());
    server->createUser(u"other@example.com"_s, QString::fromLatin1(kPassword));
    runTask(device.client.auth().signInWithPassword(u"other@example.com"_s, QString::fromLatin1(kPassword)));

    ASSERT_NE(device.client.currentUserId(), userId);
    EXPECT_EQ(runTask(device.engine().restoreIfBackendEmpty(device.engine().bind(u"test"_s))), 0);
}

// The account question counts what the former account never received, not what the new one lacks.
TEST_F(SyncTest, AfterAnotherAccountSignsInThePendingCountIsWhatTheFormerAccountNeverReceived)
{
    SyncDevice& device = addDevice();
    device.addTask(u"Went up"_s);
    runTask(device.sync->syncBidirectionalIncremental());
    ASSERT_EQ(runTask(device.engine().pendingUploadCount()), 0);
    clock.advance(1000);
    device.addTask(u"Written offline"_s);
    device.addTask(u"Also offline"_s);

    server->createUser(u"other@example.com"_s, QString::fromLatin1(kPassword));
    runTask(device.client.auth().signInWithPassword(u"other@example.com"_s, QString::fromLatin1(kPassword)));
    ASSERT_NE(device.client.currentUserId(), userId);
    EXPECT_EQ(runTask(device.engine().pendingUploadCount()), 2);
}

// A row whose upload was refused waits both as a change and as a failure to retry: it is still one record.
TEST_F(SyncTest, ARowWhoseUploadFailedCountsOnceAmongTheRecordsNeverUploaded)
{
    SyncDevice& device = addDevice(u"linux-a"_s, SyncTuning{.retryDelay = std::chrono::milliseconds(0)});
    runTask(device.sync->syncBidirectionalIncremental());
    device.addTask(u"Refused"_s);
    device.addTask(u"Refused too"_s);
    server->failNext(u"/functions/v1/batch-sync"_s, 500, "{\"message\":\"down\"}", 2);
    server->failNext(u"POST /rest/v1/tasks"_s, 400, "{\"message\":\"refused\"}", 20);
    runTask(device.sync->syncBidirectionalIncremental());
    server->clearFailures();
    qint64 failedRows = 0;
    device.write([&failedRows](SqliteService& store) {
        failedRows = SyncedTableStore(store).deadLetters(u"tasks"_s).size();
    });
    ASSERT_EQ(failedRows, 2);

    EXPECT_EQ(runTask(device.engine().pendingUploadCount()), 2);
}

// A table that fails in more than one step of a sync (its upload and its download) is one failed table.
TEST_F(SyncTest, ATableFailingTwiceInOneSyncCountsOnce)
{
    SyncDevice& device = addDevice();
    runTask(device.sync->syncBidirectionalIncremental()); // the first sync, with its load of today's rows
    device.addTask(u"Pending"_s);
    server->failNext(u"/functions/v1/batch-sync"_s, 500, "{\"message\":\"down\"}", 2);
    server->failNext(u"/rest/v1/tasks"_s, 400, "{\"message\":\"refused\"}", 20);
    runTask(device.sync->syncBidirectionalIncremental());
    ASSERT_TRUE(device.sync->lastSyncError().has_value());
    const QString error = *device.sync->lastSyncError();
    EXPECT_TRUE(error.startsWith(u"同步失败：1 table failed (tasks: "_s)) << error.toStdString();
    server->clearFailures();
}

// A failed table stays shown only until a later upload or download of it goes through (an instant sync, a
// per-table transfer), not until the next full sync; the other failed tables stay.
TEST_F(SyncTest, AFailedTablesFailureGoesOnceTheTableGoesThrough)
{
    SyncDevice& device = addDevice();
    device.sync->setupInstantSync();
    runTask(device.sync->syncBidirectionalIncremental());
    server->failNext(u"/functions/v1/batch-sync"_s, 500, "{\"message\":\"down\"}", 2);
    server->failNext(u"/rest/v1/tasks"_s, 400, "{\"message\":\"refused\"}", 20);
    server->failNext(u"/rest/v1/goals"_s, 400, "{\"message\":\"refused\"}", 20);
    runTask(device.sync->syncBidirectionalIncremental());
    ASSERT_TRUE(device.sync->lastSyncError().value_or(QString()).startsWith(u"同步失败：2 tables failed ("_s));
    server->clearFailures();

    const QString id = device.addTask(u"Edited after the failure"_s);
    clock.advance(SyncService::kInstantDebounce.count());
    const auto wentUp = [&] {
        return device.row(u"tasks"_s, u"id"_s, id)->value(u"server_updated_at"_s).toLongLong() > 0
            && !device.sync->isSyncInProgress();
    };
    ASSERT_TRUE(waitUntil(wentUp));
    const QString left = device.sync->lastSyncError().value_or(QString());
    EXPECT_TRUE(left.startsWith(u"同步失败：1 table failed (goals: "_s)) << left.toStdString();

    runTask(device.sync->downloadChanges(u"goals"_s));
    EXPECT_FALSE(device.sync->lastSyncError().has_value()) << device.sync->lastSyncError()->toStdString();
}

TEST(SyncRetryDelay, StartsAtSecondsAndDoublesUpToTheInterval)
{
    const auto delay = [](int attempt, int interval) { return SyncService::retryDelay(attempt, interval).count(); };
    EXPECT_EQ(delay(0, 300), 2);
    EXPECT_EQ(delay(1, 300), 4);
    EXPECT_EQ(delay(3, 300), 16);
    EXPECT_EQ(delay(7, 300), 256);
    EXPECT_EQ(delay(8, 300), 300);
    EXPECT_EQ(delay(1000, 300), 300);
    EXPECT_EQ(delay(0, 1), 1);
}

} // namespace
} // namespace orvane::test
