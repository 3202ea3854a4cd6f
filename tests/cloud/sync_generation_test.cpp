#include "sync_fixture.h"

#include "cloud/account/clearing_sign_out.h"
#include "cloud/backend/realtime_channel.h"
#include "cloud/sync/realtime_sync_service.h"
#include "core/spawn.h"
#include "core/synced_table_names.h"
#include "store/commands/device_commands.h"
#include "support/store_test.h"

#include <algorithm>
#include <future>

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using namespace Qt::StringLiterals;

// Sync work under way when the local data is cleared (a clearing sign-out, a remote wipe, "Continue & Delete
// Data") belongs to the data that is gone: what it downloads, what the realtime queue holds and what it read to
// upload must reach neither the cleared store nor the backend. The clearing is the store's own job, as the app runs
// it; the work's answers are held back by the stand-in until the clearing is done.
class SyncGenerationTest : public SyncTest {
protected:
    static constexpr const char* kSecondEmail = "second@example.com";
    static constexpr const char* kSecondPassword = "another horse";

    void SetUp() override
    {
        SyncTest::SetUp();
        secondUserId = server->createUser(QString::fromLatin1(kSecondEmail), QString::fromLatin1(kSecondPassword));
    }

    static void clearData(SyncDevice& device)
    {
        device.write([](SqliteService& store) { commands::ClearAllData{}(store); });
    }

    bool requestSeen(const QString& method, const QString& path) const
    {
        const QList<StandinRequest> requests = server->requests();
        return std::any_of(requests.begin(), requests.end(), [&](const StandinRequest& request) {
            return request.method == method && request.path == path;
        });
    }

    // The requests that carried rows (upserts, function calls) from the index-th request received on.
    QStringList rowsSentFrom(qsizetype index) const
    {
        QStringList sent;
        const QList<StandinRequest> requests = server->requests();
        for (qsizetype i = index; i < requests.size(); ++i) {
            if (requests[i].method == u"POST"_s || requests[i].method == u"PATCH"_s)
                sent.append(requests[i].method + u' ' + requests[i].path);
        }
        return sent;
    }

    // What the store still holds of the sync work: rows of the given table, checkpoints, dead letters.
    static void expectNothingOfTheClearedData(SyncDevice& device, const QString& table)
    {
        EXPECT_TRUE(device.rows(table).isEmpty()) << table.toStdString();
        for (const QString& synced : syncedTableNames())
            EXPECT_FALSE(device.tables().syncedBefore(synced)) << "a checkpoint of " << synced.toStdString();
        EXPECT_EQ(device.tables().countDeadLetters(0), 0);
        EXPECT_FALSE(device.sync->lastSyncError().has_value()) << device.sync->lastSyncError()->toStdString();
    }

    // The second account signs in over the cleared store, takes it (nothing of another account is in it), turns
    // sync on and syncs; the requests of that sync that carried any of the given text.
    QStringList secondAccountSendsAfterItsSync(SyncDevice& device, const QByteArray& text)
    {
        server->clearFailures();
        runTask(device.client.auth().signInWithPassword(QString::fromLatin1(kSecondEmail),
                                                        QString::fromLatin1(kSecondPassword)));
        device.write([account = LocalAccount{secondUserId, QString::fromLatin1(kSecondEmail)}](SqliteService& s) {
            s.account().setLocalAccount(account);
            s.settings().setBool(SyncService::kCloudSyncSetting, true);
        });
        const qsizetype signedIn = server->requests().size();
        runTask(device.sync->syncBidirectionalIncremental());
        QStringList carrying;
        const QList<StandinRequest> requests = server->requests();
        for (qsizetype i = signedIn; i < requests.size(); ++i) {
            if (requests[i].body.contains(text))
                carrying.append(requests[i].method + u' ' + requests[i].path);
        }
        return carrying;
    }

    // A channel on the device's socket beside its sync's, told of the user's goals: the stand-in sends every change
    // over the one socket in the order they were written.
    void listenForMarkers(SyncDevice& device)
    {
        RealtimeChannel* channel = device.client.realtime().channel(u"markers"_s);
        channel->onPostgresChanges(RealtimeChannel::ChangeEvent::Insert, u"goals"_s, u"user_id=eq."_s + userId,
                                   [this](const PostgresChange& change) {
                                       markersArrived.insert(change.record.value(u"id"_s).toString());
                                   });
        channel->subscribe();
    }

    // Writes a goal after what the test wrote and waits until it arrived: so has every change written before, and
    // it was merged or refused once the device's jobs ran.
    void waitForChangesWrittenSoFar(SyncDevice& device)
    {
        const QString marker = u"marker%1"_s.arg(markersArrived.size());
        serverRow(u"goals"_s, {{u"id"_s, marker}, {u"title"_s, u"Marker"_s}, {u"created_at"_s, 1}});
        ASSERT_TRUE(waitUntil([&] { return markersArrived.contains(marker); }));
        ASSERT_TRUE(waitUntil([&] {
            return !device.sync->realtime().isApplying(u"tasks"_s) && device.worker.pendingJobs() == 0;
        }));
    }

    // A task of the user written on another device (reported to realtime).
    void otherDeviceAddsTask(const QString& id)
    {
        serverRow(u"tasks"_s, {{u"id"_s, id}, {u"title"_s, u"Theirs "_s + id}, {u"created_at"_s, 1}});
    }

    QString secondUserId;
    QSet<QString> markersArrived;
};

// Starts the work and tells when it ended, however it ended.
template<typename T>
void startGenerationWork(QCoro::Task<T> work, bool& ended)
{
    spawn([](QCoro::Task<T> running, bool& done) -> QCoro::Task<> {
        try {
            co_await std::move(running);
        } catch (const std::exception&) {
        }
        done = true;
    }(std::move(work), ended), u"test"_s);
}

// Holds the device's database worker in one job until opened (at the latest when it goes), so that the jobs asked
// meanwhile wait.
class HeldWorker final {
public:
    explicit HeldWorker(DatabaseWorker& worker)
    {
        auto hold = [opened = m_opened.get_future().share()](SqliteService&) { opened.wait(); };
        spawn(worker.run(std::move(hold)), u"held_worker"_s);
    }
    ~HeldWorker() { open(); }
    HeldWorker(const HeldWorker&) = delete;
    HeldWorker& operator=(const HeldWorker&) = delete;

    void open()
    {
        if (!std::exchange(m_open, true))
            m_opened.set_value();
    }

private:
    std::promise<void> m_opened;
    bool m_open = false;
};

enum class HeldDownload { FirstSyncOfToday, BatchExchange, TickTransfer };

struct HeldDownloadCase {
    const char* name;
    HeldDownload kind;
    const char* heldPath; // the request whose answer comes after the clearing
};

void PrintTo(const HeldDownloadCase& heldCase, std::ostream* out)
{
    *out << heldCase.name;
}

class SyncGenerationDownloadTest : public SyncGenerationTest,
                                   public ::testing::WithParamInterface<HeldDownloadCase> {};

// The answer of a download asked before the clearing comes after it: none of its rows and no checkpoint lands in
// the cleared store, the failure is nobody's, and the next account that takes the store uploads nothing of them.
TEST_P(SyncGenerationDownloadTest, AnAnswerThatComesAfterTheClearingIsNotMerged)
{
    const HeldDownloadCase& param = GetParam();
    QList<QJsonObject> tasks;
    for (int i = 0; i < 29; ++i)
        tasks.append({{u"id"_s, u"t%1"_s.arg(i)}, {u"title"_s, u"Theirs %1"_s.arg(i)}, {u"created_at"_s, 1}});
    serverRows(u"tasks"_s, tasks);
    SyncDevice& device = addDevice();
    if (param.kind == HeldDownload::BatchExchange) {
        // Downloaded every table before: the full sync asks for the rows in its one exchange.
        for (const QString& table : syncedTableNames())
            device.tables().saveCheckpoint({.tableName = table, .deviceId = userId, .lastDownloadTimestamp = 1});
    }
    const QString heldPath = QString::fromLatin1(param.heldPath);
    server->setDelay(heldPath, 500);

    bool ended = false;
    if (param.kind == HeldDownload::TickTransfer)
        startGenerationWork(device.sync->downloadChanges(u"tasks"_s), ended);
    else
        startGenerationWork(device.sync->syncBidirectionalIncremental(), ended);
    ASSERT_TRUE(waitUntil([&] { return requestSeen(u"POST"_s, heldPath) || requestSeen(u"GET"_s, heldPath); }));
    clearData(device);
    ASSERT_TRUE(waitUntil([&] { return ended; })); // the answer came and was dealt with

    expectNothingOfTheClearedData(device, u"tasks"_s);
    EXPECT_EQ(secondAccountSendsAfterItsSync(device, "Theirs"), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Downloads, SyncGenerationDownloadTest,
    ::testing::Values(HeldDownloadCase{"FirstSyncOfToday", HeldDownload::FirstSyncOfToday, "/functions/v1/batch-sync"},
                      HeldDownloadCase{"BatchExchange", HeldDownload::BatchExchange, "/functions/v1/batch-sync"},
                      HeldDownloadCase{"TickTransfer", HeldDownload::TickTransfer, "/rest/v1/tasks"}),
    [](const ::testing::TestParamInfo<HeldDownloadCase>& info) { return std::string(info.param.name); });

// Changes that came by realtime before the clearing and still wait in its queue are dropped, not merged.
TEST_F(SyncGenerationTest, RealtimeChangesQueuedAtTheClearingAreNotApplied)
{
    SyncDevice& device = addDevice();
    runTask(device.sync->startRealtimeSync());
    ASSERT_TRUE(waitUntil([&] { return server->realtimeChannelCount() == 3; }));

    HeldWorker held(device.worker);
    QList<QJsonObject> burst;
    for (int i = 0; i < 200; ++i)
        burst.append({{u"id"_s, u"rt%1"_s.arg(i)}, {u"title"_s, u"Pushed %1"_s.arg(i)}, {u"created_at"_s, 1}});
    serverRows(u"tasks"_s, burst);
    serverRow(u"goals"_s, {{u"id"_s, u"g1"_s}, {u"title"_s, u"Read"_s}, {u"created_at"_s, 1}});
    // The goal came last over the one socket: once it is received, every task change is in the queue.
    ASSERT_TRUE(waitUntil([&] { return device.sync->realtime().isApplying(u"goals"_s); }));
    ASSERT_TRUE(device.sync->realtime().isApplying(u"tasks"_s));

    // As the clearing sign-out does it: realtime stops, then the data is cleared.
    runTask(device.sync->stopRealtimeSync());
    bool cleared = false;
    startGenerationWork(device.worker.run(commands::ClearAllData{}), cleared);
    held.open();
    ASSERT_TRUE(waitUntil([&] {
        return cleared && !device.sync->realtime().isApplying(u"tasks"_s)
               && !device.sync->realtime().isApplying(u"goals"_s);
    }));
    ASSERT_TRUE(waitUntil([&] { return device.worker.pendingJobs() == 0; }));

    expectNothingOfTheClearedData(device, u"tasks"_s);
    EXPECT_TRUE(device.rows(u"goals"_s).isEmpty());
}

// A channel's changes belong to the data it joined for: those that come after a clear over a channel joined before
// it and still open are not merged into the cleared store.
TEST_F(SyncGenerationTest, RealtimeChangesThatComeAfterTheClearingOverAnEarlierChannelAreNotMerged)
{
    SyncDevice& device = addDevice();
    listenForMarkers(device);
    runTask(device.sync->startRealtimeSync());
    ASSERT_TRUE(waitUntil([&] { return server->realtimeChannelCount() == 4; }));

    clearData(device);
    otherDeviceAddsTask(u"t1"_s);
    waitForChangesWrittenSoFar(device);

    expectNothingOfTheClearedData(device, u"tasks"_s);
}

// What the user's other device writes while this one signs out with its data ("Logout & Clear Data", a remote wipe,
// a deleted account), before the clear, while the remote action is closed after it, and after the sign-out, does
// not land in the cleared store.
TEST_F(SyncGenerationTest, RealtimeChangesDuringTheClearingSignOutAreNotMerged)
{
    SyncDevice& device = addDevice();
    listenForMarkers(device);
    runTask(device.sync->startRealtimeSync());
    ASSERT_TRUE(waitUntil([&] { return server->realtimeChannelCount() == 4; }));

    otherDeviceAddsTask(u"before"_s);
    const auto closing = [&]() -> QCoro::Task<> {
        otherDeviceAddsTask(u"closing"_s);
        waitForChangesWrittenSoFar(device);
        co_return;
    };
    const ClearingSignOut signOut{device.client, device.worker, {}, closing};
    runTask(signOut.run());
    otherDeviceAddsTask(u"after"_s);
    waitForChangesWrittenSoFar(device);

    EXPECT_TRUE(device.rows(u"tasks"_s).isEmpty());
}

// While the account is held (another account signed in over the data, its owner not yet settled) no change comes
// in, and the channels stop; once the same session is let in again they join again and changes come in again.
TEST_F(SyncGenerationTest, RealtimeChangesWhileTheAccountIsHeldAreNotMerged)
{
    SyncDevice& device = addDevice();
    listenForMarkers(device);
    runTask(device.sync->startRealtimeSync());
    ASSERT_TRUE(waitUntil([&] { return server->realtimeChannelCount() == 4; }));

    device.client.accountHold().hold();
    otherDeviceAddsTask(u"held"_s);
    waitForChangesWrittenSoFar(device);
    EXPECT_TRUE(device.rows(u"tasks"_s).isEmpty());
    EXPECT_TRUE(waitUntil([&] { return server->realtimeChannelCount() == 1; })); // the markers' own

    device.client.accountHold().settle(userId);
    ASSERT_TRUE(waitUntil([&] { return server->realtimeChannelCount() == 4; }));
    otherDeviceAddsTask(u"settled"_s);
    EXPECT_TRUE(waitUntil([&] { return device.row(u"tasks"_s, u"id"_s, u"settled"_s).has_value(); }));
    EXPECT_FALSE(device.row(u"tasks"_s, u"id"_s, u"held"_s).has_value());
}

// A download's rows belong to the session it asked under: the answer that comes once the account is held is not
// merged, and counts as no failure.
TEST_F(SyncGenerationTest, ADownloadAnsweredWhileTheAccountIsHeldIsNotMerged)
{
    serverRows(u"tasks"_s, {{{u"id"_s, u"t1"_s}, {u"title"_s, u"Theirs"_s}, {u"created_at"_s, 1}}});
    SyncDevice& device = addDevice();
    server->setDelay(u"/rest/v1/tasks"_s, 500);

    bool ended = false;
    startGenerationWork(device.sync->downloadChanges(u"tasks"_s), ended);
    ASSERT_TRUE(waitUntil([&] { return requestSeen(u"GET"_s, u"/rest/v1/tasks"_s); }));
    device.client.accountHold().hold();
    ASSERT_TRUE(waitUntil([&] { return ended; }));

    EXPECT_TRUE(device.rows(u"tasks"_s).isEmpty());
    EXPECT_FALSE(device.tables().syncedBefore(u"tasks"_s));
    EXPECT_FALSE(device.sync->lastSyncError().has_value());
}

// Rows read to go up before the clearing are not sent after it: neither the next chunk of an upload larger than
// one request nor the rows gathered for the batch exchange.
TEST_F(SyncGenerationTest, RowsReadForAnUploadBeforeTheClearingAreNotSentAfterIt)
{
    {
        SCOPED_TRACE("the next chunk of a per-table upload");
        SyncDevice& device = addDevice(u"linux-chunks"_s);
        const QString deviceId = device.store().currentDeviceId().value_or(QString());
        QList<UsageEvent> events;
        const QDateTime start = QDateTime::currentDateTime().addDays(-3);
        for (int i = 0; i < SimpleSyncService::kUploadChunk + 20; ++i)
            events.append(appEvent(u"editor"_s, start.addSecs(i * 60), 30, deviceId));
        device.store().usageEvents().insertEvents(events);
        server->setDelay(u"/rest/v1/usage_events"_s, 500);

        bool ended = false;
        startGenerationWork(device.engine().uploadChanges(device.engine().bind(u"test"_s), u"usage_events"_s), ended);
        ASSERT_TRUE(waitUntil([&] { return requestSeen(u"POST"_s, u"/rest/v1/usage_events"_s); }));
        const qsizetype clearedAt = server->requests().size();
        clearData(device); // the second chunk has been read meanwhile
        ASSERT_TRUE(waitUntil([&] { return ended; }));

        EXPECT_EQ(rowsSentFrom(clearedAt), QStringList());
        EXPECT_EQ(device.tables().countDeadLetters(0), 0);
        server->clearFailures();
    }
    {
        SCOPED_TRACE("the rows gathered for the batch exchange");
        server->clear();
        SyncDevice& device = addDevice(u"linux-batch"_s);
        device.addTask(u"Mine"_s);
        device.write([](SqliteService& store) { store.aliases().set(u"code"_s, u"Code"_s); });
        // The aliases are looked up on the backend after the tasks were read for the exchange.
        server->setDelay(u"/rest/v1/slug_aliases"_s, 500);

        bool ended = false;
        startGenerationWork(device.sync->syncBidirectionalIncremental(), ended);
        ASSERT_TRUE(waitUntil([&] { return requestSeen(u"GET"_s, u"/rest/v1/slug_aliases"_s); }));
        const qsizetype clearedAt = server->requests().size();
        clearData(device);
        ASSERT_TRUE(waitUntil([&] { return ended; }));

        EXPECT_EQ(rowsSentFrom(clearedAt), QStringList());
        EXPECT_TRUE(server->rows(u"tasks"_s).isEmpty());
        expectNothingOfTheClearedData(device, u"tasks"_s);
        server->clearFailures();
    }
}

} // namespace
} // namespace orvane::test
