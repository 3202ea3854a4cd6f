#pragma once

#include "tracking/app_limit_enforcer.h"
#include "tracking/enforcement_gates.h"
#include "tracking/limit_rule_set.h"
#include "tracking/limit_usage_ledger.h"

#include <QSet>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace orvane {

class Clock;
class ForegroundSource;
class LocalWsServer;
class ProcessController;
class DatabaseWorker;
class Timer;
struct AppLimitRule;

// Applies the daily limits every 2 seconds to the application in front (for a browser, to the website of a
// fresh tab report when a rule covers it): warns once before the limit, reports the limit and use outside the
// allowed hours, and closes the application or asks the extension to close the tab. Rules and the day's recorded
// use are read by database jobs; the checks never wait for them and use the values loaded last meanwhile.
class PollingAppLimitEnforcer final : public AppLimitEnforcer {
    Q_OBJECT
public:
    // wsServer may be null (no link to the browser extension).
    PollingAppLimitEnforcer(DatabaseWorker& store, ForegroundSource& foreground, ProcessController& processes,
                            const Clock& clock, LocalWsServer* wsServer, QObject* parent = nullptr);
    ~PollingAppLimitEnforcer() override;

    void start() override; // starts checking and loads the rules and totals
    void stop() override;
    void refreshRules() override;

    bool isLoading() const { return m_loadsRunning > 0; }

    void tick();

private:
    struct Foreground {
        QString key;  // the rule key: the application's, or the matched site's
        QString name; // the application's executable name, what closing targets
        bool web = false;
    };

    // Full: the rules and every total of the current day replace what was loaded. Otherwise the rules are
    // replaced and totals are added for rule keys that have none yet.
    void reload(bool full);
    QCoro::Task<> runReload(bool full, QDate day, QSet<QString> knownKeys, quint64 generation);
    std::optional<Foreground> foreground(qint64 nowMs) const;
    void checkAndEnforce(const QString& key, qint64 nowMs, const QString& target, bool web);
    void handleWarning(const AppLimitRule& rule, qint64 used);
    void handleDailyLimitReached(const AppLimitRule& rule, qint64 used, qint64 nowMs, const QString& target,
                                 bool web);
    void handleTimeWindow(const AppLimitRule& rule, qint64 nowMs, const QString& target, bool web);
    void enforceClose(const QString& key, qint64 nowMs, const QString& target, bool web);
    void emitNotice(const AppLimitRule& rule, qint64 usedSeconds, const QString& type);

    DatabaseWorker& m_store;
    ForegroundSource& m_foreground;
    ProcessController& m_processes;
    const Clock& m_clock;
    LocalWsServer* m_wsServer;
    std::unique_ptr<Timer> m_timer;

    QDate m_currentDay;
    LimitRuleSet m_rules;
    LimitUsageLedger m_ledger;
    EnforcementGates m_gates;
    QSet<QString> m_warnedKeys;
    std::optional<qint64> m_lastRuleLoadMs;
    std::optional<qint64> m_lastTickMs;
    quint64 m_loadGeneration = 0; // only the latest full load, and partial loads after it, apply
    int m_loadsRunning = 0;
};

} // namespace orvane
