#include "sync_fixture.h"

#include "cloud/sync/realtime_sync_service.h"
#include "support/standin/table_query.h"
#include "support/standin/table_store.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using namespace Qt::StringLiterals;

TEST_F(SyncTest, RealtimeAppliesInsertsUpdatesAndDeletesOfTheListenedTables)
{
    SyncDevice& device = addDevice();
    device.sync->setupInstantSync();
    QSignalSpy named(&device.bus, &ChangeBus::tableChanged);
    runTask(device.sync->startRealtimeSync());
    ASSERT_TRUE(device.sync->realtime().isListening());
    ASSERT_TRUE(waitUntil([&] { return server->realtimeChannelCount() == 3; }));

    serverRow(u"tasks"_s, {{u"id"_s, u"t1"_s}, {u"title"_s, u"From elsewhere"_s}, {u"created_at"_s, 1}});
    ASSERT_TRUE(waitUntil([&] { return device.row(u"tasks"_s, u"id"_s, u"t1"_s).has_value(); }));
    ASSERT_TRUE(waitUntil([&] { return !device.sync->realtime().isApplying(u"tasks"_s); }));

    serverRow(u"tasks"_s, {{u"id"_s, u"t1"_s}, {u"title"_s, u"Renamed"_s}, {u"created_at"_s, 1}});
    ASSERT_TRUE(waitUntil([&] {
        const auto row = device.row(u"tasks"_s, u"id"_s, u"t1"_s);
        return row && row->value(u"title"_s).toString() == u"Renamed"_s;
    }));
    ASSERT_TRUE(waitUntil([&] { return !device.sync->realtime().isApplying(u"tasks"_s); }));

    // A row removed on the backend carries its own server time: the delete still wins, as a local tombstone.
    server->tables().remove(StandinCaller::administrator(), u"tasks"_s, TableQuery::parse(u"id=eq.t1"_s));
    ASSERT_TRUE(waitUntil([&] {
        const auto row = device.row(u"tasks"_s, u"id"_s, u"t1"_s);
        return row && row->value(u"is_deleted"_s).toInt() == 1;
    }));

    // Another user's rows never arrive.
    server->insertRow(u"tasks"_s, {{u"id"_s, u"t9"_s}, {u"title"_s, u"Not mine"_s}, {u"created_at"_s, 1},
                                   {u"user_id"_s, u"someone-else"_s}});
    serverRow(u"goals"_s, {{u"id"_s, u"g1"_s}, {u"title"_s, u"Read"_s}, {u"created_at"_s, 1}});
    ASSERT_TRUE(waitUntil([&] { return device.row(u"goals"_s, u"id"_s, u"g1"_s).has_value(); }));
    EXPECT_FALSE(device.row(u"tasks"_s, u"id"_s, u"t9"_s).has_value());
    ASSERT_TRUE(waitUntil([&] { return device.worker.pendingJobs() == 0; })); // every merge published
    EXPECT_EQ(named.at(0).at(0).toString(), u"tasks"_s);
    QSet<QString> tables;
    for (const QList<QVariant>& change : std::as_const(named)) {
        tables.insert(change.at(0).toString());
        EXPECT_EQ(change.at(1).value<ChangeOrigin>(), ChangeOrigin::Remote) << change.at(0).toString().toStdString();
    }
    EXPECT_EQ(tables, (QSet<QString>{u"tasks"_s, u"goals"_s}));
    clock.advance(SyncService::kInstantDebounce.count());
    EXPECT_FALSE(device.sync->isSyncInProgress()) << "merged rows went back up";

    runTask(device.sync->stopRealtimeSync());
    EXPECT_FALSE(device.sync->realtime().isListening());
    EXPECT_FALSE(device.sync->realtime().isReconnectScheduled()); // the channels' closing is no failure
}

TEST_F(SyncTest, RealtimeReconnectsAfterADroppedSocketAndAsksForACompensationSync)
{
    SyncDevice& device = addDevice();
    runTask(device.sync->startRealtimeSync());
    ASSERT_TRUE(waitUntil([&] { return server->realtimeChannelCount() == 3; }));
    const int syncsBefore = int(server->requests().size());

    server->dropRealtimeSockets();
    ASSERT_TRUE(waitUntil([&] { return device.sync->realtime().isReconnectScheduled(); }));
    EXPECT_EQ(device.sync->realtime().reconnectAttempts(), 1);
    clock.advanceSeconds(2);  // the first reconnection
    ASSERT_TRUE(waitAdvancingClock( // past the pause between stop and start
        [&] { return device.sync->realtime().isListening() && server->realtimeChannelCount() == 3; }, 100));
    ASSERT_TRUE(waitUntil([&] {
        for (qsizetype i = syncsBefore; i < server->requests().size(); ++i) {
            if (server->requests()[i].path.endsWith(u"/functions/v1/batch-sync"_s))
                return true;
        }
        return false;
    }));
    ASSERT_TRUE(waitUntil([&] { return !device.sync->isSyncInProgress(); }));
    runTask(device.sync->stopRealtimeSync());
}

// The backend hangs: while it does, no reconnection is told of however the restarts go; once it answers again,
// the channels join within a handshake's limit and a retry, and only then is the reconnection logged.
TEST_F(SyncTest, RealtimeTellsOfItsReconnectionOnlyOnceItsChannelsJoinedAfterAHang)
{
    SyncDevice& device = addDevice();
    runTask(device.sync->startRealtimeSync());
    ASSERT_TRUE(waitUntil([&] { return server->realtimeChannelCount() == 3; }));
    const auto reconnections = [] { return logLines(u"Realtime: 重连成功"_s).size(); };
    const qsizetype before = reconnections();

    server->hang();
    passTime(150'000); // the heartbeat finds it; restarts come and find nothing
    EXPECT_GE(device.sync->realtime().reconnectAttempts(), 1);
    EXPECT_EQ(reconnections(), before);

    server->answersAgain();
    // A handshake given up, then the next try.
    ASSERT_LE(msUntil([&] { return server->realtimeChannelCount() == 3; }), 16'000);
    EXPECT_TRUE(waitUntil([&] { return reconnections() == before + 1; }));
    // The sync the lost connection started went into the hang: the probe, asking on the clock, finds the return
    // and gives it up.
    EXPECT_TRUE(waitAdvancingClock([&] { return !device.sync->isSyncInProgress(); }, 1000));
    runTask(device.sync->stopRealtimeSync());
}

// Another device's upload of several rows reaches this one as several changes of one table at once.
TEST_F(SyncTest, RealtimeAppliesEveryChangeOfATableThatArrivesTogetherInOrder)
{
    SyncDevice& device = addDevice();
    runTask(device.sync->startRealtimeSync());
    ASSERT_TRUE(waitUntil([&] { return server->realtimeChannelCount() == 3; }));

    serverRows(u"tasks"_s, {{{u"id"_s, u"t1"_s}, {u"title"_s, u"One"_s}, {u"created_at"_s, 1}},
                            {{u"id"_s, u"t2"_s}, {u"title"_s, u"Two"_s}, {u"created_at"_s, 1}},
                            {{u"id"_s, u"t3"_s}, {u"title"_s, u"Three"_s}, {u"created_at"_s, 1}}});
    serverRow(u"tasks"_s, {{u"id"_s, u"t1"_s}, {u"title"_s, u"One renamed"_s}, {u"created_at"_s, 1}});
    const auto title = [&](const QString& id) {
        const auto row = device.row(u"tasks"_s, u"id"_s, id);
        return row ? row->value(u"title"_s).toString() : QString();
    };
    ASSERT_TRUE(waitUntil([&] { return !title(u"t3"_s).isEmpty() && !device.sync->realtime().isApplying(u"tasks"_s); }));
    EXPECT_EQ(title(u"t1"_s), u"One renamed"_s); // the later change of the same row applied last
    EXPECT_EQ(title(u"t2"_s), u"Two"_s);
    EXPECT_EQ(title(u"t3"_s), u"Three"_s);
    runTask(device.sync->stopRealtimeSync());
}

TEST(RealtimeSyncService, ReconnectionDelaysGrowToAMinuteThenWaitFiveMinutes)
{
    const std::vector<int> expected{2, 4, 8, 16, 32, 60, 60, 60, 60, 60, 300};
    for (int attempts = 0; attempts < int(expected.size()); ++attempts)
        EXPECT_EQ(RealtimeSyncService::reconnectDelay(attempts).count(), expected[attempts]) << attempts;
}

} // namespace
} // namespace orvane::test
