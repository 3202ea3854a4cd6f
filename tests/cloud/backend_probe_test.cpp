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

// The backend stops answering without closing the connection: the probe's request is held. Once it answers
// again, the probe gives the held request up at its time limit and its next request gets the answer.
TEST_F(SyncTest, TheBackendProbeGivesUpAHeldRequestAndNoticesTheReturnWithinASecond)
{
    SyncDevice& device = addDevice();
    const QString probed = u"/rest/v1/app_settings"_s;
    const auto probeRequests = [&] {
        const QList<StandinRequest> requests = server->requests();
        return std::count_if(requests.begin(), requests.end(),
                             [&](const StandinRequest& r) { return r.method == u"GET"_s && r.path == probed; });
    };
    int answers = 0;
    BackendProbe probe(
        device.client, clock, []() -> QCoro::Task<bool> { co_return true; }, [&answers](quint64) { ++answers; });
    server->setDelay(probed, 600'000);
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

} // namespace
} // namespace orvane::test
