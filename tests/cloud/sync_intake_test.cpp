#include "sync_fixture.h"
#include "cloud/sync/realtime_sync_service.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <functional>

namespace orvane::test {
namespace {

using namespace Qt::StringLiterals;

// A row in a download answer that is not the backend's row of the signed-in user, made from one that is (and
// stamped after it).
struct ForeignRow {
    const char* name;
    std::function<void(QJsonObject&)> spoil;
};

// The way the answer reaches the device: a page of the per-table download, or the batch call's download result.
enum class DownloadWay { PerTable, Batch };

int taskDownloads(const StandinServer& server)
{
    int calls = 0;
    for (const StandinRequest& request : server.requests())
        calls += request.method == u"GET"_s && request.path == u"/rest/v1/tasks"_s ? 1 : 0;
    return calls;
}

class SyncRowIntake : public SyncTest,
                      public ::testing::WithParamInterface<std::tuple<ForeignRow, DownloadWay>> {
protected:
    SyncDevice& device()
    {
        // Pages of two rows: an answer of two rows is a full page, after which more may follow.
        SyncDevice& d = addDevice(u"linux-a"_s, SyncTuning{.pageSize = 2});
        EXPECT_EQ(runTask(d.sync->syncBidirectionalIncremental()).kind, FullSyncResult::Kind::WentThrough);
        return d;
    }
};

// The row is refused and told as the table's failure; the row before it is taken in, the page is not fetched again
// and again, and the checkpoint stays where the rows were truly taken in, so that a later task still comes.
TEST_P(SyncRowIntake, ARowThatIsNotTheUsersStampedRowIsRefusedAndLaterRowsStillCome)
{
    const auto& [foreign, way] = GetParam();
    SyncDevice& d = device();
    const QJsonObject good =
        serverRow(u"tasks"_s, {{u"id"_s, u"t-good"_s}, {u"title"_s, u"Mine"_s}, {u"created_at"_s, 1}});
    const qint64 goodTime = good.value(u"server_updated_at"_s).toInteger();
    QJsonObject bad = good;
    bad.insert(u"id"_s, u"t-bad"_s);
    bad.insert(u"title"_s, u"Not the backend's"_s);
    bad.insert(u"server_updated_at"_s, goodTime + 1);
    foreign.spoil(bad);
    const QJsonArray page{good, bad};
    if (way == DownloadWay::PerTable) {
        server->failNext(u"/functions/v1/batch-sync"_s, 400, "{\"message\":\"bad request\"}", 1);
        server->answerNext(u"GET /rest/v1/tasks"_s, StandinReply::json(200, page), 50);
    } else {
        const QJsonObject result{{u"success"_s, true}, {u"records"_s, page}, {u"has_more"_s, false}};
        server->answerNext(u"/functions/v1/batch-sync"_s,
                           StandinReply::json(200, batchAnswer({}, {{u"tasks"_s, result}})), 1);
    }
    server->clearRequests();

    const FullSyncResult failed = runTask(d.sync->syncBidirectionalIncremental());
    EXPECT_EQ(failed.kind, FullSyncResult::Kind::Failed);
    EXPECT_TRUE(failed.failure.contains(u"tasks: "_s)) << failed.failure.toStdString();
    EXPECT_TRUE(d.row(u"tasks"_s, u"id"_s, u"t-good"_s).has_value());
    EXPECT_FALSE(d.row(u"tasks"_s, u"id"_s, u"t-bad"_s).has_value());
    EXPECT_LE(taskDownloads(*server), 1) << "the page was fetched again and again";
    EXPECT_FALSE(d.sync->isAskingBackend()) << "a refused row is no outage: the next try comes at the usual pace";
    ASSERT_TRUE(d.checkpoint(u"tasks"_s).has_value());
    EXPECT_LE(d.checkpoint(u"tasks"_s)->lastDownloadTimestamp, goodTime);

    server->clearFailures();
    const qint64 laterTime =
        serverRow(u"tasks"_s, {{u"id"_s, u"t-later"_s}, {u"title"_s, u"Later"_s}, {u"created_at"_s, 2}})
            .value(u"server_updated_at"_s)
            .toInteger();
    const FullSyncResult again = runTask(d.sync->syncBidirectionalIncremental());
    EXPECT_EQ(again.kind, FullSyncResult::Kind::WentThrough) << again.failure.toStdString();
    EXPECT_TRUE(d.row(u"tasks"_s, u"id"_s, u"t-later"_s).has_value());
    EXPECT_FALSE(d.row(u"tasks"_s, u"id"_s, u"t-bad"_s).has_value());
    EXPECT_EQ(d.checkpoint(u"tasks"_s)->lastDownloadTimestamp, laterTime);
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
            ForeignRow{"another_users_row", [](QJsonObject& row) { row.insert(u"user_id"_s, u"someone-else"_s); }},
            ForeignRow{"nobodys_row", [](QJsonObject& row) { row.remove(u"user_id"_s); }},
            ForeignRow{"text_in_a_number_column", [](QJsonObject& row) { row.insert(u"priority"_s, u"high"_s); }}),
        ::testing::Values(DownloadWay::PerTable, DownloadWay::Batch)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name)
               + (std::get<1>(info.param) == DownloadWay::PerTable ? "_per_table" : "_batch");
    });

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
