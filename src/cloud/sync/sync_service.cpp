#include "cloud/sync/sync_service.h"

#include "cloud/backend/backend_client.h"
#include "cloud/error_reporting/error_reporter.h"
#include "cloud/sync/realtime_sync_service.h"
#include "core/app_log_service.h"
#include "core/clock.h"
#include "core/clock_delay.h"
#include "core/spawn.h"
#include "core/change_bus.h"
#include "core/wake_up.h"
#include "store/sqlite_service.h"

#include <QCoroSignal>
#include <QPointer>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

void logSync(const QString& message, std::optional<qint64> count = {}, const std::optional<QString>& error = {},
             const std::optional<QString>& table = {})
{
    AppLogService::logSync(message, count, error, table);
}

QString errorText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

// Awaits one engine step with the in-progress mark set, clears the mark if its owner is still there, and passes
// a failure on.
template<typename Step>
QCoro::Task<> runMarkedInProgress(QPointer<QObject> owner, bool& inProgress, Step step)
{
    inProgress = true;
    std::exception_ptr failure;
    try {
        co_await step();
    } catch (...) {
        failure = std::current_exception();
    }
    if (owner)
        inProgress = false;
    if (failure)
        std::rethrow_exception(failure);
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

} // namespace

SyncService::SyncService(SqliteService& store, BackendClient& backend, ChangeBus& bus, const Clock& clock,
                         SyncTuning tuning, QObject* parent)
    : SyncStatus(parent), m_store(store), m_backend(backend), m_bus(bus), m_clock(clock), m_tables(store)
{
    const QString userId = backend.currentUserId();
    m_engine = std::make_unique<SimpleSyncService>(m_tables, backend, clock,
                                                   userId.isEmpty() ? u"unknown"_s : userId, tuning);
    m_realtime = std::make_unique<RealtimeSyncService>(*m_engine, backend, bus, clock);
    m_realtime->setOnReconnected([this] { spawn(compensationSync(), u"realtime_compensation"_s); });
    backend.auth().listen(this, [this](const AuthEvent& event) {
        if (event.kind == AuthEvent::Kind::TokenRefreshed)
            spawn(restartRealtimeAfterRefresh(), u"realtime_token_restart"_s);
    });
}

SyncService::~SyncService() = default;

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
    co_await clockDelay(m_clock, kTokenRestartPause);
    if (!self || !m_realtime->isListening())
        co_return;
    co_await runLoggedStep([this] { return m_realtime->restartListening(); }, u"Realtime 重启失败"_s,
                           u"Realtime 重启成功"_s);
}

bool SyncService::isCloudSyncEnabled()
{
    if (m_backend.currentUserId().isEmpty())
        return false;
    return m_store.getBoolSetting(kCloudSyncSetting, false);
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
    if (error == m_lastError)
        return;
    m_lastError = std::move(error);
    emit lastSyncErrorChanged();
}

void SyncService::report(const std::exception& error, const QString& context)
{
    if (m_errorReporter)
        spawn(m_errorReporter->captureException(ReportedError::from(error), context), u"error_report"_s);
}

QCoro::Task<> SyncService::syncBidirectionalIncremental()
{
    if (m_maintenancePaused)
        co_return;
    if (m_syncInProgress) {
        logSync(u"跳过：同步正在进行中"_s);
        co_return;
    }
    if (!isCloudSyncEnabled())
        co_return;
    QPointer<SyncService> self(this);
    m_syncInProgress = true;
    setProgress(0.0);
    std::optional<QString> failure;
    try {
        double base = 0;
        if (m_engine->isFirstSync()) {
            logSync(u"检测到首次同步，优先加载今天数据"_s);
            co_await m_engine->downloadTodayPriority();
            if (!self)
                co_return;
            m_store.reloadAssignmentCache();
            m_bus.notifyAll();
            base = 0.1;
            setProgress(base);
        }
        logSync(u"开始双向同步"_s, 12);
        const auto progress = [self, base](int done, int total) {
            if (!self)
                return;
            self->setProgress(total < 1 ? base : base + (double(done) / total) * (1 - base));
        };
        std::optional<QString> batchFailure;
        try {
            co_await m_engine->syncBidirectionalBatch(progress);
        } catch (const std::exception& e) {
            batchFailure = errorText(e);
        }
        if (!self)
            co_return;
        if (batchFailure) {
            logSync(u"批量同步失败，降级到逐表同步"_s, std::nullopt, batchFailure);
            co_await m_engine->syncBidirectional(progress);
            if (!self)
                co_return;
        }
        m_store.reloadAssignmentCache();
        m_bus.notifyAll();
        // Rows held back after repeated failures are no silent success.
        const qint64 heldBack = m_engine->heldBackCount();
        if (heldBack > 0)
            setLastError(u"同步失败："_s + QString::number(heldBack)
                         + u" records failed to upload repeatedly and wait for their next change"_s);
        else
            setLastError(std::nullopt);
        logSync(u"双向同步完成"_s, 12);
    } catch (const std::exception& e) {
        failure = errorText(e);
        if (self) {
            logSync(u"双向同步失败"_s, std::nullopt, failure);
            setLastError(u"同步失败："_s + *failure);
            report(e, u"syncBidirectional"_s);
        }
    }
    if (!self)
        co_return;
    m_syncInProgress = false;
    setProgress(std::nullopt);
}

// ---- instant sync ----

void SyncService::setupInstantSync()
{
    static const QSet<QString> hooked{u"tasks"_s,       u"task_sessions"_s,   u"slug_aliases"_s, u"app_limits"_s,
                                      u"usage_types"_s, u"app_usage_types"_s, u"app_settings"_s};
    connect(&m_bus, &ChangeBus::tableChanged, this, [this](const QString& table, ChangeOrigin origin) {
        if (origin == ChangeOrigin::Local && hooked.contains(table))
            debounceInstantSync(table);
    });
}

void SyncService::debounceInstantSync(const QString& table)
{
    auto& timer = m_instantTimers[table];
    if (!timer) {
        timer = m_clock.createTimer();
        timer->setSingleShot(true);
        timer->setCallback([this, table] { spawn(instantSyncTable(table), u"instant_sync"_s); });
    }
    timer->start(kInstantDebounce);
}

QCoro::Task<> SyncService::instantSyncTable(QString table)
{
    if (m_maintenancePaused)
        co_return;
    if (m_syncInProgress) {
        logSync(u"即时同步跳过：同步正在进行中"_s, std::nullopt, std::nullopt, table);
        co_return;
    }
    if (!isCloudSyncEnabled())
        co_return;
    QPointer<SyncService> self(this);
    m_syncInProgress = true;
    logSync(u"即时同步"_s, std::nullopt, std::nullopt, table);
    std::optional<QString> failure;
    try {
        if (table == u"task_sessions"_s)
            co_await m_engine->uploadChanges(u"tasks"_s);
        co_await m_engine->uploadChanges(table);
        co_await m_engine->downloadChanges(table);
        logSync(u"即时同步完成"_s, std::nullopt, std::nullopt, table);
    } catch (const std::exception& e) {
        failure = errorText(e);
    }
    if (!self)
        co_return;
    if (failure)
        logSync(u"即时同步失败"_s, std::nullopt, failure, table);
    m_syncInProgress = false;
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
    m_store.setIntSetting(kIntervalSetting, seconds);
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
    m_store.setBoolSetting(kCloudSyncSetting, true);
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
    m_store.setBoolSetting(kCloudSyncSetting, false);
    co_await stopRealtimeSync();
    if (!self)
        co_return;
    stopPeriodicSync();
    for (const auto& timer : std::as_const(m_instantTimers))
        timer->stop();
    logSync(u"云同步已关闭，所有后台同步服务已停止"_s);
}

QCoro::Task<> SyncService::handleAppResumed()
{
    if (m_maintenancePaused)
        co_return;
    const qint64 now = m_clock.nowMs();
    if (m_lastResumeAt && now - *m_lastResumeAt < kResumeGuardMs) {
        logSync(u"App resumed: 10s 内重复调用，跳过"_s);
        co_return;
    }
    m_lastResumeAt = now;
    if (!isCloudSyncEnabled())
        co_return;
    QPointer<SyncService> self(this);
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

QCoro::Task<> SyncService::downloadChanges(QString table)
{
    if (m_maintenancePaused || m_syncInProgress || !isCloudSyncEnabled())
        co_return;
    co_await runMarkedInProgress(QPointer<QObject>(this), m_syncInProgress,
                                 [this, table] { return m_engine->downloadChanges(table); });
}

QCoro::Task<> SyncService::uploadChanges()
{
    if (m_maintenancePaused || m_syncInProgress || !isCloudSyncEnabled())
        co_return;
    co_await runMarkedInProgress(QPointer<QObject>(this), m_syncInProgress,
                                 [this] { return m_engine->uploadChanges(u"activity_blocks"_s); });
}

QCoro::Task<> SyncService::startRealtimeSync()
{
    if (!isCloudSyncEnabled())
        co_return;
    co_await runLoggedStep([this] { return m_realtime->startListening(); }, u"Realtime 同步启动失败"_s,
                           u"Realtime 同步已启动"_s);
}

QCoro::Task<> SyncService::stopRealtimeSync()
{
    co_await runLoggedStep([this] { return m_realtime->stopListening(); }, u"Realtime 同步停止失败"_s,
                           u"Realtime 同步已停止"_s);
}

QHash<QString, int> SyncService::cleanupTombstones()
{
    return m_engine->cleanupTombstones();
}

QCoro::Task<bool> SyncService::syncBeforeExit(std::chrono::milliseconds limit)
{
    if (!isCloudSyncEnabled())
        co_return true;
    // Whichever comes first, the end of the sync or the time limit, wakes the wait.
    auto wake = std::make_shared<WakeUp>();
    auto finished = std::make_shared<bool>(false);
    spawn([](SyncService* self, std::shared_ptr<WakeUp> wakeUp, std::shared_ptr<bool> done) -> QCoro::Task<> {
        co_await self->syncBidirectionalIncremental();
        *done = true;
        wakeUp->fireLater();
    }(this, wake, finished), u"preExitSync"_s);
    std::unique_ptr<Timer> timeout = m_clock.createTimer();
    timeout->setSingleShot(true);
    timeout->setCallback([wake] { wake->fireLater(); });
    timeout->start(limit);
    if (!*finished)
        co_await qCoro(wake.get(), &WakeUp::fired);
    if (!*finished)
        logSync(u"退出前同步超时"_s, std::nullopt, QString::number(limit.count()) + u" ms"_s);
    co_return *finished;
}

} // namespace orvane
