#include "sync_fixture.h"

#include "cloud/sync/synced_table_catalogue.h"
#include "core/records/tasks.h"
#include "core/synced_table_names.h"
#include "support/store_test.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using namespace Qt::StringLiterals;

QJsonObject alias(const QString& userId, const QString& slug, const QString& deviceId, qint64 serverTime)
{
    QJsonObject row{{u"id"_s, u"alias-1"_s}, {u"user_id"_s, userId}, {u"key"_s, u"code"_s}, {u"slug"_s, slug},
                    {u"server_updated_at"_s, serverTime}, {u"updated_at"_s, 1}};
    if (!deviceId.isEmpty())
        row.insert(u"device_id"_s, deviceId);
    return row;
}

QJsonObject task(const QString& id, const QString& title)
{
    return {{u"id"_s, id}, {u"title"_s, title}, {u"created_at"_s, 1}, {u"task_type"_s, u"todo"_s}};
}

// ---- merge rule ----

struct MergeCase {
    const char* name;
    qint64 localTime;
    const char* localDevice;
    bool localUnsentEdit;
    qint64 serverTime;
    const char* serverDevice;
    bool serverDeleted;
    bool realtimeDelete;
    const char* expectedSlug; // nullptr: the local row is a tombstone
    bool refused = false;     // the server row is not the backend's: the merge fails on it
};

class SyncMerge : public SyncTest, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(SyncMerge, DecidesWhichRowStays)
{
    const MergeCase c = GetParam();
    SyncDevice& device = addDevice();
    // The local row as an earlier sync left it (a row never sent up has no server time).
    const QVariantMap local =
        synced::fromServerRow(alias(userId, u"local"_s, QString::fromLatin1(c.localDevice), c.localTime));
    const auto byKey = [](const QVariantMap& row) { return QVariantList{row.value(u"key"_s)}; };
    const auto insert = [](const QVariantMap&, const std::optional<QVariantMap>&) { return MergeAction::Insert; };
    ASSERT_EQ(device.tables().mergeRows(u"slug_aliases"_s, {u"key"_s}, {local}, byKey, insert).written, 1);
    if (c.localUnsentEdit)
        device.store().aliases().set(u"code"_s, u"edited"_s);

    QJsonObject incoming = alias(userId, u"server"_s, QString::fromLatin1(c.serverDevice), c.serverTime);
    if (c.serverDeleted)
        incoming.insert(u"is_deleted"_s, true);
    const auto merge = [&] {
        runTask(device.engine().applyServerChanges(device.engine().bind(u"test"_s), u"slug_aliases"_s, {incoming},
                                                   c.realtimeDelete));
    };
    if (c.refused)
        EXPECT_ANY_THROW(merge());
    else
        merge();

    const auto row = device.row(u"slug_aliases"_s, u"key"_s, u"code"_s);
    ASSERT_TRUE(row.has_value()) << "a row vanished without a tombstone";
    EXPECT_EQ(synced::isDeleted(row->value(u"is_deleted"_s)), c.expectedSlug == nullptr);
    if (c.expectedSlug) {
        EXPECT_EQ(row->value(u"slug"_s).toString(), QString::fromLatin1(c.expectedSlug));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, SyncMerge,
    ::testing::Values(
        MergeCase{"newer_server_wins", 100, "d-b", false, 200, "d-a", false, false, "server"},
        MergeCase{"older_server_loses", 200, "d-a", false, 100, "d-b", false, false, "local"},
        MergeCase{"equal_time_later_device_wins", 100, "d-a", false, 100, "d-b", false, false, "server"},
        MergeCase{"equal_time_earlier_device_loses", 100, "d-b", false, 100, "d-a", false, false, "local"},
        MergeCase{"own_upload_coming_back_changes_nothing", 100, "d-a", false, 100, "d-a", false, false, "local"},
        MergeCase{"equal_time_without_device_loses", 100, "d-a", false, 100, "", false, false, "local"},
        MergeCase{"server_row_without_a_time_is_refused", 0, "d-a", false, 0, "d-b", false, false, "local", true},
        MergeCase{"any_server_time_beats_none", 0, "d-b", false, 1, "d-a", false, false, "server"},
        MergeCase{"unsent_later_local_edit_is_not_overwritten", 100, "d-a", true, 500, "d-b", false, false, "edited"},
        MergeCase{"unsent_later_local_edit_survives_a_delete", 100, "d-a", true, 500, "d-b", true, true, "edited"},
        MergeCase{"newer_tombstone_deletes", 100, "d-a", false, 200, "d-a", true, false, nullptr},
        MergeCase{"realtime_delete_with_equal_time_deletes", 100, "d-a", false, 100, "d-a", true, true, nullptr},
        MergeCase{"realtime_delete_loses_to_newer_local_row", 200, "d-a", false, 100, "d-a", true, true, "local"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SyncTest, OnlyCatalogueTablesAreTransferred)
{
    SyncDevice& device = addDevice();
    EXPECT_THROW(runTask(device.engine().uploadChanges(device.engine().bind(u"test"_s), u"notifications"_s)), std::invalid_argument);
    EXPECT_THROW(runTask(device.engine().downloadChanges(device.engine().bind(u"test"_s), u"tasks?select=*"_s)), std::invalid_argument);
    EXPECT_THROW(runTask(device.engine().applyServerChanges(device.engine().bind(u"test"_s), u"sync_checkpoints"_s, {QJsonObject{}})),
                 std::invalid_argument);
}

TEST_F(SyncTest, ServerTombstoneOfAMissingRowWritesNothing)
{
    SyncDevice& device = addDevice();
    QJsonObject gone = alias(userId, u"x"_s, u"d"_s, 100);
    gone.insert(u"is_deleted"_s, 1);
    EXPECT_EQ(runTask(device.engine().applyServerChanges(device.engine().bind(u"test"_s), u"slug_aliases"_s, {gone})), 0);
    EXPECT_FALSE(device.row(u"slug_aliases"_s, u"key"_s, u"code"_s).has_value());
}

// ---- download paging and checkpoints ----

TEST_F(SyncTest, CappedDownloadsPageFromTheOldestChangeAndLoseNoRowWrittenTogether)
{
    SyncDevice& device = addDevice(u"linux-a"_s, SyncTuning{.pageSize = 2, .maxPages = 2});
    server->setNow(server->now().addSecs(-60)); // written before the downloads, not within the second of their answers
    serverRows(u"tasks"_s, {task(u"g1"_s, u"G1"_s), task(u"g2"_s, u"G2"_s), task(u"g3"_s, u"G3"_s)}); // one time
    for (const QString& id : {u"s1"_s, u"s2"_s, u"s3"_s, u"s4"_s})
        serverRow(u"tasks"_s, task(id, id.toUpper()));
    server->setNow({});

    EXPECT_EQ(runTask(device.engine().downloadChanges(device.engine().bind(u"test"_s), u"tasks"_s)), 4); // two pages of two
    const qint64 newest = server->rows(u"tasks"_s).last().value(u"server_updated_at"_s).toInteger();
    ASSERT_TRUE(device.checkpoint(u"tasks"_s).has_value());
    EXPECT_LT(device.checkpoint(u"tasks"_s)->lastDownloadTimestamp, newest);

    for (int call = 0; call < 4; ++call)
        runTask(device.engine().downloadChanges(device.engine().bind(u"test"_s), u"tasks"_s));
    EXPECT_EQ(device.rows(u"tasks"_s).size(), 7);
    EXPECT_EQ(device.checkpoint(u"tasks"_s)->lastDownloadTimestamp, newest);
}

// The row is left out and the checkpoint moves past it; a mended version of it comes.
TEST_F(SyncTest, ARowThatCannotBeWrittenIsLeftOutAndItsMendedVersionComes)
{
    SyncDevice& device = addDevice();
    server->setNow(server->now().addSecs(-60));
    QJsonObject first = task(u"t1"_s, u"First"_s);
    first.insert(u"column_only_the_backend_has"_s, u"x"_s); // dropped, the row still lands
    serverRow(u"tasks"_s, first);
    QJsonObject broken = task(u"t2"_s, u"Broken"_s);
    broken.insert(u"title"_s, QJsonValue::Null); // the local table requires a title
    serverRow(u"tasks"_s, broken);
    const qint64 thirdTime = serverRow(u"tasks"_s, task(u"t3"_s, u"Third"_s)).value(u"server_updated_at"_s).toInteger();
    server->setNow({});

    runTask(device.engine().downloadChanges(device.engine().bind(u"test"_s), u"tasks"_s));
    EXPECT_TRUE(device.row(u"tasks"_s, u"id"_s, u"t1"_s).has_value());
    EXPECT_TRUE(device.row(u"tasks"_s, u"id"_s, u"t3"_s).has_value());
    EXPECT_FALSE(device.row(u"tasks"_s, u"id"_s, u"t2"_s).has_value());
    EXPECT_EQ(device.checkpoint(u"tasks"_s)->lastDownloadTimestamp, thirdTime);

    serverRow(u"tasks"_s, task(u"t2"_s, u"Mended"_s));
    runTask(device.engine().downloadChanges(device.engine().bind(u"test"_s), u"tasks"_s));
    ASSERT_TRUE(device.row(u"tasks"_s, u"id"_s, u"t2"_s).has_value());
    EXPECT_EQ(device.row(u"tasks"_s, u"id"_s, u"t2"_s)->value(u"title"_s).toString(), u"Mended"_s);
}

// ---- uploads, dead letters, batch results ----

QJsonObject lastBatchBody(StandinServer& server)
{
    const QList<StandinRequest> requests = server.requests();
    for (auto it = requests.rbegin(); it != requests.rend(); ++it) {
        if (it->path.endsWith(u"/functions/v1/batch-sync"_s))
            return QJsonDocument::fromJson(it->body).object();
    }
    return {};
}

bool uploads(const QJsonObject& body, const QString& table, const QString& key)
{
    for (const QJsonValue& row : body.value(u"upload"_s).toObject().value(table).toArray()) {
        if (row.toObject().value(u"key"_s).toString() == key)
            return true;
    }
    return false;
}

TEST_F(SyncTest, ARowRefusedFiveTimesIsHeldBackShownAndSentAgainAfterItsNextEdit)
{
    SyncDevice& device = addDevice();
    server->setBatchRowFailure([](const QString& table, const QJsonObject& row) {
        return table == u"slug_aliases"_s && row.value(u"key"_s).toString() == u"bad"_s;
    });
    device.store().aliases().set(u"bad"_s, u"Bad"_s);
    device.store().aliases().set(u"good"_s, u"Good"_s);

    for (int run = 1; run <= 5; ++run) {
        clock.advance(1000);
        runTask(device.engine().syncBidirectionalBatch(device.engine().bind(u"test"_s), {}));
        EXPECT_TRUE(uploads(lastBatchBody(*server), u"slug_aliases"_s, u"bad"_s)) << "run " << run;
        EXPECT_FALSE(run > 1 && uploads(lastBatchBody(*server), u"slug_aliases"_s, u"good"_s)) << "run " << run;
    }
    EXPECT_EQ(server->rows(u"slug_aliases"_s).size(), 1); // only "good"

    runTask(device.sync->syncBidirectionalIncremental());
    EXPECT_FALSE(uploads(lastBatchBody(*server), u"slug_aliases"_s, u"bad"_s));
    ASSERT_TRUE(device.sync->lastSyncError().has_value());
    EXPECT_TRUE(device.sync->lastSyncError()->contains(u"1 records"_s));

    server->setBatchRowFailure({});
    clock.advance(1000);
    device.store().aliases().set(u"bad"_s, u"Better"_s);
    runTask(device.sync->syncBidirectionalIncremental());
    EXPECT_EQ(server->rows(u"slug_aliases"_s).size(), 2);
    EXPECT_FALSE(device.sync->lastSyncError().has_value());
    EXPECT_EQ(runTask(device.engine().heldBackCount(device.engine().bind(u"test"_s))), 0);
}

// A table whose rows could not be gathered for the batch call (the backend refused the look at its versions of them)
// is still asked only for what changed since its download checkpoint, never for all its rows again.
TEST_F(SyncTest, ATableThatCouldNotBeGatheredIsDownloadedFromItsCheckpoint)
{
    SyncDevice& device = addDevice();
    device.store().aliases().set(u"code"_s, u"Code"_s);
    runTask(device.engine().syncBidirectionalBatch(device.engine().bind(u"test"_s), {}));
    const std::optional<SyncCheckpoint> mark = device.checkpoint(u"slug_aliases"_s);
    ASSERT_TRUE(mark && mark->lastDownloadTimestamp > 0);

    clock.advance(1000);
    device.store().aliases().set(u"code"_s, u"Code 2"_s);
    server->failNext(u"GET /rest/v1/slug_aliases"_s, 403, "{\"message\":\"permission denied\"}", 10);
    runTask(device.engine().syncBidirectionalBatch(device.engine().bind(u"test"_s), {}));
    const QJsonObject asked =
        lastBatchBody(*server).value(u"download"_s).toObject().value(u"slug_aliases"_s).toObject();
    EXPECT_EQ(asked.value(u"since"_s).toInteger(), mark->lastDownloadTimestamp);
}

TEST_F(SyncTest, AnUnsuccessfulBatchUploadWithACountIsNotTakenAsUploaded)
{
    SyncDevice& device = addDevice();
    server->registerFunction(u"batch-sync"_s, [](const QString&, const QJsonValue&) {
        return HandlerReply{200, QJsonObject{{u"upload_results"_s,
                                              QJsonObject{{u"slug_aliases"_s, QJsonObject{{u"success"_s, false},
                                                                                           {u"count"_s, 1}}}}},
                                             {u"download_results"_s, QJsonObject{}}}};
    });
    device.store().aliases().set(u"code"_s, u"Code"_s);
    runTask(device.engine().syncBidirectionalBatch(device.engine().bind(u"test"_s), {}));
    EXPECT_FALSE(device.checkpoint(u"slug_aliases"_s).has_value());
}

TEST_F(SyncTest, PerTablePathUploadsStoresServerTimesAndRetriesAfterServerErrors)
{
    SyncDevice& device = addDevice(u"linux-a"_s, SyncTuning{.retryDelay = std::chrono::milliseconds(0)});
    device.store().aliases().set(u"code"_s, u"Code"_s);
    server->failNext(u"POST /rest/v1/slug_aliases"_s, 503, "{\"message\":\"busy\"}", 1);
    EXPECT_EQ(runTask(device.engine().uploadChanges(device.engine().bind(u"test"_s), u"slug_aliases"_s)), 1);
    const QJsonObject stored = server->rows(u"slug_aliases"_s).first();
    EXPECT_EQ(stored.value(u"user_id"_s).toString(), userId);
    EXPECT_EQ(device.row(u"slug_aliases"_s, u"key"_s, u"code"_s)->value(u"server_updated_at"_s).toLongLong(),
              stored.value(u"server_updated_at"_s).toInteger());
    EXPECT_EQ(runTask(device.engine().uploadChanges(device.engine().bind(u"test"_s), u"slug_aliases"_s)), 0); // nothing new
}

// Uploaded usage events leave the upload index (local_updated_at 0), by the per-table path and by the batch
// exchange alike; an event edited afterwards goes up again with its edit.
TEST_F(SyncTest, UploadedUsageEventsGoUpAgainOnlyAfterTheirNextEdit)
{
    for (const bool batch : {false, true}) {
        SyncDevice& device = addDevice(batch ? u"linux-batch"_s : u"linux-table"_s);
        UsageEvent event;
        event.platform = u"linux"_s;
        event.deviceId = device.store().currentDeviceId().value_or(QString());
        event.category = u"app"_s;
        event.key = u"editor"_s;
        event.type = u"default"_s;
        event.startTime = QDateTime::currentDateTime().addSecs(-600);
        event.endTime = event.startTime.addSecs(30);
        event.durationSeconds = 30;
        device.store().usageEvents().insertEvents({event});
        const auto upload = [&] {
            if (batch)
                runTask(device.engine().syncBidirectionalBatch(device.engine().bind(u"test"_s), {}));
            else
                runTask(device.engine().uploadChanges(device.engine().bind(u"test"_s), u"usage_events"_s));
        };
        const auto localChange = [&] { return device.rows(u"usage_events"_s).value(0).value(u"local_updated_at"_s); };
        upload();
        EXPECT_EQ(localChange().toLongLong(), 0) << batch;

        clock.advance(1000);
        device.store().usageEvents().updateTypeByKey(u"app"_s, u"editor"_s, u"work"_s);
        EXPECT_EQ(localChange().toLongLong(), clock.nowMs()) << batch;
        upload();
        EXPECT_EQ(localChange().toLongLong(), 0) << batch;
        bool found = false;
        for (const QJsonObject& row : server->rows(u"usage_events"_s)) {
            if (row.value(u"device_id"_s).toString() == event.deviceId) {
                found = true;
                EXPECT_EQ(row.value(u"type"_s).toString(), u"work"_s) << batch;
            }
        }
        EXPECT_TRUE(found) << batch;
    }
}

// An upload larger than one request goes up chunk by chunk, the next chunk read while the previous one is on its
// way: every row arrives once, a row refused in the last chunk becomes a dead letter that the next upload
// retries, and nothing else waits to go up.
TEST_F(SyncTest, AnUploadOfSeveralChunksSendsEveryRowOnceAndKeepsARefusedRowForTheNextUpload)
{
    SyncDevice& device = addDevice(u"linux-a"_s, SyncTuning{.retryDelay = std::chrono::milliseconds(0)});
    const QString deviceId = device.store().currentDeviceId().value_or(QString());
    constexpr int kEvents = SimpleSyncService::kUploadChunk + 20;
    QList<UsageEvent> events;
    const QDateTime start = QDateTime::currentDateTime().addDays(-3);
    for (int i = 0; i < kEvents; ++i)
        events.append(appEvent(u"editor"_s, start.addSecs(i * 60), 30, deviceId));
    device.store().usageEvents().insertEvents(events);
    // Another user's row holding the id of the last event: the backend refuses that event alone.
    const QString refusedId = device.rows(u"usage_events"_s).last().value(u"id"_s).toString();
    server->insertRow(u"usage_events"_s, {{u"id"_s, refusedId}, {u"user_id"_s, u"someone-else"_s}});

    EXPECT_EQ(runTask(device.engine().uploadChanges(device.engine().bind(u"test"_s), u"usage_events"_s)), kEvents - 1);
    QSet<QString> ids;
    for (const QJsonObject& row : server->rows(u"usage_events"_s)) {
        if (row.value(u"user_id"_s).toString() == userId)
            ids.insert(row.value(u"id"_s).toString());
    }
    EXPECT_EQ(ids.size(), kEvents - 1);
    EXPECT_FALSE(ids.contains(refusedId));
    const QList<DeadLetter> letters = device.tables().deadLetters(u"usage_events"_s);
    ASSERT_EQ(letters.size(), 1);
    EXPECT_EQ(letters.first().recordId, synced::recordId(u"usage_events"_s, device.rows(u"usage_events"_s).last()));
    EXPECT_EQ(device.tables().countChangedRows(u"usage_events"_s, 0), 1) << "every other event left the upload index";

    server->clearRequests();
    EXPECT_ANY_THROW(runTask(device.engine().uploadChanges(device.engine().bind(u"test"_s), u"usage_events"_s))) << "the refused row fails again";
    int posts = 0;
    for (const StandinRequest& request : server->requests())
        posts += request.method == u"POST"_s ? 1 : 0;
    EXPECT_EQ(posts, 3) << "the refused row alone: sent, retried, then on its own; not the table again";
}

// ---- tombstones ----

struct TombstoneCase {
    const char* name;
    int ageDays;
    bool uploaded;
    bool deadLetter;
    bool removed;
};

class SyncTombstones : public SyncTest, public ::testing::WithParamInterface<TombstoneCase> {};

TEST_P(SyncTombstones, OnlyOldTombstonesKnownToBeOnTheBackendGo)
{
    const TombstoneCase c = GetParam();
    SyncDevice& device = addDevice();
    Tasks keep;
    keep.title = u"Live"_s;
    const QString liveId = device.store().tasks().insertTask(keep);
    Tasks doomed;
    doomed.title = u"Doomed"_s;
    const QString id = device.store().tasks().insertTask(doomed);
    runTask(device.engine().uploadChanges(device.engine().bind(u"test"_s), u"tasks"_s));
    clock.advance(1000);
    device.store().tasks().deleteTask(id);
    if (c.uploaded)
        runTask(device.engine().uploadChanges(device.engine().bind(u"test"_s), u"tasks"_s));
    if (c.deadLetter)
        device.tables().recordDeadLetter(u"tasks"_s, id, u"refused"_s, clock.nowMs());

    clock.setNow(clock.now().addDays(c.ageDays).toMSecsSinceEpoch());
    const QHash<QString, int> removed = runTask(device.sync->cleanupTombstones()).removed;
    EXPECT_EQ(removed.value(u"tasks"_s), c.removed ? 1 : 0);
    EXPECT_EQ(device.row(u"tasks"_s, u"id"_s, id).has_value(), !c.removed);
    EXPECT_TRUE(device.row(u"tasks"_s, u"id"_s, liveId).has_value());
    EXPECT_EQ(removed.size(), 12);
}

INSTANTIATE_TEST_SUITE_P(Ages, SyncTombstones,
                         ::testing::Values(TombstoneCase{"uploaded_31_days_ago_goes", 31, true, false, true},
                                           TombstoneCase{"uploaded_29_days_ago_stays", 29, true, false, false},
                                           TombstoneCase{"never_uploaded_stays", 31, false, false, false},
                                           TombstoneCase{"failing_upload_stays", 31, true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SyncTest, FirstSyncUntilEveryTableHasDownloaded)
{
    SyncDevice& device = addDevice();
    EXPECT_TRUE(runTask(device.engine().isFirstSync(device.engine().bind(u"test"_s))));
    for (const QString& table : syncedTableNames()) {
        SyncCheckpoint cp;
        cp.tableName = table;
        cp.deviceId = userId;
        cp.lastDownloadTimestamp = table == u"goals"_s ? 0 : 5;
        device.tables().saveCheckpoint(cp);
    }
    EXPECT_TRUE(runTask(device.engine().isFirstSync(device.engine().bind(u"test"_s))));
    SyncCheckpoint goals;
    goals.tableName = u"goals"_s;
    goals.deviceId = userId;
    goals.lastDownloadTimestamp = 5;
    device.tables().saveCheckpoint(goals);
    EXPECT_FALSE(runTask(device.engine().isFirstSync(device.engine().bind(u"test"_s))));
}

TEST_F(SyncTest, ADownloadThatFindsNothingEndsTheFirstSyncAndLaterRowsStillArrive)
{
    SyncDevice& batch = addDevice(u"linux-a"_s);
    SyncDevice& paged = addDevice(u"linux-b"_s);
    for (const QString& table : syncedTableNames())
        EXPECT_EQ(runTask(paged.engine().downloadChanges(paged.engine().bind(u"test"_s), table)), 0); // every table empty on the server
    EXPECT_FALSE(runTask(paged.engine().isFirstSync(paged.engine().bind(u"test"_s))));
    runTask(batch.engine().syncBidirectionalBatch(batch.engine().bind(u"test"_s), {})); // finds only its own rows, which it sent
    EXPECT_FALSE(runTask(batch.engine().isFirstSync(batch.engine().bind(u"test"_s))));

    serverRow(u"tasks"_s, task(u"t1"_s, u"Later"_s));
    EXPECT_EQ(runTask(paged.engine().downloadChanges(paged.engine().bind(u"test"_s), u"tasks"_s)), 1);
    runTask(batch.engine().syncBidirectionalBatch(batch.engine().bind(u"test"_s), {}));
    EXPECT_EQ(batch.rows(u"tasks"_s).size(), 1);
}

} // namespace
} // namespace orvane::test
