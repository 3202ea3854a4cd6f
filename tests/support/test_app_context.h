#pragma once

#include "app/tracking_engine.h"
#include "core/change_bus.h"
#include "store/database_worker.h"
#include "support/fake_platform.h"
#include "ui/context/app_context.h"

#include <memory>

namespace orvane::test {

using namespace Qt::StringLiterals;

// An app context as start-up builds it, over a test's store and clock, with the tracking engine on fake desktop
// facilities (not started). Pages and page-level providers are built over it in tests:
//
//     TestAppContext app(clock(), worker(), dataPath());
//     HomePage page(app.context());
class TestAppContext final {
public:
    TestAppContext(const Clock& clock, DatabaseWorker& store, const QString& dataPath,
                   const QString& deviceId = u"linux-test"_s)
        : m_engine(clock, DesktopFacilities{foreground, idle, processes}, deviceId, store,
                   TrackingEngineOptions{0, "test", dataPath + u"/spool"_s})
        , m_context(clock, store, m_engine.aggregator(), m_engine.persistor(), deviceId, m_engine.enforcer(),
                    store.bus())
    {
        m_context.setWsServer(&m_engine.wsServer());
    }

    AppContext& context() { return m_context; }
    ChangeBus& bus() { return m_context.changeBus(); }
    TrackingEngine& engine() { return m_engine; }

    FakeForegroundSource foreground;
    FakeIdleSource idle;
    FakeProcessController processes;

private:
    TrackingEngine m_engine;
    AppContext m_context;
};

} // namespace orvane::test
