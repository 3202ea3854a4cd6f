#pragma once

#include "tracking/app_limit_enforcer.h"
#include "tracking/enforcement_gates.h"
#include "tracking/limit_rule_set.h"
#include "tracking/limit_usage_ledger.h"

#include <QSet>
#include <QString>

#include <memory>
#include <optional>

namespace orvane {

class Clock;
class ForegroundSource;
class LocalWsServer;
class ProcessController;
class SqliteService;
class Timer;
struct AppLimitRule;

// Applies the daily limits every 2 seconds to the application in front (for a browser, to the website of a
// fresh tab report when a rule covers it): warns once before the limit, reports the limit and use outside the
// allowed hours, and closes the application or asks the extension to close the tab.
class PollingAppLimitEnforcer final : public AppLimitEnforcer {
    Q_OBJECT
public:
    // wsServer may be null (no link to the browser extension).
    PollingAppLimitEnforcer(SqliteService& store, ForegroundSource& foreground, ProcessController& processes,
                            const Clock& clock, LocalWsServer* wsServer, QObject* parent = nullptr);
    ~PollingAppLimitEnforcer() override;

    void start() override; // loads rules and totals; a store failure reaches the caller
    void stop() override;
    void refreshRules() override;

    void tick();

private:
    struct Foreground {
        QString key;  // the rule key: the application's, or the matched site's
        QString name; // the application's executable name, what closing targets
        bool web = false;
    };

    std::optional<Foreground> foreground(qint64 nowMs) const;
    void checkAndEnforce(const QString& key, qint64 nowMs, const QString& target, bool web);
    void handleWarning(const AppLimitRule& rule, qint64 used);
    void handleDailyLimitReached(const AppLimitRule& rule, qint64 used, qint64 nowMs, const QString& target,
                                 bool web);
    void handleTimeWindow(const AppLimitRule& rule, qint64 nowMs, const QString& target, bool web);
    void enforceClose(const QString& key, qint64 nowMs, const QString& target, bool web);
    void emitNotice(const AppLimitRule& rule, qint64 usedSeconds, const QString& type);

    SqliteService& m_store;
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
};

} // namespace orvane
