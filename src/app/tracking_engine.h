#pragma once

#include "tracking/local_ws_port.h"

#include <QHash>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

namespace orvane {

class AppLimitEnforcer;
class Clock;
class DatabaseWorker;
class ForegroundSource;
class IdleSource;
class LocalWsServer;
class ProcessController;
class UsageAggregator;
class UsagePersistor;

// What the engine needs of the desktop; X11 at run time, fakes in tests.
struct DesktopFacilities {
    ForegroundSource& foreground;
    IdleSource& idle;
    ProcessController& processes;
};

struct TrackingEngineOptions {
    quint16 wsPort = kLocalWsPort;
    QString deviceName; // empty: the machine's host name
    QString spoolFolder; // empty: the private spool folder under the data folder
};

// The tracking engine as start-up builds it over the opened store: the aggregator, the persistor fed by the
// aggregator's events, the local WebSocket server wired to the aggregator, and the limit enforcer. Everything is
// built stopped; start() begins tracking and stop() ends it for good. Tracking runs on the interface thread and
// never waits for the database: what it reads (idle preferences, website names, limit rules) comes from jobs and
// the last values loaded serve meanwhile.
class TrackingEngine final {
public:
    TrackingEngine(const Clock& clock, DesktopFacilities desktop, QString deviceId, DatabaseWorker& store,
                   TrackingEngineOptions options = {});
    ~TrackingEngine();

    // Starts the aggregator, the persistor (replaying its spool) and the enforcer. It never enters the event
    // loop, so that an exit asked for meanwhile runs after it. Tracking never waits for the network.
    void start();
    // Stops tracking for good, at most once: the aggregator (its open segment goes to the persistor), the
    // enforcer, the WebSocket server, then the persistor's final flush, which waits for the worker: the one
    // place where the interface thread blocks on it, at exit. A step that fails is logged and the next one
    // still runs.
    void stop();

    DatabaseWorker& store() { return m_store; }
    UsageAggregator& aggregator() { return *m_aggregator; }
    UsagePersistor& persistor() { return *m_persistor; }
    LocalWsServer& wsServer() { return *m_wsServer; }
    AppLimitEnforcer& enforcer() { return *m_enforcer; }
    const QString& deviceId() const { return m_deviceId; }

    // Reads the idle preferences from the settings into the aggregator; start-up calls it.
    QCoro::Task<> applyIdlePreferences();

private:
    using SiteNames = QHash<QString, QString>; // website aliases by host

    const Clock& m_clock;
    QString m_deviceId;
    DatabaseWorker& m_store;
    std::shared_ptr<SiteNames> m_siteNames = std::make_shared<SiteNames>();
    std::unique_ptr<UsageAggregator> m_aggregator;
    std::unique_ptr<UsagePersistor> m_persistor;
    std::unique_ptr<LocalWsServer> m_wsServer;
    std::unique_ptr<AppLimitEnforcer> m_enforcer;
    bool m_stopped = false;
};

} // namespace orvane
