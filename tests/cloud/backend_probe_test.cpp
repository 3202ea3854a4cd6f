#include "sync_fixture.h"

#include "cloud/sync/backend_probe.h"
#include "store/commands/device_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

namespace orvane::test {
namespace {

using namespace Qt::StringLiterals;

const QString kProbeRead = u"/rest/v1/app_settings"_s; // what the probe reads

qsizetype probeRequestsTo(const StandinServer& server)
{
    const QList<StandinRequest> requests = server.requests();
    return std::count_if(requests.begin(), requests.end(),
                         [](const StandinRequest& r) { return r.method == u"GET"_s && r.path == kProbeRead; });
}

// The backend stops answering without closing the connection: the probe's request is held. Once it answers
// again, the probe gives the held request up at its time limit and its next request gets the answer.
TEST_F(SyncTest, TheBackendProbeGivesUpAHeldRequestAndNoticesTheReturnWithinASecond)
{
    SyncDevice& device = addDevice();
    const auto probeRequests = [&] { return probeRequestsTo(*server); };
    int answers = 0;
    BackendProbe probe(
        device.client, clock, []() -> QCoro::Task<bool> { co_return true; }, [&answers](quint64) { ++answers; });
    server->setDelay(kProbeRead, 600'000);
    probe.start();
    clock.advance(0); // its first request goes at once
    ASSERT_TRUE(waitUntil([&] { return probeRequests() == 1; }));

    server->clearFailures(); // the held request stays held
    EXPECT_LE(msUntil([&] { return answers == 1; }), BackendProbe::kInterval.count() + 500);
    EXPECT_FALSE(probe.isRunning());
    waitForSpawnedTasks(); // the request given up at its time limit set the device's own sync asking too
}

// However sync is switched off while the backend is unreachable, the asking ends with it.
struct SwitchOffCase {
    const char* name;
    std::function<void(SyncDevice&)> switchOff;
};

void PrintTo(const SwitchOffCase& c, std::ostream* out)
{
    *out << c.name;
}

class ProbeAfterSwitchOff : public SyncTest, public ::testing::WithParamInterface<SwitchOffCase> {};

TEST_P(ProbeAfterSwitchOff, EndsTheAskingWithinAnInterval)
{
    SyncDevice& device = addDevice();
    runTask(device.sync->syncBidirectionalIncremental());
    server->failNext(u"/"_s, 503, "{\"message\":\"unavailable\"}", 1'000'000);
    runTask(device.sync->syncBidirectionalIncremental());
    ASSERT_TRUE(device.sync->isAskingBackend());

    GetParam().switchOff(device);
    EXPECT_LE(msUntil([&] { return !device.sync->isAskingBackend(); }), BackendProbe::kInterval.count() + 500);
    server->clearFailures();
    waitForSpawnedTasks(); // the sign-out's revocation is still on its way
}

INSTANTIATE_TEST_SUITE_P(
    SyncTest, ProbeAfterSwitchOff,
    ::testing::Values(
        SwitchOffCase{"ClearAllData", [](SyncDevice& device) { device.write(commands::ClearAllData{}); }},
        SwitchOffCase{"SwitchedOff", [](SyncDevice& device) { runTask(device.sync->disableCloudSync()); }},
        SwitchOffCase{"SignedOut", [](SyncDevice& device) { runTask(device.client.auth().signOut()); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Something answers the reads and writes in the backend's place with what is not data: the right JSON as plain
// text, or no content to a select. Every sync tells it as such, also once the probe has asked, never as a backend
// that does not answer; the asking goes on until the backend's own answer comes.
struct NotDataCase {
    const char* name;
    const char* path; // the answer's path prefix
    StandinReply reply;
    QString told;
};

void PrintTo(const NotDataCase& c, std::ostream* out)
{
    *out << c.name;
}

class ProbeMeetsNotData : public SyncTest, public ::testing::WithParamInterface<NotDataCase> {};

TEST_P(ProbeMeetsNotData, EverySyncTellsTheAnswerThatWasNotData)
{
    SyncDevice& device = addDevice();
    runTask(device.sync->syncBidirectionalIncremental());
    const auto probeRequests = [&] { return probeRequestsTo(*server); };
    server->failNext(u"/functions/v1/batch-sync"_s, 503, "{\"message\":\"unavailable\"}", 1'000'000);
    server->answerNext(QString::fromLatin1(GetParam().path), GetParam().reply, 1'000'000);
    server->clearRequests();

    const FullSyncResult first = runTask(device.sync->syncBidirectionalIncremental());
    EXPECT_TRUE(first.failure.contains(GetParam().told)) << first.failure.toStdString();
    ASSERT_TRUE(device.sync->isAskingBackend());
    clock.advance(0);
    ASSERT_TRUE(waitUntil([&] { return probeRequests() == 1; }));
    clock.advance(BackendProbe::kInterval.count()); // its answer has come: asked again
    ASSERT_TRUE(waitUntil([&] {
        clock.advance(0);
        return probeRequests() == 2;
    }));

    const FullSyncResult again = runTask(device.sync->syncBidirectionalIncremental());
    EXPECT_EQ(again.kind, FullSyncResult::Kind::Failed);
    EXPECT_TRUE(again.failure.contains(GetParam().told)) << again.failure.toStdString();
    EXPECT_TRUE(device.sync->isAskingBackend());

    server->clearFailures();
    EXPECT_TRUE(waitAdvancingClock(
        [&] { return !device.sync->isAskingBackend() && !device.sync->isSyncInProgress(); }, 100));
    waitForSpawnedTasks(); // the catch-up
}

INSTANTIATE_TEST_SUITE_P(
    SyncTest, ProbeMeetsNotData,
    ::testing::Values(NotDataCase{"PlainTextJson", "/rest/v1/", StandinReply::raw(200, "text/plain", "[]"),
                                  u"the backend's answer was not data: HTTP 200, text/plain"_s},
                      NotDataCase{"NoContentToASelect", "GET /rest/v1/", StandinReply::empty(204),
                                  u"the backend's answer was not data: HTTP 204, no content type"_s}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvane::test
