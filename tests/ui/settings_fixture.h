#pragma once

#include "store/sqlite_service.h"
#include "support/qt_printers.h"
#include "support/store_test.h"
#include "support/test_app_context.h"
#include "tracking/app_limit_enforcer.h"

#include <QCoroTask>

#include <memory>
#include <stdexcept>

namespace orvane::test {

// A limit enforcer that counts the reload requests, or fails them.
class CountingEnforcer final : public AppLimitEnforcer {
public:
    void start() override {}
    void stop() override {}
    void refreshRules() override
    {
        ++refreshes;
        if (throws)
            throw std::runtime_error("enforcer is gone");
    }
    int refreshes = 0;
    bool throws = false;
};

// A store and an app context whose limit enforcer is the counting fake. The clock stands on Tuesday
// 10 March 2026, 09:00 local time. The loads the contexts start when built have ended once SetUp returns, so that
// a test's set-up may reach store() directly.
class SettingsFixture : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        m_app = std::make_unique<TestAppContext>(clock(), worker(), dataPath());
        m_context = std::make_unique<AppContext>(clock(), worker(), m_app->engine().aggregator(),
                                                 m_app->engine().persistor(), kDeviceId, enforcer, m_app->bus());
        settleStoreJobs();
    }
    void TearDown() override
    {
        m_context.reset();
        m_app.reset();
        StoreTest::TearDown();
    }

    AppContext& context() { return *m_context; }
    ChangeBus& bus() { return m_app->bus(); }

    // Usage of an application (or, with site set, a website) today at 08:00, on a device. Written by the
    // database worker, as the app writes it: tests call this while loads run.
    void use(const QString& key, qint64 seconds, bool site = false, const QString& device = kDeviceId,
             const QDateTime& start = {})
    {
        UsageEvent event = appEvent(key, start.isValid() ? start : localTime(2026, 3, 10, 8, 0, 0), seconds, device);
        if (site) {
            event.category = u"site"_s;
            event.appName.reset();
        }
        worker().wait([event](SqliteService& store) { store.usageEvents().insertEvents({event}); });
    }

    CountingEnforcer enforcer;

private:
    std::unique_ptr<TestAppContext> m_app;
    std::unique_ptr<AppContext> m_context;
};

} // namespace orvane::test
