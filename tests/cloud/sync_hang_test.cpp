#include "sync_fixture.h"

#include "cloud/backend/backend_error.h"
#include "cloud/backend/timed_request.h"
#include "cloud/sync/backend_probe.h"
#include "core/spawn.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace orvane::test {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

const QString kProbed = u"/rest/v1/app_settings"_s; // what the probe reads

// How one request that a test sent itself ended.
struct Outcome {
    bool done = false;
    std::optional<qsizetype> rows; // answered
    bool givenUp = false;
    QString error;
};

QCoro::Task<> readTable(BackendClient& client, QString table, std::chrono::milliseconds limit, Outcome& outcome)
{
    try {
        const Query ids = Query{}.select(u"id"_s);
        const QJsonArray rows = co_await client.rest().select(table, ids, limit);
        outcome.rows = rows.size();
    } catch (const BackendTimeoutError& e) {
        outcome.givenUp = e.cause() == BackendTimeoutError::Cause::GivenUp;
        outcome.error = e.message();
    } catch (const std::exception& e) {
        outcome.error = QString::fromUtf8(e.what());
    }
    outcome.done = true;
}

class HangTest : public SyncTest {
protected:
    qsizetype requestsTo(const QString& path) const
    {
        const QList<StandinRequest> requests = server->requests();
        return std::count_if(requests.begin(), requests.end(),
                             [&](const StandinRequest& r) { return r.path == path; });
    }
    QStringList requestsBesidesTheProbe() const
    {
        QStringList paths;
        for (const StandinRequest& request : server->requests()) {
            if (request.path != kProbed)
                paths.append(request.method + u' ' + request.path);
        }
        return paths;
    }
    // Waits for `condition`, firing the timers that are due meanwhile without moving the clock on.
    bool waitFiringDueTimers(const std::function<bool()>& condition)
    {
        return waitUntil([&] {
            clock.advance(0);
            return condition();
        });
    }
    // The backend holds what the probe asks: a request of the device runs out of its time limit, the probe starts,
    // and its first request goes unanswered too. From then on the device knows that the backend does not answer.
    void probeFindsTheBackendSilent(SyncDevice& device)
    {
        server->clearRequests();
        server->setDelay(kProbed, 600'000);
        spawn(readTable(device.client, u"app_settings"_s, 1000ms, m_trigger), u"trigger"_s);
        ASSERT_TRUE(waitUntil([&] { return requestsTo(kProbed) == 1; }));
        clock.advance(1000); // the trigger runs out: the probe asks
        ASSERT_TRUE(waitFiringDueTimers([&] { return requestsTo(kProbed) == 2; }));
        clock.advance(BackendProbe::kInterval.count()); // unanswered: asked again
        ASSERT_TRUE(waitFiringDueTimers([&] { return requestsTo(kProbed) == 3; }));
        ASSERT_TRUE(device.sync->isAskingBackend());
    }
    // The backend answers again: the asking ends and the catch-up runs.
    void endTheHang(SyncDevice& device)
    {
        server->clearFailures();
        EXPECT_TRUE(waitAdvancingClock(
            [&] { return !device.sync->isAskingBackend() && !device.sync->isSyncInProgress(); }, 100));
        waitForSpawnedTasks();
    }

private:
    Outcome m_trigger;
};

// At the return, what was sent into the hang is given up; a request sent after the probe's answered one, held at
// the backend until after the give-up, keeps its answer.
TEST_F(HangTest, TheReturnGivesUpOnlyWhatWasSentIntoTheHang)
{
    SyncDevice& device = addDevice();
    runTask(device.sync->syncBidirectionalIncremental());
    probeFindsTheBackendSilent(device);

    server->setDelay(u"/rest/v1/tasks"_s, 600'000);
    Outcome intoTheHang;
    spawn(readTable(device.client, u"tasks"_s, 600s, intoTheHang), u"into_the_hang"_s);
    ASSERT_TRUE(waitUntil([&] { return requestsTo(u"/rest/v1/tasks"_s) == 1; }));

    // The backend answers again, a little slowly: the probe's next request is held half a second.
    server->setDelay(kProbed, 500);
    clock.advance(BackendProbe::kInterval.count());
    ASSERT_TRUE(waitFiringDueTimers([&] { return requestsTo(kProbed) == 4; }));
    server->setDelay(u"/rest/v1/goals"_s, 3000);
    Outcome afterTheReturn;
    spawn(readTable(device.client, u"goals"_s, 600s, afterTheReturn), u"after_the_return"_s);

    ASSERT_TRUE(waitUntil([&] { return intoTheHang.done; }));
    EXPECT_TRUE(intoTheHang.givenUp) << intoTheHang.error.toStdString();
    EXPECT_FALSE(afterTheReturn.done);
    ASSERT_TRUE(waitUntil([&] { return afterTheReturn.done; }));
    EXPECT_TRUE(afterTheReturn.rows.has_value()) << afterTheReturn.error.toStdString();
    server->clearFailures();
    waitForSpawnedTasks(); // the catch-up
}

// A request whose answer has begun to come is never given up: the backend answered it.
TEST_F(HangTest, AnAnswerThatIsComingIsNotGivenUp)
{
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(server->url() + u"/rest/v1/tasks?select=id"_s));
    request.setRawHeader("apikey", server->publishableKey().toUtf8());
    auto read = [](QNetworkAccessManager& network, const Clock& clock, QNetworkRequest request,
                   std::optional<int>& status, QString& error) -> QCoro::Task<> {
        try {
            status = (co_await sendTimedRequest(network, clock, request, "GET", {}, 60s)).status;
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
    };
    std::optional<int> status;
    QString error;
    bool finished = false;
    spawn([](auto read, bool& finished) -> QCoro::Task<> {
        co_await read;
        finished = true;
    }(read(network, clock, request, status, error), finished), u"coming"_s);
    const QList<QNetworkReply*> replies = network.findChildren<QNetworkReply*>();
    ASSERT_EQ(replies.size(), 1);
    // The give-up comes as the answer's head has arrived and its end is on its way.
    QObject::connect(replies.first(), &QNetworkReply::metaDataChanged, &network,
                     [&network] { abandonRequestsSentBefore(network, nextRequestNumber(network)); });
    ASSERT_TRUE(waitUntil([&] { return finished; }));
    EXPECT_TRUE(status.has_value()) << error.toStdString();
}

// Once the probe knows that the backend does not answer, a full sync sends nothing and ends as failed at once.
TEST_F(HangTest, ASyncStartedWhileTheBackendIsKnownSilentSendsNothingAndFails)
{
    SyncDevice& device = addDevice();
    runTask(device.sync->syncBidirectionalIncremental());
    probeFindsTheBackendSilent(device);
    device.addTask(u"Written during the hang"_s);
    server->clearRequests();

    const FullSyncResult result = runTask(device.sync->syncBidirectionalIncremental()); // the clock stands still
    EXPECT_EQ(result.kind, FullSyncResult::Kind::Failed);
    EXPECT_TRUE(result.failure.contains(u"The backend does not answer"_s)) << result.failure.toStdString();
    EXPECT_EQ(requestsBesidesTheProbe(), QStringList{});
    endTheHang(device);
}

// A sync whose batch call the backend holds: when that call runs out of time, the probe already knows, and the
// per-table path does not start sending.
TEST_F(HangTest, ASyncUnderWaySendsNothingMoreOnceTheBackendIsKnownSilent)
{
    SyncDevice& device = addDevice();
    runTask(device.sync->syncBidirectionalIncremental());
    device.addTask(u"Written before the hang"_s);
    server->setDelay(u"/functions/v1/batch-sync"_s, 600'000);
    server->clearRequests();
    std::optional<FullSyncResult> result;
    spawn([](SyncService& sync, std::optional<FullSyncResult>& result) -> QCoro::Task<> {
        result = co_await sync.syncBidirectionalIncremental();
    }(*device.sync, result), u"held_sync"_s);
    ASSERT_TRUE(waitUntil([&] { return requestsTo(u"/functions/v1/batch-sync"_s) == 1; }));
    probeFindsTheBackendSilent(device);
    server->clearRequests();

    clock.advance(SyncTuning{}.batchTimeout.count()); // the batch call runs out
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_EQ(result->kind, FullSyncResult::Kind::Failed);
    EXPECT_EQ(requestsBesidesTheProbe(), QStringList{});
    endTheHang(device);
}

// The wait a refusal names holds for the retries of that refusal only. A device that was told to come back in an
// hour (or a day) and then meets an unrelated outage of half a minute sends the edits made during the outage
// within seconds of its end; a later refusal is retried after its own, shorter wait.
class AskedWaitTest : public SyncTest, public ::testing::WithParamInterface<bool> {
protected:
    static StandinReply tooMany(const QByteArray& retryAfter)
    {
        StandinReply reply = StandinReply::raw(429, "application/json", "{\"message\":\"Too many requests\"}");
        reply.headers.append(std::pair<QByteArray, QByteArray>("Retry-After", retryAfter));
        return reply;
    }
    // A full sync refused throughout with `reply`.
    void refuseASync(SyncDevice& device, const StandinReply& reply)
    {
        server->answerNext(u"/"_s, reply, 1'000'000);
        ASSERT_EQ(runTask(device.sync->syncBidirectionalIncremental()).kind, FullSyncResult::Kind::Failed);
        server->clearFailures();
    }
    // An hour in seconds, or a day ahead as a date.
    QByteArray longWait() const { return GetParam() ? httpDate(clock.nowMs() + 86'400'000) : "3600"; }
    bool taskIsUp(const QString& id) const
    {
        const QList<QJsonObject> tasks = server->rows(u"tasks"_s);
        return std::any_of(tasks.begin(), tasks.end(),
                           [&](const QJsonObject& task) { return task.value(u"id"_s).toString() == id; });
    }
};

TEST_P(AskedWaitTest, ALaterOutagesEditsGoUpWithinSecondsOfItsEnd)
{
    SyncDevice& device = addDevice();
    ASSERT_EQ(runTask(device.sync->syncBidirectionalIncremental()).kind, FullSyncResult::Kind::WentThrough);
    device.sync->setupInstantSync();
    refuseASync(device, tooMany(longWait()));

    server->failNext(u"/"_s, 503, "{\"message\":\"unavailable\"}", 1'000'000);
    const QString taskId = device.addTask(u"Written during the outage"_s);
    const qint64 outageEnds = clock.nowMs() + 30'000;
    ASSERT_TRUE(waitAdvancingClock([&] { return clock.nowMs() >= outageEnds; }, 100,
                                   [&] { return device.sync->isSyncInProgress(); }));
    ASSERT_FALSE(taskIsUp(taskId));

    server->clearFailures();
    EXPECT_LE(msUntil([&] { return taskIsUp(taskId); }), 3'000);
}

TEST_P(AskedWaitTest, ALaterRefusalIsRetriedAfterItsOwnWait)
{
    SyncDevice& device = addDevice();
    ASSERT_EQ(runTask(device.sync->syncBidirectionalIncremental()).kind, FullSyncResult::Kind::WentThrough);
    refuseASync(device, tooMany(longWait()));
    refuseASync(device, tooMany("30"));

    server->clearRequests();
    const qint64 waited = msUntil([&] { return !server->requests().isEmpty(); });
    EXPECT_GE(waited, 29'000);
    EXPECT_LE(waited, 31'000);
}

INSTANTIATE_TEST_SUITE_P(Forms, AskedWaitTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("date") : std::string("seconds"); });

} // namespace
} // namespace orvane::test
