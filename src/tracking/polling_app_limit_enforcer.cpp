#include "tracking/polling_app_limit_enforcer.h"

#include "core/app_log_service.h"
#include "core/clock.h"
#include "core/failure_log.h"
#include "core/spawn.h"
#include "store/database_worker.h"
#include "platform/foreground_source.h"
#include "platform/process_controller.h"
#include "tracking/app_keys.h"
#include "tracking/browser_detection.h"
#include "tracking/local_ws_server.h"

#include <QJsonObject>
#include <QPointer>
#include <QUrl>

#include <algorithm>

namespace orvane {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr auto kEnforcerTickInterval = 2s;
constexpr qint64 kRuleReloadSeconds = 15;
// A tick this much later than the previous one means the machine slept or the loop stalled.
constexpr qint64 kEnforcerMaxTickGapMs = 30'000;

QDate localDay(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms).date();
}

// Both ends are inclusive; a window whose end lies before its start runs across midnight.
bool isWithinWindow(const AppLimitRule& rule, qint64 nowMs)
{
    const QTime time = QDateTime::fromMSecsSinceEpoch(nowMs).time();
    const qint64 minute = time.hour() * 60 + time.minute();
    if (rule.startMinute <= rule.endMinute)
        return rule.startMinute <= minute && minute <= rule.endMinute;
    return minute >= rule.startMinute || minute <= rule.endMinute;
}

// What one load brings from the store.
struct Loaded {
    LimitRuleSet rules;
    LimitUsageLedger::Totals totals;
};

} // namespace

PollingAppLimitEnforcer::PollingAppLimitEnforcer(DatabaseWorker& store, ForegroundSource& foreground,
                                                 ProcessController& processes, const Clock& clock,
                                                 LocalWsServer* wsServer, QObject* parent)
    : AppLimitEnforcer(parent)
    , m_store(store)
    , m_foreground(foreground)
    , m_processes(processes)
    , m_clock(clock)
    , m_wsServer(wsServer)
    , m_timer(clock.createTimer())
    , m_currentDay(localDay(clock.nowMs()))
{
    m_timer->setCallback([this] {
        try {
            tick();
        } catch (const std::exception& e) {
            logWorkFailure(u"Limit check failed"_s, u"limit"_s, e);
        }
    });
}

PollingAppLimitEnforcer::~PollingAppLimitEnforcer() = default;

void PollingAppLimitEnforcer::start()
{
    m_lastRuleLoadMs = m_clock.nowMs();
    m_lastTickMs.reset();
    m_timer->stop();
    m_timer->start(kEnforcerTickInterval);
    reload(true);
}

void PollingAppLimitEnforcer::stop()
{
    m_timer->stop();
}

void PollingAppLimitEnforcer::refreshRules()
{
    m_ledger.book(m_clock.nowMs(), m_rules);
    m_ledger.clear();
    m_warnedKeys.clear();
    m_gates.clear();
    reload(true);
}

void PollingAppLimitEnforcer::reload(bool full)
{
    if (full)
        ++m_loadGeneration;
    else if (m_loadsRunning > 0)
        return; // what runs brings the rules as fresh
    spawn(runReload(full, m_currentDay, m_ledger.knownKeys(), m_loadGeneration), u"limit_rules_load"_s);
}

QCoro::Task<> PollingAppLimitEnforcer::runReload(bool full, QDate day, QSet<QString> knownKeys, quint64 generation)
{
    QPointer self(this);
    ++m_loadsRunning;
    auto job = [full, day, knownKeys](SqliteService& store) {
        Loaded loaded{LimitRuleSet::load(store), {}};
        loaded.totals = full ? LimitUsageLedger::dayTotals(store, day, loaded.rules)
                             : LimitUsageLedger::missingTotals(store, day, loaded.rules, knownKeys);
        return loaded;
    };
    std::optional<Loaded> loaded;
    try {
        loaded = co_await m_store.run(std::move(job));
    } catch (const std::exception& e) {
        logWorkFailure(u"Limit rules could not be loaded"_s, u"limit"_s, e);
    }
    if (!self)
        co_return;
    --m_loadsRunning;
    // A load for another day, or one overtaken by a full load asked for later, is stale.
    if (!loaded || generation != m_loadGeneration || day != m_currentDay)
        co_return;
    m_rules = std::move(loaded->rules);
    if (full)
        m_ledger.setTotals(std::move(loaded->totals));
    else
        m_ledger.mergeNewKeys(loaded->totals, m_clock.nowMs());
}

void PollingAppLimitEnforcer::tick()
{
    const qint64 nowMs = m_clock.nowMs();
    if (m_lastTickMs && (nowMs - *m_lastTickMs > kEnforcerMaxTickGapMs || nowMs < *m_lastTickMs)) {
        // Nothing was in front while the machine slept: book up to the previous tick and count on from now.
        m_ledger.book(*m_lastTickMs, m_rules);
        if (const std::optional<QString> active = m_ledger.activeKey())
            m_ledger.setActive(*active, nowMs);
    }
    m_lastTickMs = nowMs;

    if (localDay(nowMs) != m_currentDay) {
        m_currentDay = localDay(nowMs);
        m_ledger.clear();
        m_warnedKeys.clear();
        m_gates.clear();
        m_lastRuleLoadMs = nowMs;
        reload(true);
    }
    if (!m_lastRuleLoadMs || (nowMs - *m_lastRuleLoadMs) / 1000 >= kRuleReloadSeconds) {
        m_lastRuleLoadMs = nowMs;
        reload(false);
    }

    const std::optional<Foreground> front = foreground(nowMs);
    if (!front)
        return; // the key in front before keeps counting
    if (m_ledger.activeKey() != front->key) {
        m_ledger.book(nowMs, m_rules);
        m_ledger.setActive(front->key, nowMs);
    }
    checkAndEnforce(front->key, nowMs, front->name, front->web);
}

std::optional<PollingAppLimitEnforcer::Foreground> PollingAppLimitEnforcer::foreground(qint64 nowMs) const
{
    const std::optional<ForegroundInfo> sample = m_foreground.sample();
    if (!sample || !sample->executablePath)
        return std::nullopt;
    const QString name = executableBaseName(*sample->executablePath);
    const std::optional<QString> appKey = normalizeLimitKey(name);
    if (!appKey)
        return std::nullopt;

    Foreground front{*appKey, name, false};
    if (!m_wsServer || !isBrowserWindow(*sample))
        return front;
    // Only a fresh report describes the tab in front; an old one may name a site the user has left.
    const std::optional<LocalWsServer::TabReport> report = m_wsServer->lastTabReport();
    if (!report || !isFreshTabReport(report->reportedAtMs, nowMs))
        return front;
    QString host = QUrl(report->url).host();
    if (host.startsWith(u"www."))
        host.remove(0, 4);
    if (host.isEmpty())
        return front;
    if (const std::optional<QString> site = m_rules.matchDomain(host)) {
        front.key = *site;
        front.web = *site != *appKey;
    }
    return front;
}

void PollingAppLimitEnforcer::checkAndEnforce(const QString& key, qint64 nowMs, const QString& target, bool web)
{
    const AppLimitRule* found = m_rules.rule(key);
    if (!found || !found->isEnabled)
        return;
    const AppLimitRule rule = *found;
    if (!isWithinWindow(rule, nowMs)) {
        handleTimeWindow(rule, nowMs, target, web);
        return;
    }
    const qint64 used = m_ledger.usedSeconds(key, nowMs, m_rules);
    const qint64 limitSeconds = rule.dailyLimitMinutes * 60;
    if (limitSeconds <= 0 || used < limitSeconds)
        handleWarning(rule, used);
    else
        handleDailyLimitReached(rule, used, nowMs, target, web);
}

void PollingAppLimitEnforcer::handleWarning(const AppLimitRule& rule, qint64 used)
{
    const qint64 remaining = rule.dailyLimitMinutes * 60 - used;
    if (remaining <= 0 || remaining > rule.warningMinutes * 60 || m_warnedKeys.contains(rule.appKey))
        return;
    m_warnedKeys.insert(rule.appKey);
    AppLogService::logLimit(u"Warning triggered"_s,
                            {{u"usedSeconds"_s, used}, {u"remainingSeconds"_s, remaining}}, std::nullopt,
                            rule.summary());
    if (rule.isShowDialog)
        emitNotice(rule, used, u"warning"_s);
}

void PollingAppLimitEnforcer::handleDailyLimitReached(const AppLimitRule& rule, qint64 used, qint64 nowMs,
                                                      const QString& target, bool web)
{
    if (rule.isAutoClose && m_gates.shouldEnforce(rule.appKey, nowMs)) {
        AppLogService::logLimit(u"Daily limit reached, enforcing close"_s,
                                {{u"killTarget"_s, target}, {u"bundleId"_s, QJsonValue::Null}, {u"usedSeconds"_s, used}},
                                std::nullopt, rule.summary());
        enforceClose(rule.appKey, nowMs, target, web);
    }
    if (rule.isShowDialog && m_gates.shouldNotify(rule.appKey, nowMs))
        emitNotice(rule, used, u"limit"_s);
}

void PollingAppLimitEnforcer::handleTimeWindow(const AppLimitRule& rule, qint64 nowMs, const QString& target,
                                               bool web)
{
    const QString gateKey = rule.appKey + u"_window"_s;
    if (rule.isAutoClose && m_gates.shouldEnforce(gateKey, nowMs)) {
        AppLogService::logLimit(u"Time window limit reached, enforcing close"_s,
                                {{u"killTarget"_s, target}, {u"bundleId"_s, QJsonValue::Null}}, std::nullopt,
                                rule.summary());
        enforceClose(rule.appKey, nowMs, target, web);
    }
    if (rule.isShowDialog && m_gates.shouldNotify(gateKey, nowMs))
        emitNotice(rule, rule.dailyLimitMinutes * 60, u"time_window"_s);
}

void PollingAppLimitEnforcer::enforceClose(const QString& key, qint64 nowMs, const QString& target, bool web)
{
    const bool connected = m_wsServer && m_wsServer->hasClients();
    AppLogService::logLimit(u"Enforcing Close"_s,
                            {{u"killTarget"_s, target},
                             {u"bundleId"_s, QJsonValue::Null},
                             {u"isWebLimit"_s, web},
                             {u"wsConnected"_s, connected}},
                            key);
    if (!web) {
        const bool success = m_processes.closeApplication(target) > 0;
        AppLogService::logLimit(u"Kill Result"_s, {{u"success"_s, success}}, key);
        return;
    }
    if (m_wsServer) {
        m_wsServer->broadcastCommand({{u"type"_s, u"close_tab"_s}, {u"urlPattern"_s, key}});
        m_wsServer->clearLastUrl();
    }
    if (m_ledger.activeKey() == key) {
        m_ledger.book(nowMs, m_rules);
        m_ledger.clearActive();
    }
}

void PollingAppLimitEnforcer::emitNotice(const AppLimitRule& rule, qint64 usedSeconds, const QString& type)
{
    const int usedMinutes = int((std::max<qint64>(usedSeconds, 0) + 59) / 60);
    const int limit = int(rule.dailyLimitMinutes);
    const int remaining = std::max(0, std::min(limit, limit - usedMinutes));
    emit notice(AppLimitNotice{type, rule.appKey, usedMinutes, remaining});
}

} // namespace orvane
