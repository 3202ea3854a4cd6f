#include "sync_fixture.h"
#include "cloud/sync/realtime_sync_service.h"
#include "core/app_log_service.h"
#include "support/other_program.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <functional>

namespace orvane::test {
namespace {

using namespace Qt::StringLiterals;

// A row in a download answer that is not the backend's row of the signed-in user, made from one that is.
struct ForeignRow {
    const char* name;
    std::function<void(QJsonObject&)> spoil;
};

// The way the answers reach the device: pages of the per-table download, or the batch call's download result (at the
// first sync also the download of today's rows before it).
enum class DownloadWay { PerTable, Batch, FirstSync };

std::string wayName(DownloadWay way)
{
    switch (way) {
    case DownloadWay::PerTable: return "per_table";
    case DownloadWay::Batch: return "batch";
    case DownloadWay::FirstSync: return "first_sync";
    }
    return {};
}

// A case of a table over the download ways, named after both.
template<typename Case>
std::string caseName(const ::testing::TestParamInfo<std::tuple<Case, DownloadWay>>& info)
{
    return std::string(std::get<0>(info.param).name) + "_" + wayName(std::get<1>(info.param));
}

// A relay between the app and the backend that passes every task row of a download answer through `rewrite`.
void relayTaskRows(StandinServer& server, DownloadWay way, const std::function<void(QJsonArray&)>& rewrite)
{
    if (way == DownloadWay::PerTable) {
        server.rewriteAnswers(u"GET /rest/v1/tasks"_s, [rewrite](StandinReply& reply) {
            if (reply.status != 200)
                return;
            QJsonArray rows = QJsonDocument::fromJson(reply.body).array();
            rewrite(rows);
            reply.body = QJsonDocument(rows).toJson(QJsonDocument::Compact);
        });
        return;
    }
    server.rewriteAnswers(u"/functions/v1/batch-sync"_s, [rewrite](StandinReply& reply) {
        QJsonObject answer = QJsonDocument::fromJson(reply.body).object();
        QJsonObject results = answer.value(u"download_results"_s).toObject();
        QJsonObject tasks = results.value(u"tasks"_s).toObject();
        if (reply.status != 200 || !tasks.contains(u"records"_s))
            return;
        QJsonArray records = tasks.value(u"records"_s).toArray();
        rewrite(records);
        tasks.insert(u"records"_s, records);
        results.insert(u"tasks"_s, tasks);
        answer.insert(u"download_results"_s, results);
        reply.body = QJsonDocument(answer).toJson(QJsonDocument::Compact);
    });
}

// The lines of the sync log that tell of task rows not taken in for `reason`.
QStringList refusalLines(const QString& reason)
{
    AppLogService::waitForWrites();
    QFile log(AppLogService::currentLogPath());
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(u'\n').filter(u"应用记录失败"_s).filter(reason);
}

class SyncIntakeTest : public SyncTest {
protected:
    // A device that synced once (unless it is to make its first sync), with pages of three rows for the per-table
    // download, which every sync then takes (the batch call is refused).
    SyncDevice& device(DownloadWay way, StoreOptions store = memoryStore())
    {
        SyncDevice& d = addDevice(u"linux-a"_s, SyncTuning{.pageSize = way == DownloadWay::PerTable ? 3 : 50},
                                  std::move(store));
        if (way == DownloadWay::PerTable)
            server->failNext(u"/functions/v1/batch-sync"_s, 400, "{\"message\":\"bad request\"}", 1000);
        if (way != DownloadWay::FirstSync) {
            EXPECT_EQ(runTask(d.sync->syncBidirectionalIncremental()).kind, FullSyncResult::Kind::WentThrough);
        }
        return d;
    }

    static qint64 serverTime(const QJsonObject& row) { return row.value(u"server_updated_at"_s).toInteger(); }
};

class SyncRowIntake : public SyncIntakeTest,
                      public ::testing::WithParamInterface<std::tuple<ForeignRow, DownloadWay>> {};

// Seven tasks reach the backend while the app is closed, and a relay spoils the first task row of every answer. Each
// spoiled row is left out; every other row arrives within two syncs, which go through; the checkpoint reaches the
// last task and nothing is fetched again afterwards.
TEST_P(SyncRowIntake, ARowNotTakenInIsLeftOutAndTheRowsBehindItArrive)
{
    const auto& [foreign, way] = GetParam();
    SyncDevice& d = device(way);
    server->setNow(server->now().addSecs(-60));
    QStringList ids;
    qint64 lastTime = 0;
    for (int i = 1; i <= 7; ++i) {
        ids.append(u"t-%1"_s.arg(i));
        lastTime = serverTime(serverRow(u"tasks"_s, {{u"id"_s, ids.last()}, {u"title"_s, u"Task %1"_s.arg(i)},
                                                     {u"created_at"_s, i}}));
    }
    server->setNow({});
    QSet<QString> spoiled;
    qsizetype passed = 0;
    relayTaskRows(*server, way, [&spoiled, &passed, spoil = foreign.spoil](QJsonArray& rows) {
        passed += rows.size();
        if (rows.isEmpty())
            return;
        QJsonObject first = rows.first().toObject();
        spoiled.insert(first.value(u"id"_s).toString());
        spoil(first);
        rows.replace(0, first);
    });

    for (int pass = 1; pass <= 2; ++pass) {
        const FullSyncResult result = runTask(d.sync->syncBidirectionalIncremental());
        EXPECT_EQ(result.kind, FullSyncResult::Kind::WentThrough) << pass << ": " << result.failure.toStdString();
    }
    EXPECT_FALSE(d.row(u"tasks"_s, u"id"_s, u"t-1"_s).has_value()) << "the spoiled row was taken in";
    for (const QString& id : std::as_const(ids)) {
        if (!spoiled.contains(id)) {
            EXPECT_TRUE(d.row(u"tasks"_s, u"id"_s, id).has_value()) << id.toStdString();
        }
    }
    ASSERT_TRUE(d.checkpoint(u"tasks"_s).has_value());
    EXPECT_EQ(d.checkpoint(u"tasks"_s)->lastDownloadTimestamp, lastTime);

    passed = 0;
    EXPECT_EQ(runTask(d.sync->syncBidirectionalIncremental()).kind, FullSyncResult::Kind::WentThrough);
    EXPECT_EQ(passed, 0) << "task rows were fetched again";
    server->clearFailures(); // the relay's counts end with the test
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SyncRowIntake,
    ::testing::Combine(
        ::testing::Values(
            ForeignRow{"no_server_time", [](QJsonObject& row) { row.remove(u"server_updated_at"_s); }},
            ForeignRow{"server_time_as_text",
                       [](QJsonObject& row) { row.insert(u"server_updated_at"_s, u"2026-03-10T10:00:00.000Z"_s); }},
            ForeignRow{"server_time_in_the_year_9999",
                       [](QJsonObject& row) { row.insert(u"server_updated_at"_s, qint64(253402300799000)); }},
            ForeignRow{"server_time_at_the_end_of_2099",
                       [](QJsonObject& row) { row.insert(u"server_updated_at"_s, qint64(4102358400000)); }},
            ForeignRow{"another_users_row", [](QJsonObject& row) { row.insert(u"user_id"_s, u"someone-else"_s); }},
            ForeignRow{"nobodys_row", [](QJsonObject& row) { row.remove(u"user_id"_s); }},
            ForeignRow{"row_without_id", [](QJsonObject& row) { row.remove(u"id"_s); }},
            ForeignRow{"text_in_a_number_column", [](QJsonObject& row) { row.insert(u"priority"_s, u"high"_s); }}),
        ::testing::Values(DownloadWay::PerTable, DownloadWay::Batch)),
    caseName<ForeignRow>);

// A relay stamps one task, in every answer, with a time the backend has not reached.
struct FutureStamp {
    const char* name;
    std::function<qint64(qint64 serverNowMs)> stamp;
};

class SyncFutureStamps : public SyncIntakeTest,
                         public ::testing::WithParamInterface<std::tuple<FutureStamp, DownloadWay>> {};

// The row is left out and logged once, the checkpoint never passes the backend's time at its answer, and a task added
// on another device afterwards arrives at the next sync.
TEST_P(SyncFutureStamps, ARowStampedAfterTheAnswerIsLeftOutAndLaterTasksStillArrive)
{
    const auto& [future, way] = GetParam();
    SyncDevice& d = device(way);
    serverRow(u"tasks"_s, {{u"id"_s, u"t-ahead"_s}, {u"title"_s, u"Ahead"_s}, {u"created_at"_s, 1}});
    relayTaskRows(*server, way, [stamp = future.stamp(server->now().toMSecsSinceEpoch())](QJsonArray& rows) {
        for (qsizetype i = 0; i < rows.size(); ++i) {
            QJsonObject row = rows[i].toObject();
            if (row.value(u"id"_s).toString() != u"t-ahead"_s)
                continue;
            row.insert(u"server_updated_at"_s, stamp);
            rows.replace(i, row);
        }
    });

    EXPECT_EQ(runTask(d.sync->syncBidirectionalIncremental()).kind, FullSyncResult::Kind::WentThrough);
    EXPECT_FALSE(d.row(u"tasks"_s, u"id"_s, u"t-ahead"_s).has_value());
    ASSERT_TRUE(d.checkpoint(u"tasks"_s).has_value());
    EXPECT_LE(d.checkpoint(u"tasks"_s)->lastDownloadTimestamp, server->now().toMSecsSinceEpoch());

    serverRow(u"tasks"_s, {{u"id"_s, u"t-later"_s}, {u"title"_s, u"Added elsewhere"_s}, {u"created_at"_s, 2}});
    EXPECT_EQ(runTask(d.sync->syncBidirectionalIncremental()).kind, FullSyncResult::Kind::WentThrough);
    EXPECT_TRUE(d.row(u"tasks"_s, u"id"_s, u"t-later"_s).has_value());
    EXPECT_FALSE(d.row(u"tasks"_s, u"id"_s, u"t-ahead"_s).has_value());
    EXPECT_EQ(refusalLines(u"later than the backend's answer"_s).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Stamps, SyncFutureStamps,
    ::testing::Combine(::testing::Values(FutureStamp{"end_of_2099", [](qint64) { return qint64(4102358400000); }},
                                         FutureStamp{"four_minutes_ahead",
                                                     [](qint64 now) { return now + 4 * 60'000; }}),
                       ::testing::Values(DownloadWay::PerTable, DownloadWay::Batch, DownloadWay::FirstSync)),
    caseName<FutureStamp>);

// A relay that stamps every task of an upload answer with `stamp` as its server time; the prefix it rewrites under.
QString restampTaskUploads(StandinServer& server, DownloadWay way, qint64 stamp)
{
    if (way == DownloadWay::PerTable) {
        const QString prefix = u"POST /rest/v1/tasks"_s;
        server.rewriteAnswers(prefix, [stamp](StandinReply& reply) {
            QJsonArray rows = QJsonDocument::fromJson(reply.body).array();
            for (qsizetype i = 0; i < rows.size(); ++i) {
                QJsonObject row = rows[i].toObject();
                row.insert(u"server_updated_at"_s, stamp);
                rows.replace(i, row);
            }
            reply.body = QJsonDocument(rows).toJson(QJsonDocument::Compact);
        });
        return prefix;
    }
    const QString prefix = u"/functions/v1/batch-sync"_s;
    server.rewriteAnswers(prefix, [stamp](StandinReply& reply) {
        QJsonObject answer = QJsonDocument::fromJson(reply.body).object();
        QJsonObject results = answer.value(u"upload_results"_s).toObject();
        QJsonObject tasks = results.value(u"tasks"_s).toObject();
        QJsonObject times = tasks.value(u"server_timestamps"_s).toObject();
        for (auto it = times.begin(); it != times.end(); ++it)
            it.value() = stamp;
        tasks.insert(u"server_timestamps"_s, times);
        results.insert(u"tasks"_s, tasks);
        answer.insert(u"upload_results"_s, results);
        reply.body = QJsonDocument(answer).toJson(QJsonDocument::Compact);
    });
    return prefix;
}

class SyncFutureUploadStamps : public SyncIntakeTest, public ::testing::WithParamInterface<DownloadWay> {};

// An upload answer that stamps the row later than the answer itself: the row is up, but that time does not become the
// row's, so another device's later edit of it still comes down.
TEST_P(SyncFutureUploadStamps, AnUploadStampedAfterItsAnswerDoesNotKeepOutTheNextEditElsewhere)
{
    constexpr qint64 kEndOf2099 = 4102358400000;
    SyncDevice& d = device(GetParam());
    const QString id = d.addTask(u"Mine"_s);
    const QString relayed = restampTaskUploads(*server, GetParam(), kEndOf2099);
    EXPECT_EQ(runTask(d.sync->syncBidirectionalIncremental()).kind, FullSyncResult::Kind::WentThrough);
    ASSERT_TRUE(serverHolds(u"tasks"_s, id));
    EXPECT_LT(d.row(u"tasks"_s, u"id"_s, id)->value(u"server_updated_at"_s).toLongLong(), kEndOf2099);

    server->rewriteAnswers(relayed, {});
    serverRow(u"tasks"_s, {{u"id"_s, id}, {u"title"_s, u"Edited elsewhere"_s}});
    EXPECT_EQ(runTask(d.sync->syncBidirectionalIncremental()).kind, FullSyncResult::Kind::WentThrough);
    EXPECT_EQ(d.row(u"tasks"_s, u"id"_s, id)->value(u"title"_s).toString(), u"Edited elsewhere"_s);
}

INSTANTIATE_TEST_SUITE_P(Ways, SyncFutureUploadStamps, ::testing::Values(DownloadWay::PerTable, DownloadWay::Batch),
                         [](const auto& info) { return wayName(info.param); });

class SyncAnswerTime : public SyncIntakeTest, public ::testing::WithParamInterface<DownloadWay> {};

// The backend's "Date" counts whole seconds: a row written later within the second of the answer is taken in, and
// the checkpoint stays at the answer's time, so that the next sync fetches the row again and moves past it.
TEST_P(SyncAnswerTime, ARowOfTheAnswersSecondIsTakenAndTheCheckpointStaysAtTheAnswer)
{
    SyncDevice& d = device(GetParam());
    const qint64 second = (server->now().toMSecsSinceEpoch() / 1000 - 10) * 1000;
    server->setNow(QDateTime::fromMSecsSinceEpoch(second + 700, QTimeZone::utc()));
    const qint64 written = serverTime(
        serverRow(u"tasks"_s, {{u"id"_s, u"t-now"_s}, {u"title"_s, u"Just written"_s}, {u"created_at"_s, 1}}));
    ASSERT_EQ(written, second + 700);

    EXPECT_EQ(runTask(d.sync->syncBidirectionalIncremental()).kind, FullSyncResult::Kind::WentThrough);
    EXPECT_TRUE(d.row(u"tasks"_s, u"id"_s, u"t-now"_s).has_value());
    ASSERT_TRUE(d.checkpoint(u"tasks"_s).has_value());
    EXPECT_EQ(d.checkpoint(u"tasks"_s)->lastDownloadTimestamp, second);

    server->setNow({});
    EXPECT_EQ(runTask(d.sync->syncBidirectionalIncremental()).kind, FullSyncResult::Kind::WentThrough);
    EXPECT_EQ(d.checkpoint(u"tasks"_s)->lastDownloadTimestamp, written);
}

INSTANTIATE_TEST_SUITE_P(Ways, SyncAnswerTime, ::testing::Values(DownloadWay::PerTable, DownloadWay::Batch),
                         [](const auto& info) { return wayName(info.param); });

// How another device's rows meet the app: in a download, in the fetch of the backend's versions of rows about to go
// up, or as realtime changes.
enum class Intake { Download, FetchBeforeUpload, Realtime };

struct LockedIntake {
    const char* name;
    DownloadWay way;
    Intake intake;
};

class SyncOnALockedStore : public SyncIntakeTest, public ::testing::WithParamInterface<LockedIntake> {};

// Another device adds a task and a usage event (realtime brings tasks only) and edits a task (after this device did,
// where the backend's versions are fetched before an upload); another program holds the app's database file while
// the app merges them. No row is set aside or logged as refused: the sync fails and says so while the lock lasts, and
// every row arrives at its first retry once the lock is gone, the other device's later edit included (this device's
// older one never goes over it).
TEST_P(SyncOnALockedStore, RowsTheLockRefusedArriveOnceItIsGone)
{
    const LockedIntake c = GetParam();
    StoreOptions file = memoryStore();
    file.inMemory = false;
    file.dataFolder = dataPath();
    file.busyTimeoutMs = 20;
    serverRow(u"tasks"_s, {{u"id"_s, u"t-shared"_s}, {u"title"_s, u"Shared"_s}, {u"created_at"_s, 1}});
    SyncDevice& d = device(c.way, std::move(file));
    if (c.intake == Intake::FetchBeforeUpload) {
        d.write([](SqliteService& s) { s.tasks().updateTaskDetails(u"t-shared"_s, u"Edited here"_s, std::nullopt, false); });
    }
    clock.advance(1000);

    OtherProgram other(d.worker.databasePath());
    bool locked = false;
    QString relayed; // the answers on whose way the lock is taken
    if (c.intake == Intake::Realtime) {
        runTask(d.sync->startRealtimeSync());
        ASSERT_TRUE(waitUntil([&] { return server->realtimeChannelCount() == 3; }));
        other.lock();
        locked = true;
    } else {
        relayed = c.intake == Intake::FetchBeforeUpload ? u"GET /rest/v1/tasks"_s
                  : c.way == DownloadWay::PerTable       ? u"GET /rest/v1/"_s
                                                         : u"/functions/v1/batch-sync"_s;
        server->rewriteAnswers(relayed, [&](StandinReply&) {
            if (!std::exchange(locked, true))
                other.lock();
        });
    }
    const QString usageId = u"u-other"_s;
    if (c.intake != Intake::Realtime) {
        serverRow(u"usage_events"_s,
                  {{u"id"_s, usageId}, {u"device_id"_s, u"linux-b"_s}, {u"platform"_s, u"linux"_s},
                   {u"category"_s, u"app"_s}, {u"key"_s, u"editor-on-b"_s}, {u"start_time"_s, clock.nowMs() - 60'000},
                   {u"end_time"_s, clock.nowMs() - 30'000}, {u"duration_seconds"_s, 30},
                   {u"created_at"_s, clock.nowMs() - 30'000}});
    }
    serverRow(u"tasks"_s, {{u"id"_s, u"t-other"_s}, {u"title"_s, u"Added elsewhere"_s}, {u"created_at"_s, 2}});
    serverRow(u"tasks"_s, {{u"id"_s, u"t-shared"_s}, {u"title"_s, u"Edited elsewhere"_s}, {u"created_at"_s, 1},
                           {u"updated_at"_s, clock.nowMs()}, {u"hlc_device_id"_s, u"linux-b"_s}});

    if (c.intake == Intake::Realtime) {
        ASSERT_TRUE(waitUntil([] { return logLines(u"Realtime: 处理变化失败"_s).size() == 2; }));
    } else {
        EXPECT_EQ(runTask(d.sync->syncBidirectionalIncremental()).kind, FullSyncResult::Kind::Failed);
        server->rewriteAnswers(relayed, {});
    }
    ASSERT_TRUE(locked);
    other.unlock();

    const auto title = [&](const QString& id) {
        const std::optional<QVariantMap> row = d.row(u"tasks"_s, u"id"_s, id);
        return row ? row->value(u"title"_s).toString() : QString();
    };
    const qint64 waited = msUntil([&] {
        return title(u"t-other"_s) == u"Added elsewhere"_s && title(u"t-shared"_s) == u"Edited elsewhere"_s
            && (c.intake == Intake::Realtime || d.row(u"usage_events"_s, u"id"_s, usageId).has_value());
    });
    EXPECT_LE(waited, std::chrono::milliseconds(SyncService::kFirstRetry).count() + 500);
    ASSERT_TRUE(waitUntil([&] { return !d.sync->isSyncInProgress(); }));
    EXPECT_FALSE(d.sync->lastSyncError().has_value()) << d.sync->lastSyncError()->toStdString();
    EXPECT_TRUE(refusalLines(u"database is locked"_s).isEmpty());
    for (const QJsonObject& row : server->rows(u"tasks"_s)) {
        if (row.value(u"id"_s).toString() == u"t-shared"_s) {
            EXPECT_EQ(row.value(u"title"_s).toString(), u"Edited elsewhere"_s);
        }
    }
    if (c.intake == Intake::Realtime)
        runTask(d.sync->stopRealtimeSync());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SyncOnALockedStore,
    ::testing::Values(LockedIntake{"per_table", DownloadWay::PerTable, Intake::Download},
                      LockedIntake{"batch", DownloadWay::Batch, Intake::Download},
                      LockedIntake{"first_sync", DownloadWay::FirstSync, Intake::Download},
                      LockedIntake{"fetch_before_upload", DownloadWay::Batch, Intake::FetchBeforeUpload},
                      LockedIntake{"realtime", DownloadWay::Batch, Intake::Realtime}),
    [](const auto& info) { return std::string(info.param.name); });

// Realtime deliveries meet the same rule: a change the local table cannot hold as it is never lands, and the
// changes after it still do.
TEST_F(SyncTest, RealtimeRefusesAChangeWithTextInANumberColumn)
{
    SyncDevice& device = addDevice();
    runTask(device.sync->startRealtimeSync());
    ASSERT_TRUE(waitUntil([&] { return server->realtimeChannelCount() == 3; }));

    serverRow(u"tasks"_s, {{u"id"_s, u"t-text"_s}, {u"title"_s, u"Urgent"_s}, {u"created_at"_s, 1},
                           {u"priority"_s, u"high"_s}});
    serverRow(u"tasks"_s, {{u"id"_s, u"t-after"_s}, {u"title"_s, u"After it"_s}, {u"created_at"_s, 1}});
    ASSERT_TRUE(waitUntil([&] { return device.row(u"tasks"_s, u"id"_s, u"t-after"_s).has_value(); }));
    ASSERT_TRUE(waitUntil([&] { return !device.sync->realtime().isApplying(u"tasks"_s); }));
    EXPECT_FALSE(device.row(u"tasks"_s, u"id"_s, u"t-text"_s).has_value());
    runTask(device.sync->stopRealtimeSync());
}

} // namespace
} // namespace orvane::test
