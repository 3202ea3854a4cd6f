#include "backend_fixture.h"

#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

using test::BackendTest;
using test::runTask;
using Status = RealtimeChannel::Status;

class BackendRealtimeTest : public BackendTest {
protected:
    // A channel on the user's tasks that records every change and status.
    RealtimeChannel* listenToTasks(const QString& userId)
    {
        RealtimeChannel* channel = client->realtime().channel(u"tasks"_s);
        channel->onPostgresChanges(RealtimeChannel::ChangeEvent::All, u"tasks"_s,
                                   u"user_id=eq."_s + userId,
                                   [this](const PostgresChange& change) { changes << change; });
        QObject::connect(channel, &RealtimeChannel::statusChanged, channel,
                         [this](Status status, const QString&) { statuses << status; });
        channel->subscribe();
        return channel;
    }

    bool waitForStatus(Status status, int count = 1)
    {
        return waitUntil([&] { return statuses.count(status) >= count; });
    }

    QList<PostgresChange> changes;
    QList<Status> statuses;
};

TEST_F(BackendRealtimeTest, DeliversInsertUpdateAndDeleteWithTheOldRecord)
{
    const QString userId = signIn();
    RealtimeChannel* channel = listenToTasks(userId);
    ASSERT_TRUE(waitForStatus(Status::Subscribed));
    EXPECT_EQ(channel->topic(), u"realtime:tasks");

    const QString otherId = server->createUser(u"bob@example.com"_s, u"pw-bob-1"_s);
    server->insertRow(u"tasks"_s, {{"id", "bobs"}, {"user_id", otherId}, {"title", "not yours"}});
    runTask(client->rest().insert(u"tasks"_s,
                                  QJsonObject{{"id", "t1"}, {"user_id", userId}, {"title", "draft"}}));
    runTask(client->rest().update(u"tasks"_s, {{"title", "final"}}, Query{}.eq(u"id"_s, "t1")));
    runTask(client->rest().remove(u"tasks"_s, Query{}.eq(u"id"_s, "t1")));
    ASSERT_TRUE(waitUntil([&] { return changes.size() >= 3; }));

    ASSERT_EQ(changes.size(), 3);
    EXPECT_EQ(changes[0].type, PostgresChange::Type::Insert);
    EXPECT_EQ(changes[0].table, u"tasks");
    EXPECT_EQ(changes[0].record.value(u"title").toString(), u"draft");
    EXPECT_EQ(changes[1].type, PostgresChange::Type::Update);
    EXPECT_EQ(changes[1].record.value(u"title").toString(), u"final");
    EXPECT_EQ(changes[1].oldRecord.value(u"title").toString(), u"draft");
    EXPECT_EQ(changes[2].type, PostgresChange::Type::Delete);
    EXPECT_TRUE(changes[2].record.isEmpty());
    EXPECT_EQ(changes[2].oldRecord.value(u"id").toString(), u"t1");
}

TEST_F(BackendRealtimeTest, RejoinsAfterADroppedSocket)
{
    const QString userId = signIn();
    listenToTasks(userId);
    ASSERT_TRUE(waitForStatus(Status::Subscribed));

    server->dropRealtimeSockets();
    ASSERT_TRUE(waitForStatus(Status::ChannelError));
    clock.advance(RealtimeClient::reconnectDelay(0).count() - 1);
    EXPECT_EQ(server->realtimeConnectionCount(), 0);
    clock.advance(1);
    ASSERT_TRUE(waitForStatus(Status::Subscribed, 2));

    runTask(client->rest().insert(u"tasks"_s, QJsonObject{{"id", "t2"}, {"user_id", userId}}));
    ASSERT_TRUE(waitUntil([&] { return !changes.isEmpty(); }));
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(server->realtimeChannelCount(), 1);
}

// The backend hangs: the joined socket hears nothing more, and the handshake of the next connection is never
// answered. The silence is noticed by the heartbeat, the handshake is given up at its limit, and the socket
// comes back with its channel once the backend answers again.
TEST_F(BackendRealtimeTest, GivesUpAHungHandshakeAndReconnectsOnceTheBackendAnswers)
{
    const QString userId = signIn();
    listenToTasks(userId);
    ASSERT_TRUE(waitForStatus(Status::Subscribed));

    server->hang();
    clock.advance(RealtimeClient::kHeartbeatInterval.count());
    clock.advance(RealtimeClient::kHeartbeatInterval.count()); // the one sent in the hang went unanswered
    ASSERT_TRUE(waitForStatus(Status::ChannelError));
    clock.advance(RealtimeClient::reconnectDelay(0).count());
    ASSERT_TRUE(waitUntil([&] { return server->hungConnectionCount() == 1; })); // the handshake waits

    server->answersAgain();
    clock.advance(RealtimeClient::kOpenTimeout.count());
    clock.advance(RealtimeClient::reconnectDelay(1).count());
    ASSERT_TRUE(waitForStatus(Status::Subscribed, 2));
    EXPECT_EQ(server->realtimeChannelCount(), 1);

    runTask(client->rest().insert(u"tasks"_s, QJsonObject{{"id", "after"}, {"user_id", userId}}));
    EXPECT_TRUE(waitUntil([&] { return !changes.isEmpty(); }));
}

TEST_F(BackendRealtimeTest, KeepsDeliveringAfterATokenRefresh)
{
    const QString userId = signIn();
    listenToTasks(userId);
    ASSERT_TRUE(waitForStatus(Status::Subscribed));

    // The first token runs out on the server only after the refresh; the channel must carry the new one.
    server->setNow(QDateTime::currentDateTimeUtc().addSecs(3000));
    runTask(client->auth().refreshSession());
    server->setNow(QDateTime::currentDateTimeUtc().addSecs(4000));
    runTask(client->rest().insert(u"tasks"_s, QJsonObject{{"id", "t3"}, {"user_id", userId}}));
    ASSERT_TRUE(waitUntil([&] { return !changes.isEmpty(); }));
    EXPECT_EQ(statuses, QList<Status>{Status::Subscribed});
}

// Another account signs in over the data of the channels' user: no channel takes its token before it owns the
// data; once it does, the next token reaches them.
TEST_F(BackendRealtimeTest, ChannelsTakeAnotherAccountsTokenOnlyOnceItOwnsTheData)
{
    const QString ann = signIn();
    listenToTasks(ann);
    ASSERT_TRUE(waitForStatus(Status::Subscribed));
    client->accountHold().settle(ann);

    const QString bob = signIn(u"bob@example.com"_s);
    waitUntil([] { return false; }, 200); // lets a token sent on the channel arrive
    EXPECT_EQ(server->realtimeChannelUsers(), QStringList{ann});

    client->accountHold().settle(bob);
    runTask(client->auth().refreshSession());
    EXPECT_TRUE(waitUntil([&] { return server->realtimeChannelUsers() == QStringList{bob}; }));
}

TEST_F(BackendRealtimeTest, AnsweredHeartbeatsKeepTheConnection)
{
    listenToTasks(signIn());
    ASSERT_TRUE(waitForStatus(Status::Subscribed));

    for (int beat = 0; beat < 3; ++beat) {
        clock.advance(RealtimeClient::kHeartbeatInterval.count());
        waitUntil([] { return false; }, 100); // lets the reply arrive
    }
    EXPECT_EQ(statuses, QList<Status>{Status::Subscribed});
    EXPECT_EQ(server->realtimeConnectionCount(), 1);
}

TEST_F(BackendRealtimeTest, RemovingTheLastChannelLeavesAndCloses)
{
    RealtimeChannel* channel = listenToTasks(signIn());
    ASSERT_TRUE(waitForStatus(Status::Subscribed));

    runTask(client->realtime().removeChannel(channel));

    EXPECT_EQ(statuses, (QList<Status>{Status::Subscribed, Status::Closed}));
    EXPECT_TRUE(client->realtime().channels().isEmpty());
    EXPECT_TRUE(waitUntil([&] { return server->realtimeConnectionCount() == 0; }));
    clock.advance(60'000);
    EXPECT_EQ(server->realtimeConnectionCount(), 0); // no reconnection after a deliberate close
}

QCoro::Task<> removeAndNote(RealtimeClient& realtime, RealtimeChannel* channel, bool& removed)
{
    co_await realtime.removeChannel(channel);
    removed = true;
}

TEST_F(BackendRealtimeTest, RemovingAChannelTwiceEndsBothRemovals)
{
    RealtimeChannel* channel = listenToTasks(signIn());
    ASSERT_TRUE(waitForStatus(Status::Subscribed));
    bool leaving = false;
    bool removedAgain = false;

    QCoro::Task<> first = removeAndNote(client->realtime(), channel, leaving); // sends the leave and waits
    QCoro::Task<> second = removeAndNote(client->realtime(), channel, removedAgain); // removes it at once

    // QTest's wait runs the deletion that the second removal queued, as the application's event loop does.
    ASSERT_TRUE(QTest::qWaitFor([&] { return leaving && removedAgain; }, 5000));
    EXPECT_TRUE(client->realtime().channels().isEmpty());
    EXPECT_EQ(statuses, (QList<Status>{Status::Subscribed, Status::Closed}));
}

} // namespace
} // namespace orvane
