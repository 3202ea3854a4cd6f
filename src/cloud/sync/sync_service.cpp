#include "cloud/sync/sync_service.h"

#include "cloud/backend/backend_client.h"
#include "cloud/backend/backend_error.h"
#include "cloud/error_reporting/error_reporter.h"
#include "cloud/sync/backend_probe.h"
#include "cloud/sync/realtime_sync_service.h"
#include "cloud/sync/sync_log.h"
#include "core/app_log_service.h"
#include "core/clock.h"
#include "core/clock_delay.h"
#include "core/data_generation.h"
#include "core/error_text.h"
#include "core/retry_backoff.h"
#include "core/spawn.h"
#include "core/change_bus.h"
#include "core/wake_up.h"
#include "cloud/sync/synced_table_catalogue.h"
#include "store/commands/settings_commands.h"
#include "store/database_worker.h"
#include "store/sqlite_service.h"
#include "store/store_fault.h"

#include <QCoroSignal>
#include <QPointer>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

// No answer, a time-out or a gateway or server failure: worth trying again soon.
bool isUnreachable(int status)
{
    return status == 0 || status >= 500;
}

int backendStatus(const std::exception& e)
{
    const auto* backendError = dynamic_cast<const BackendError*>(&e);
    return backendError ? backendError->status() : 0;
}

std::optional<std::chrono::milliseconds> askedRetryAfter(const std::exception& e)
{
    const auto* backendError = dynamic_cast<const BackendError*>(&e);
    return backendError ? backendError->retryAfter() : std::nullopt;
}

// The longer of two asked-for waits.
std::optional<std::chrono::milliseconds> longerWait(std::optional<std::chrono::milliseconds> a,
                                                    std::optional<std::chrono::milliseconds> b)
{
    if (!a || !b)
        return a ? a : b;
    return std::max(*a, *b);
}

// Awaits one realtime step and logs how it ended; a failure is logged, not thrown.
template<typename Step>
QCoro::Task<> runLoggedStep(Step step, QString failedMessage, QString doneMessage)
{
    std::optional<QString> failure;
    try {
        co_await step();
    } catch (const std::exception& e) {
        failure = errorText(e);
    }
    if (failure)
        logSync(failedMessage, std::nullopt, failure);
    else
        logSync(doneMessage);
}

// The tables an instant sync of these sends: a new session may point at a task that has not gone up yet.
QSet<QString> withTablesTheyNeed(QSet<QString> tables)
{
    if (tables.contains(u"task_sessions"_s))
        tables.insert(u"tasks"_s);
    return tables;
}

} // namespace

const QSet<QString>& SyncService::instantSyncTables()
{
    static const QSet<QString> tables{u"tasks"_s,       u"task_sessions"_s,   u"slug_aliases"_s, u"app_limits"_s,
                                      u"usage_types"_s, u"app_usage_types"_s, u"app_settings"_s};
    return tables;
}

SyncService::SyncService(DatabaseWorker& store, BackendClient& backend, const Clock& clock, SyncTuning tuning,
                         QObject* parent)
    : SyncStatus(parent), m_store(store), m_backend(backend), m_clock(clock)
{
    const QString userId = backend.currentUserId();
    m_engine = std::make_unique<SimpleSyncService>(store, backend, clock, userId.isEmpty() ? u"unknown"_s : userId,
                                                   tuning);
    m_engine->setOnTableWentThrough([this](const QString& table) { tableWentThrough(table); });
    m_realtime = std::make_unique<RealtimeSyncService>(*m_engine, backend, clock);
    m_realtime->setOnReconnected([this] { spawn(compensationSync(), u"realtime_compensation"_s); });
    m_realtime->setOnConnectionLost([this] { noticeConnectionLost(); });
    m_realtime->setOnStoreFailure([this] { noticeStoreFailure(); });
    m_probe = std::make_unique<BackendProbe>(
        backend, clock, [this] { return isCloudSyncEnabled(); },
        [this](quint64 answeredRequest) { backendAnswersAgain(answeredRequest); });
    m_engine->setBackendSilent([this] { return knowsBackendSilent(); });
    connect(&backend, &BackendClient::requestTimedOut, this, [this] { noticeRequestTimedOut(); });
    // The wait a refusal asked for holds for its own retries: any other answer ends it, a later refusal names its own.
    connect(&backend, &BackendClient::answeredWithoutAskingToWait, this, [this] { m_askedWaitEndsMs = 0; });
    backend.auth().listen(this, [this](const AuthEvent& event) {
        if (event.kind == AuthEvent::Kind::TokenRefreshed)
            spawn(restartRealtimeAfterRefresh(), u"realtime_token_restart"_s);
    });
    connect(&store, &DatabaseWorker::dataGenerationEnded, this, &SyncService::forgetFailures);
}

void SyncService::forgetFailures()
{
    ++m_failuresForgotten;
    m_failedTables.clear();
    setLastError(std::nullopt);
    setHeldBack(0);
    editsWentUp();
}

SyncService::~SyncService()
{
    wakeFullSyncWaiters(true);
}

QCoro::Task<> SyncService::compensationSync()
{
    logSync(u"Realtime 重连后开始补偿同步"_s);
    co_await syncBidirectionalIncremental();
    logSync(u"Realtime 重连补偿同步完成"_s);
}

QCoro::Task<> SyncService::restartRealtimeAfterRefresh()
{
    QPointer<SyncService> self(this);
    logSync(u"Auth: Token 已刷新，重启 Realtime 连接"_s);
    co_await clockDelay(m_clock, kTokenRestartPause, this);
    if (!self || !m_realtime->isListening())
        co_return;
    co_await runLoggedStep([this] { return m_realtime->restartListening(); }, u"Realtime 重启失败"_s,
                           u"Realtime 重启成功"_s);
}

QCoro::Task<bool> SyncService::isCloudSyncEnabled()
{
    return isCloudSyncEnabled(m_engine->bind(u"sync switch"_s));
}

QCoro::Task<bool> SyncService::isCloudSyncEnabled(BoundStore store)
{
    if (m_backend.currentUserId().isEmpty())
        co_return false;
    auto read = [](SqliteService& s) { return s.settings().getBool(kCloudSyncSetting, false); };
    std::optional<bool> enabled;
    try {
        enabled = co_await store.run(std::move(read));
    } catch (const PastGenerationError&) {
        // Asked for work of local data cleared since: for that work sync is off.
    }
    co_return enabled.value_or(false);
}

void SyncService::setProgress(std::optional<double> progress)
{
    if (progress == m_progress)
        return;
    m_progress = progress;
    emit syncProgressChanged();
}

void SyncService::setLastError(std::optional<QString> error)
{
    setError(m_lastError, std::move(error));
}

void SyncService::setEditError(std::optional<QString> error)
{
    setError(m_editError, std::move(error));
}

QString SyncService::failedTablesText() const
{
    QSet<QString> tables; // a table may fail in more than one step
    QStringList entries;
    for (const auto& [table, entry] : m_failedTables) {
        tables.insert(table);
        entries.append(entry);
    }
    const QString count = tables.size() == 1 ? u"1 table failed ("_s
                                             : QString::number(tables.size()) + u" tables failed ("_s;
    return count + entries.join(u"; "_s) + u')';
}

void SyncService::tableWentThrough(const QString& table)
{
    // The last full sync's failure of this table is over: it stays shown only for the tables still failing.
    if (m_failedTables.removeIf([&table](const auto& failed) { return failed.first == table; }) == 0)
        return;
    if (m_failedTables.isEmpty())
        setLastError(std::nullopt);
    else
        setLastError(u"同步失败："_s + failedTablesText());
}

void SyncService::setError(std::optional<QString>& slot, std::optional<QString> error)
{
    const std::optional<QString> shown = lastSyncError();
    slot = std::move(error);
    if (lastSyncError() != shown)
        emit lastSyncErrorChanged();
}

void SyncService::report(const std::exception& error, const QString& context)
{
    if (m_errorReporter)
        spawn(m_errorReporter->captureException(ReportedError::from(error), context), u"error_report"_s);
}

// ---- exchanges: one at a time, requests kept ----

void SyncService::setHeldForAccountSwitch(bool held)
{
    m_engine->setHeld(held);
    if (held) {
        logSync(u"同步暂停：等待确认本地数据所属账号"_s);
        return;
    }
    if (m_backend.currentUserId().isEmpty()) {
        m_fullQueued = false;
        m_instantQueued = false;
        m_pendingTables.clear();
        m_editRetries.clear();
        wakeFullSyncWaiters(true);
        return;
    }
    runQueued();
}

QCoro::Task<FullSyncResult> SyncService::syncBidirectionalIncremental()
{
    if (m_maintenancePaused)
        co_return FullSyncResult{};
    if (m_engine->isHeld()) {
        m_fullQueued = true; // runs once the account switch is answered
        co_return FullSyncResult{};
    }
    if (m_syncInProgress)
        co_return co_await awaitQueuedFullSync();
    co_return co_await runExchange(Exchange::Full);
}

QCoro::Task<FullSyncResult> SyncService::awaitQueuedFullSync()
{
    // The run after the current one: a running full sync may have read what it uploads before the caller's changes.
    const quint64 target = m_fullSyncsDone + (m_fullRunning ? 2 : 1);
    m_fullQueued = true;
    logSync(u"同步正在进行中：完成后再同步"_s);
    auto wake = std::make_shared<WakeUp>();
    auto result = std::make_shared<FullSyncResult>();
    m_fullSyncWaiters.push_back(FullSyncWaiter{target, wake, result});
    co_await qCoro(wake.get(), &WakeUp::fired);
    co_return *result;
}

void SyncService::wakeFullSyncWaiters(bool all)
{
    std::erase_if(m_fullSyncWaiters, [this, all](const FullSyncWaiter& waiter) {
        if (waiter.run > m_fullSyncsDone) {
            if (!all)
                return false;
        } else {
            *waiter.result = m_lastFullResult;
        }
        waiter.wake->fireLater();
        return true;
    });
}

QCoro::Task<FullSyncResult> SyncService::runExchange(Exchange kind)
{
    QPointer<SyncService> self(this);
    FullSyncResult result;
    m_syncInProgress = true;
    const BoundStore round = m_engine->bind(kind == Exchange::Full ? u"sync round"_s : u"instant sync"_s);
    if (kind == Exchange::Full) {
        m_fullQueued = false;
        m_fullRunning = true;
        m_instantQueued = false; // the full sync uploads every table
        const QSet<QString> taken = std::exchange(m_pendingTables, {});
        result = co_await runFullSync(round);
        if (!self)
            co_return result;
        if (result.kind == FullSyncResult::Kind::WentThrough)
            editsWentUp();
        else if (round.isCurrent()) // edits of local data cleared since went with it
            editsAfterFailedFullSync(taken, result.kind == FullSyncResult::Kind::Failed);
        m_fullRunning = false;
        ++m_fullSyncsDone;
        m_lastFullResult = result;
        wakeFullSyncWaiters(false);
    } else {
        m_instantQueued = false;
        co_await runInstantSync(round, takeEditsToSend());
        if (!self)
            co_return result;
    }
    m_syncInProgress = false;
    runQueued();
    co_return result;
}

void SyncService::runQueued()
{
    if (m_syncInProgress || m_engine->isHeld())
        return;
    if (m_fullQueued)
        spawn(runExchange(Exchange::Full), u"syncBidirectional"_s);
    else if (m_instantQueued && !m_pendingTables.isEmpty())
        spawn(runExchange(Exchange::Instant), u"instant_sync"_s);
}

QCoro::Task<FullSyncResult> SyncService::runFullSync(BoundStore round)
{
    if (m_maintenancePaused)
        co_return FullSyncResult{};
    QPointer<SyncService> self(this);
    const bool enabled = co_await isCloudSyncEnabled(round);
    if (!self || !enabled)
        co_return FullSyncResult{};
    setProgress(0.0);
    const std::optional<QString> errorBefore = m_lastError;
    const auto failedBefore = std::exchange(m_failedTables, {});
    const quint64 forgottenBefore = m_failuresForgotten;
    m_engine->takeFailures(); // what a transfer or instant sync left is not this run's
    int batchStatus = 0;
    std::optional<std::chrono::milliseconds> retryAfter; // the longest wait the backend asked for
    const auto reloadAssignments = [](SqliteService& store) { store.reloadAssignmentCache(); };
    std::optional<QString> failure;
    bool refused = false;
    bool rejected = false;
    bool unreachable = false;
    bool storeFailed = false; // the local store failed at the moment (a lock, a full disk)
    try {
        double base = 0;
        if (co_await m_engine->isFirstSync(round)) {
            if (!self)
                co_return FullSyncResult{};
            logSync(u"检测到首次同步，优先加载今天数据"_s);
            co_await m_engine->downloadTodayPriority(round);
            if (!self)
                co_return FullSyncResult{};
            co_await round.run(reloadAssignments, ChangeOrigin::Remote);
            if (!self)
                co_return FullSyncResult{};
            base = 0.1;
            setProgress(base);
        }
        const QString user = m_backend.currentUserId();
        if (m_checkBackendData || user != m_backendCheckedFor) {
            // At start, for each account that signs in, and after an outage: a backend that lost its data gets
            // every live row back.
            co_await m_engine->restoreIfBackendEmpty(round);
            if (!self)
                co_return FullSyncResult{};
            m_checkBackendData = false;
            m_backendCheckedFor = user;
        }
        logSync(u"开始双向同步"_s, 12);
        const auto progress = [self, base](int done, int total) {
            if (!self)
                return;
            self->setProgress(total < 1 ? base : base + (double(done) / total) * (1 - base));
        };
        std::optional<QString> batchFailure;
        try {
            co_await m_engine->syncBidirectionalBatch(round, progress);
        } catch (const PastGenerationError&) {
            throw;
        } catch (const BackendSilentError&) {
            throw; // the per-table path would not be sent either
        } catch (const std::exception& e) {
            batchFailure = errorText(e);
            batchStatus = backendStatus(e);
            retryAfter = askedRetryAfter(e);
        }
        if (!self)
            co_return FullSyncResult{};
        if (batchFailure) {
            logSync(u"批量同步失败，降级到逐表同步"_s, std::nullopt, batchFailure);
            m_engine->takeFailures(); // the per-table path does every table again
            co_await m_engine->syncBidirectional(round, progress);
            if (!self)
                co_return FullSyncResult{};
        }
        co_await round.run(reloadAssignments, ChangeOrigin::Remote);
        // Failed tables and rows held back after repeated failures are no silent success.
        const qint64 heldBack = co_await m_engine->heldBackCount(round);
        if (!self)
            co_return FullSyncResult{};
        const QList<SimpleSyncService::TableFailure> failures = m_engine->takeFailures();
        rejected = batchStatus == 401;
        for (const SimpleSyncService::TableFailure& tableFailure : failures) {
            const QPair<QString, QString> failed{tableFailure.table, tableFailure.table + u": "_s + tableFailure.error};
            if (!m_failedTables.contains(failed))
                m_failedTables.append(failed);
            rejected = rejected || tableFailure.status == 401;
            unreachable = unreachable || isUnreachable(tableFailure.status);
            storeFailed = storeFailed || tableFailure.storeFailure;
            retryAfter = longerWait(retryAfter, tableFailure.retryAfter);
        }
        setHeldBack(heldBack);
        if (!m_failedTables.isEmpty()) {
            logSync(u"双向同步失败"_s, std::nullopt, failedTablesText());
            setLastError(u"同步失败："_s + failedTablesText());
        } else {
            setLastError(std::nullopt);
            logSync(u"双向同步完成"_s, 12);
        }
    } catch (const PastGenerationError&) {
        refused = true; // logged where it was refused
    } catch (const std::exception& e) {
        failure = errorText(e);
        rejected = backendStatus(e) == 401;
        unreachable = dynamic_cast<const BackendError*>(&e) && isUnreachable(backendStatus(e));
        storeFailed = isStoreFailure(e);
        retryAfter = longerWait(retryAfter, askedRetryAfter(e));
        if (self) {
            logSync(u"双向同步失败"_s, std::nullopt, failure);
            setLastError(u"同步失败："_s + *failure);
            if (!dynamic_cast<const BackendSilentError*>(&e)) // nothing was sent: no fault to report
                report(e, u"syncBidirectional"_s);
        }
    }
    if (!self)
        co_return FullSyncResult{};
    setProgress(std::nullopt);
    if (refused || m_engine->isHeld()) {
        // Refused as work of local data cleared since, or stopped by an account switch that waits for its
        // answer: no failure of the backend's. A held one runs again once the hold ends.
        if (m_failuresForgotten == forgottenBefore) { // else they went with the data meanwhile
            m_failedTables = failedBefore;
            setLastError(errorBefore);
        }
        if (m_engine->isHeld())
            m_fullQueued = true;
        co_return FullSyncResult{};
    }
    if (unreachable) {
        keepAskedWait(retryAfter);
        scheduleRetry();
        foundUnreachable();
    } else {
        m_probe->stop();
        const bool outageEnded = std::exchange(m_outage, false);
        if (!storeFailed) {
            m_retryAttempts = 0;
            if (m_retryTimer)
                m_retryTimer->stop();
        }
        // Answered, but asked to be asked again later (too many requests), or what came could not be stored for the
        // moment: tried again, each time later while the store keeps failing.
        if (retryAfter || storeFailed) {
            keepAskedWait(retryAfter);
            scheduleRetry();
        } else if (outageEnded)
            catchUpAgainSoon(); // the backend answers again
    }
    FullSyncResult result{FullSyncResult::Kind::WentThrough, {}};
    if (const std::optional<QString> failed = m_lastError ? m_lastError : m_heldBackError)
        result = {FullSyncResult::Kind::Failed, *failed};
    if (rejected)
        co_await handleRejectedSession();
    else
        m_sessionRefreshTried = false;
    co_return result;
}

void SyncService::keepAskedWait(std::optional<std::chrono::milliseconds> wait)
{
    if (wait)
        m_askedWaitEndsMs = m_clock.nowMs() + qint64(wait->count());
}

std::chrono::seconds SyncService::nextRetryDelay(int attempt) const
{
    const qint64 askedMs = m_askedWaitEndsMs - m_clock.nowMs();
    return retryDelay(attempt, m_intervalSeconds,
                      askedMs > 0 ? std::optional(std::chrono::milliseconds(askedMs)) : std::nullopt);
}

void SyncService::scheduleRetry()
{
    if (!m_retryTimer) {
        m_retryTimer = m_clock.createTimer();
        m_retryTimer->setSingleShot(true);
        m_retryTimer->setCallback([this] { spawn(syncBidirectionalIncremental(), u"syncRetry"_s); });
    }
    const std::chrono::seconds delay = nextRetryDelay(m_retryAttempts++);
    logSync(u"同步未完成：%1s 后重试同步"_s.arg(delay.count()));
    m_retryTimer->start(delay);
}

void SyncService::foundUnreachable()
{
    m_checkBackendData = true;
    m_outage = true;
    m_probe->start();
}

void SyncService::noticeConnectionLost()
{
    m_outage = true;
    spawn(syncBidirectionalIncremental(), u"connectionLost"_s);
}

void SyncService::noticeStoreFailure()
{
    // The change is fetched again by the download of its table, whose checkpoint it has not passed: a full sync on
    // the back-off of failed ones, unless one is due already.
    if (!m_retryTimer || !m_retryTimer->isActive())
        scheduleRetry();
}

void SyncService::noticeRequestTimedOut()
{
    // The first request that runs out counts: a sync would otherwise wait out the time limits of its further
    // requests one after another before it found the backend unreachable.
    if (m_probe->isRunning())
        return;
    logSync(u"请求超时：检查后端是否应答"_s);
    m_probe->start();
}

void SyncService::backendAnswersAgain(quint64 answeredRequest)
{
    logSync(u"后端已恢复：开始补偿同步"_s);
    // A backend that hung leaves what was sent into the hang unanswered: the catch-up must not wait for those.
    // What was sent from the answered request on is answered like it.
    m_backend.abandonRequestsSentBefore(answeredRequest);
    if (m_retryTimer)
        m_retryTimer->stop();
    m_realtime->reconnectNow();
    emit backendReturned();
    spawn(syncBidirectionalIncremental(), u"backendAnswersAgain"_s);
}

bool SyncService::isAskingBackend() const
{
    return m_probe->isRunning();
}

bool SyncService::knowsBackendSilent() const
{
    return m_probe->knowsNoAnswer();
}

void SyncService::catchUpAgainSoon()
{
    if (!m_catchUpTimer) {
        m_catchUpTimer = m_clock.createTimer();
        m_catchUpTimer->setSingleShot(true);
        m_catchUpTimer->setCallback([this] { spawn(syncBidirectionalIncremental(), u"catchUpAgain"_s); });
    }
    // The other devices come back within seconds of this one, and a catch-up that looked just before their
    // uploads would leave what they sent for the periodic sync, minutes later.
    m_catchUpTimer->start(kCatchUpAgain);
}

std::chrono::seconds SyncService::retryDelay(int attempt, int intervalSeconds)
{
    // The end of an outage is noticed by the probe within seconds: the retries themselves can back off from the
    // start, up to the periodic interval (the periodic sync comes by then anyway).
    const std::chrono::seconds cap(std::max(1, intervalSeconds));
    return std::chrono::duration_cast<std::chrono::seconds>(retryBackoff(attempt, kFirstRetry, cap));
}

std::chrono::seconds SyncService::retryDelay(int attempt, int intervalSeconds,
                                             std::optional<std::chrono::milliseconds> askedFor)
{
    const std::chrono::seconds backoff = retryDelay(attempt, intervalSeconds);
    if (!askedFor)
        return backoff;
    const std::chrono::seconds asked = std::chrono::ceil<std::chrono::seconds>(*askedFor);
    return std::max(backoff, std::min(asked, std::chrono::seconds(std::max(1, intervalSeconds))));
}

QCoro::Task<> SyncService::handleRejectedSession()
{
    QPointer<SyncService> self(this);
    if (!m_sessionRefreshTried) {
        // Once per rejection: a refreshed token gets one more full sync (a refused refresh signs out by itself).
        m_sessionRefreshTried = true;
        logSync(u"同步被拒绝 (401)：刷新会话后重试"_s);
        co_await m_backend.auth().refreshSession();
        if (self && !m_backend.currentUserId().isEmpty())
            m_fullQueued = true;
        co_return;
    }
    // The backend still refuses the refreshed session: signed out as after a refused refresh, data kept.
    m_sessionRefreshTried = false;
    logSync(u"同步仍被拒绝 (401)：退出登录"_s);
    co_await m_backend.auth().signOut();
}

// ---- instant sync ----

void SyncService::setupInstantSync()
{
    if (m_instantHooked)
        return;
    m_instantHooked = true;
    m_instantTimer = m_clock.createTimer();
    m_instantTimer->setSingleShot(true);
    m_instantTimer->setCallback([this] { onInstantDebounceElapsed(); });
    m_editRetryTimer = m_clock.createTimer();
    m_editRetryTimer->setSingleShot(true);
    m_editRetryTimer->setCallback([this] { onEditRetryDue(); });
    // Only this device's own writes: what sync merged is published as remote and never goes back up.
    connect(&m_store.bus(), &ChangeBus::tableChanged, this, [this](const QString& table, ChangeOrigin origin) {
        if (origin == ChangeOrigin::Local && instantSyncTables().contains(table))
            noteLocalChange(table);
    });
}

void SyncService::noteLocalChange(const QString& table)
{
    m_pendingTables.insert(table);
    m_instantTimer->start(kInstantDebounce);
}

void SyncService::onInstantDebounceElapsed()
{
    if (m_pendingTables.isEmpty())
        return;
    if (m_syncInProgress || m_engine->isHeld()) {
        m_instantQueued = true; // taken up as soon as the running exchange ends or the hold is released
        logSync(u"即时同步排队：同步正在进行中"_s, m_pendingTables.size());
        return;
    }
    spawn(runExchange(Exchange::Instant), u"instant_sync"_s);
}

void SyncService::onEditRetryDue()
{
    m_pendingTables.unite(m_editRetries.dueBy(m_clock.nowMs()));
    onInstantDebounceElapsed();
}

QSet<QString> SyncService::takeEditsToSend()
{
    const qint64 now = m_clock.nowMs();
    const QSet<QString> waiting = m_editRetries.waitingAt(now);
    QSet<QString> ready = m_editRetries.dueBy(now);
    for (const QString& table : std::exchange(m_pendingTables, {})) {
        if (withTablesTheyNeed({table}).intersects(waiting))
            m_pendingTables.insert(table); // taken along when the table it waits for is tried again
        else
            ready.insert(table);
    }
    return ready;
}

SyncService::EditFailure SyncService::editFailure(const std::exception& error)
{
    EditFailure failure{errorText(error), backendStatus(error), askedRetryAfter(error)};
    const bool unreachable = dynamic_cast<const BackendError*>(&error) && isUnreachable(failure.status);
    failure.ownFault = !unreachable && failure.status != 401;
    return failure;
}

QCoro::Task<> SyncService::runInstantSync(BoundStore round, QSet<QString> tables)
{
    if (m_maintenancePaused || tables.isEmpty())
        co_return;
    QPointer<SyncService> self(this);
    const bool enabled = co_await isCloudSyncEnabled(round);
    if (!self)
        co_return;
    if (!enabled) {
        editsWentUp(); // nothing is sent while sync is off or nobody is signed in: nothing is failing
        co_return;
    }
    tables = withTablesTheyNeed(std::move(tables));
    QStringList ordered;
    for (const QString& table : synced::tableNames()) {
        if (tables.contains(table))
            ordered.append(table);
    }
    const QString names = ordered.join(u',');
    logSync(u"即时同步"_s, std::nullopt, std::nullopt, names);
    // Each table goes up, then comes down, on its own: a table the backend refuses holds back only itself and the
    // tables whose rows point at it. A failure of no table's own (no answer, a server failure, a refused session)
    // ends the exchange for every table not through yet.
    QHash<QString, EditFailure> failures;
    QSet<QString> held; // not sent: a table their rows point at failed
    std::optional<EditFailure> stopped;
    const auto needsFailedTable = [&failures](const QString& table) {
        const QSet<QString> needed = withTablesTheyNeed({table});
        return std::any_of(needed.begin(), needed.end(), [&failures](const QString& t) { return failures.contains(t); });
    };
    bool refused = false;
    try {
        for (int pass = 0; pass < 2; ++pass) {
            const bool upload = pass == 0;
            for (const QString& table : std::as_const(ordered)) {
                if (failures.contains(table) || held.contains(table))
                    continue;
                if (stopped) {
                    failures.insert(table, *stopped);
                    continue;
                }
                if (upload && needsFailedTable(table)) {
                    held.insert(table);
                    continue;
                }
                std::optional<EditFailure> failure;
                try {
                    if (upload)
                        co_await m_engine->uploadChanges(round, table);
                    else
                        co_await m_engine->downloadChanges(round, table);
                } catch (const PastGenerationError&) {
                    throw;
                } catch (const std::exception& e) {
                    failure = editFailure(e);
                }
                if (!self)
                    co_return;
                if (failure) {
                    failures.insert(table, *failure);
                    if (!failure->ownFault)
                        stopped = failure;
                }
            }
        }
    } catch (const PastGenerationError&) {
        refused = true; // the edits went with the local data cleared since
    }
    if (!self || refused)
        co_return;
    for (const QString& table : std::as_const(ordered)) {
        if (!failures.contains(table) && !held.contains(table))
            m_editRetries.wentUp(table);
    }
    m_pendingTables.unite(held);
    co_await refreshHeldBack(round);
    if (!self)
        co_return;
    if (failures.isEmpty()) {
        logSync(u"即时同步完成"_s, std::nullopt, std::nullopt, names);
        if (m_editRetries.isEmpty())
            editsWentUp();
        else
            showEditFailures();
        co_return;
    }
    std::optional<std::chrono::milliseconds> retryAfter;
    bool unreachable = false;
    for (auto it = failures.cbegin(); it != failures.cend(); ++it) {
        logSync(u"即时同步失败"_s, std::nullopt, it->error, it.key());
        retryAfter = longerWait(retryAfter, it->retryAfter);
        unreachable = unreachable || (!it->ownFault && it->status != 401);
    }
    keepAskedWait(retryAfter);
    if (unreachable)
        foundUnreachable(); // its return is noticed within seconds, however far apart the retries have grown
    co_await retryEdits(std::move(failures));
}

QCoro::Task<> SyncService::retryEdits(QHash<QString, EditFailure> failures)
{
    QPointer<SyncService> self(this);
    const QStringList tables(failures.keyBegin(), failures.keyEnd());
    bool sessionRefused = false;
    for (auto it = failures.cbegin(); it != failures.cend(); ++it) {
        m_editRetries.noteFailure(it.key(), it->error);
        sessionRefused = sessionRefused || it->status == 401;
    }
    showEditFailures();
    if (sessionRefused && !m_editRefreshTried) {
        m_editRefreshTried = true;
        logSync(u"即时同步被拒绝 (401)：刷新会话后重试"_s, std::nullopt, std::nullopt, tables.join(u','));
        co_await m_backend.auth().refreshSession(); // a refused refresh signs out by itself
        if (!self)
            co_return;
        if (!m_backend.currentUserId().isEmpty()) {
            for (const QString& table : tables) {
                m_editRetries.retryAt(table, m_clock.nowMs());
                m_pendingTables.insert(table);
            }
            m_instantQueued = true; // runs as soon as this exchange ends
            co_return;
        }
    }
    for (const QString& table : tables)
        retryEditsLater(table);
    scheduleEditRetry();
}

void SyncService::retryEditsLater(const QString& table)
{
    const std::chrono::seconds delay = nextRetryDelay(m_editRetries.failures(table) - 1);
    m_editRetries.retryAt(table, m_clock.nowMs() + std::chrono::milliseconds(delay).count());
    logSync(u"即时同步：%1s 后重试"_s.arg(delay.count()), m_editRetries.failures(table), std::nullopt, table);
}

void SyncService::scheduleEditRetry()
{
    const std::optional<qint64> next = m_editRetries.nextTryAt();
    if (!next) {
        m_editRetryTimer->stop();
        return;
    }
    m_editRetryTimer->start(std::chrono::milliseconds(std::max<qint64>(0, *next - m_clock.nowMs())));
}

void SyncService::editsAfterFailedFullSync(const QSet<QString>& taken, bool ran)
{
    QHash<QString, QString> failing; // the tables it failed on, with the failure of each
    for (const auto& [table, entry] : std::as_const(m_failedTables))
        failing.insert(table, entry.mid(table.size() + 2)); // without the "table: " in front
    // A run that did not get as far as the tables (not run, or failed as a whole) brought none of them up.
    const bool tablesRan = ran && (!failing.isEmpty() || !m_lastError);
    for (const QString& table : taken) {
        if (!tablesRan || failing.contains(table))
            m_pendingTables.insert(table);
    }
    const qint64 now = m_clock.nowMs();
    for (const QString& table : m_editRetries.tables()) {
        if (tablesRan && !failing.contains(table))
            m_editRetries.wentUp(table);
        else if (ran && m_editRetries.dueBy(now).contains(table)) { // the sync was its retry
            m_editRetries.noteFailure(table, failing.value(table));
            retryEditsLater(table);
        }
    }
    if (m_editRetries.isEmpty()) {
        editsWentUp();
        return;
    }
    showEditFailures();
    if (m_editRetryTimer)
        scheduleEditRetry();
}

void SyncService::showEditFailures()
{
    const std::optional<QString> failures = m_editRetries.repeatedFailures();
    setEditError(failures ? std::optional(u"同步失败："_s + *failures) : std::nullopt);
}

void SyncService::editsWentUp()
{
    m_editRetries.clear();
    if (m_editRetryTimer)
        m_editRetryTimer->stop();
    m_editRefreshTried = false;
    setEditError(std::nullopt);
}

void SyncService::setHeldBack(qint64 rows)
{
    std::optional<QString> shown;
    if (rows > 0)
        shown = u"同步失败："_s + QString::number(rows)
                + u" records failed to upload repeatedly and wait for their next change"_s;
    setError(m_heldBackError, std::move(shown));
}

QCoro::Task<> SyncService::refreshHeldBack(BoundStore round)
{
    QPointer<SyncService> self(this);
    std::optional<qint64> heldBack;
    std::optional<QString> failure;
    try {
        heldBack = co_await m_engine->heldBackCount(round);
    } catch (const PastGenerationError&) {
        co_return; // they went with the local data cleared since
    } catch (const std::exception& e) {
        failure = errorText(e);
    }
    if (!self)
        co_return;
    if (failure)
        logSync(u"读取失败记录数失败"_s, std::nullopt, failure); // the count shown stays until the next sync
    else
        setHeldBack(*heldBack);
}

// ---- periodic sync ----

void SyncService::startPeriodicSync(int intervalSeconds, Tick onTick)
{
    m_intervalSeconds = intervalSeconds;
    m_onTick = std::move(onTick);
    m_periodicStarted = true;
    scheduleNextSync();
    logSync(u"定时同步已启动，间隔 "_s + QString::number(intervalSeconds) + u's');
}

void SyncService::scheduleNextSync()
{
    if (!m_periodicTimer) {
        m_periodicTimer = m_clock.createTimer();
        m_periodicTimer->setSingleShot(true);
        m_periodicTimer->setCallback([this] { spawn(runPeriodic(), u"periodicSync"_s); });
    }
    m_periodicArmed = true;
    ++m_periodicGeneration;
    m_periodicTimer->start(std::chrono::seconds(m_intervalSeconds));
}

QCoro::Task<> SyncService::runPeriodic()
{
    QPointer<SyncService> self(this);
    const quint64 fired = m_periodicGeneration;
    if (!m_maintenancePaused && !m_backend.currentUserId().isEmpty()) {
        co_await syncBidirectionalIncremental();
        if (!self)
            co_return;
        if (m_onTick) {
            std::optional<QString> failure;
            try {
                co_await m_onTick();
            } catch (const PastGenerationError&) {
                // work of local data cleared since: logged where it was refused
            } catch (const std::exception& e) {
                failure = errorText(e);
                report(e, u"periodicSync.onTick"_s);
            }
            if (!self)
                co_return;
            if (failure)
                AppLogService::add(u"AI Categorizer failed"_s, u"ai"_s, {{u"error"_s, *failure}});
        }
    }
    // Re-armed unless stopped (or re-armed by an interval change) while the run was under way.
    if (m_periodicArmed && m_periodicGeneration == fired)
        scheduleNextSync();
}

void SyncService::stopPeriodicSync()
{
    if (m_periodicTimer)
        m_periodicTimer->stop();
    m_periodicArmed = false;
    ++m_periodicGeneration;
    logSync(u"定时同步已停止"_s);
}

void SyncService::updateSyncInterval(int seconds)
{
    commands::SaveSettings interval{.numbers = {{kIntervalSetting, seconds}}};
    spawn(m_engine->bind(u"sync interval"_s).run(std::move(interval)), u"sync_interval"_s);
    if (!m_remoteOverride || *m_remoteOverride < 1) {
        m_intervalSeconds = seconds;
        if (m_periodicArmed) {
            scheduleNextSync();
            logSync(u"同步间隔已更新为 "_s + QString::number(seconds) + u's');
        }
        return;
    }
    logSync(u"本地同步间隔已保存为 "_s + QString::number(seconds) + u"s（远程覆盖 "_s
            + QString::number(*m_remoteOverride) + u"s 生效中）"_s);
}

void SyncService::overrideSyncInterval(int seconds)
{
    if (seconds <= 0) {
        m_remoteOverride.reset();
        return;
    }
    m_remoteOverride = seconds;
    if (seconds != m_intervalSeconds) {
        m_intervalSeconds = seconds;
        if (m_periodicArmed) {
            scheduleNextSync();
            logSync(u"同步间隔被远程配置覆盖为 "_s + QString::number(seconds) + u's');
        }
    }
}

// ---- switching, resume, transfers ----

QCoro::Task<> SyncService::enableCloudSync()
{
    if (m_backend.currentUserId().isEmpty())
        co_return;
    QPointer<SyncService> self(this);
    commands::SaveSettings switchOn{.flags = {{kCloudSyncSetting, true}}};
    const BoundStore store = m_engine->bind(u"sync switch"_s);
    co_await store.run(std::move(switchOn));
    if (!self)
        co_return;
    // Switching off stopped the periodic timer (and with it the background tick): switching on brings it back.
    if (m_periodicStarted && !m_periodicArmed)
        scheduleNextSync();
    co_await syncBidirectionalIncremental();
    if (!self)
        co_return;
    co_await startRealtimeSync();
}

QCoro::Task<> SyncService::disableCloudSync()
{
    if (m_backend.currentUserId().isEmpty())
        co_return;
    QPointer<SyncService> self(this);
    commands::SaveSettings switchOff{.flags = {{kCloudSyncSetting, false}}};
    const BoundStore store = m_engine->bind(u"sync switch"_s);
    co_await store.run(std::move(switchOff));
    if (!self)
        co_return;
    co_await stopRealtimeSync();
    if (!self)
        co_return;
    stopPeriodicSync();
    if (m_retryTimer)
        m_retryTimer->stop();
    if (m_instantTimer)
        m_instantTimer->stop();
    if (m_catchUpTimer)
        m_catchUpTimer->stop();
    m_probe->stop();
    m_pendingTables.clear();
    editsWentUp();
    logSync(u"云同步已关闭，所有后台同步服务已停止"_s);
}

QCoro::Task<> SyncService::handleAppResumed()
{
    if (m_maintenancePaused || m_engine->isHeld())
        co_return;
    const qint64 now = m_clock.nowMs();
    if (m_lastResumeAt && now - *m_lastResumeAt < kResumeGuardMs) {
        logSync(u"App resumed: 10s 内重复调用，跳过"_s);
        co_return;
    }
    m_lastResumeAt = now;
    QPointer<SyncService> self(this);
    const bool enabled = co_await isCloudSyncEnabled();
    if (!self || !enabled)
        co_return;
    std::optional<QString> failure;
    try {
        if (!m_realtime->isListening() || m_realtime->reconnectAttempts() >= 10) {
            logSync(u"App resumed: Realtime 需要重启"_s);
            co_await m_realtime->restartListening();
            if (!self)
                co_return;
        }
        co_await syncBidirectionalIncremental();
        if (!self)
            co_return;
        logSync(u"App resumed: 恢复完成"_s);
    } catch (const std::exception& e) {
        failure = errorText(e);
    }
    if (failure && self)
        logSync(u"App resumed: 恢复失败"_s, std::nullopt, failure);
}

// Runs one transfer of the background tick as the running exchange (it passes its failure on), then starts
// whatever was asked for meanwhile.
template<typename Step>
QCoro::Task<> SyncService::runTransfer(Step step)
{
    if (m_maintenancePaused || m_syncInProgress || m_engine->isHeld())
        co_return;
    QPointer<SyncService> self(this);
    m_syncInProgress = true;
    const BoundStore transfer = m_engine->bind(u"sync transfer"_s);
    std::exception_ptr failure;
    try {
        if (co_await isCloudSyncEnabled(transfer))
            co_await step(transfer);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_syncInProgress = false;
    runQueued();
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> SyncService::downloadChanges(QString table)
{
    auto step = [this, table](BoundStore store) -> QCoro::Task<> { co_await m_engine->downloadChanges(store, table); };
    co_await runTransfer(std::move(step));
}

QCoro::Task<> SyncService::uploadChanges()
{
    auto step = [this](BoundStore store) -> QCoro::Task<> {
        co_await m_engine->uploadChanges(store, u"activity_blocks"_s);
    };
    co_await runTransfer(std::move(step));
}

QCoro::Task<> SyncService::startRealtimeSync()
{
    QPointer<SyncService> self(this);
    const bool enabled = co_await isCloudSyncEnabled();
    if (!self || !enabled || m_engine->isHeld())
        co_return;
    co_await runLoggedStep([this] { return m_realtime->startListening(); }, u"Realtime 同步启动失败"_s,
                           u"Realtime 同步已启动"_s);
}

QCoro::Task<> SyncService::stopRealtimeSync()
{
    co_await runLoggedStep([this] { return m_realtime->stopListening(); }, u"Realtime 同步停止失败"_s,
                           u"Realtime 同步已停止"_s);
}

QCoro::Task<TombstoneCleanup> SyncService::cleanupTombstones()
{
    return m_engine->cleanupTombstones();
}

QCoro::Task<std::optional<FullSyncResult>> SyncService::syncWithin(std::chrono::milliseconds limit)
{
    // Whichever comes first, the end of the sync or the time limit, wakes the wait.
    auto wake = std::make_shared<WakeUp>();
    auto result = std::make_shared<std::optional<FullSyncResult>>();
    spawn([](SyncService* self, std::shared_ptr<WakeUp> wakeUp,
             std::shared_ptr<std::optional<FullSyncResult>> ended) -> QCoro::Task<> {
        *ended = co_await self->syncBidirectionalIncremental();
        wakeUp->fireLater();
    }(this, wake, result), u"syncWithin"_s);
    std::unique_ptr<Timer> timeout = m_clock.createTimer();
    timeout->setSingleShot(true);
    timeout->setCallback([wake] { wake->fireLater(); });
    timeout->start(limit);
    if (!*result)
        co_await qCoro(wake.get(), &WakeUp::fired);
    co_return std::optional<FullSyncResult>(*result);
}

QCoro::Task<bool> SyncService::syncBeforeExit(std::chrono::milliseconds limit)
{
    QPointer<SyncService> self(this);
    const bool enabled = co_await isCloudSyncEnabled();
    if (!self || !enabled)
        co_return true;
    const bool finished = (co_await syncWithin(limit)).has_value();
    if (!finished)
        logSync(u"退出前同步超时"_s, std::nullopt, QString::number(limit.count()) + u" ms"_s);
    co_return finished;
}

} // namespace orvane
