#pragma once

#include "support/store_test.h"
#include "support/test_app_context.h"

#include <memory>

namespace orvane::test {

// A test store with the app context over it, as start-up builds it (the tracking engine on fake desktop
// facilities, not started).
class AppContextTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        app = std::make_unique<TestAppContext>(clock(), worker(), dataPath(), kDeviceId);
        engine = &app->engine();
        context = &app->context();
    }

    void TearDown() override
    {
        app.reset();
        StoreTest::TearDown();
    }

    std::unique_ptr<TestAppContext> app;
    TrackingEngine* engine = nullptr;
    AppContext* context = nullptr;
};

} // namespace orvane::test
