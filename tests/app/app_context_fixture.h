#pragma once

#include "app/tracking_engine.h"
#include "core/sync_event_bus.h"
#include "support/fake_platform.h"
#include "support/store_test.h"
#include "ui/root/app_context.h"

#include <memory>

namespace orvane::test {

// The tracking engine as start-up builds it, with fake desktop facilities, and the app context over it.
class AppContextTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        engine = std::make_unique<TrackingEngine>(clock(), DesktopFacilities{foreground, idle, processes}, kDeviceId,
                                                  store(), TrackingEngineOptions{0, "desk", dataPath() + "/spool"});
        bus = std::make_unique<SyncEventBus>(clock());
        context = std::make_unique<AppContext>(clock(), store(), engine->aggregator(), engine->persistor(), kDeviceId,
                                               engine->enforcer(), *bus);
    }

    void TearDown() override
    {
        context.reset();
        engine.reset();
        StoreTest::TearDown();
    }

    FakeForegroundSource foreground;
    FakeIdleSource idle;
    FakeProcessController processes;
    std::unique_ptr<TrackingEngine> engine;
    std::unique_ptr<SyncEventBus> bus;
    std::unique_ptr<AppContext> context;
};

} // namespace orvane::test
