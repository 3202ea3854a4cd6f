#pragma once

#include "app/tracking_engine.h"
#include "core/sync_event_bus.h"
#include "support/fake_platform.h"
#include "ui/root/app_context.h"

#include <memory>

namespace orvane::test {

using namespace Qt::StringLiterals;

// An app context as start-up builds it, over a test's store and clock, with the tracking engine on fake desktop
// facilities (not started). Pages and page-level providers are built over it in tests:
//
//     TestAppContext app(clock(), store(), dataPath());
//     HomePage page(app.context());
class TestAppContext final {
public:
    TestAppContext(const Clock& clock, SqliteService& store, const QString& dataPath,
                   const QString& deviceId = u"linux-test"_s)
        : m_engine(clock, DesktopFacilities{foreground, idle, processes}, deviceId, store,
                   TrackingEngineOptions{0, "test", dataPath + u"/spool"_s})
        , m_bus(clock)
        , m_context(clock, store, m_engine.aggregator(), m_engine.persistor(), deviceId, m_engine.enforcer(), m_bus)
    {
        m_context.setWsServer(&m_engine.wsServer());
    }

    AppContext& context() { return m_context; }
    SyncEventBus& bus() { return m_bus; }
    TrackingEngine& engine() { return m_engine; }

    FakeForegroundSource foreground;
    FakeIdleSource idle;
    FakeProcessController processes;

private:
    TrackingEngine m_engine;
    SyncEventBus m_bus;
    AppContext m_context;
};

} // namespace orvane::test
