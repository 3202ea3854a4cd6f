#include "cloud/sync/realtime_sync_service.h"

#include "cloud/backend/backend_client.h"
#include "cloud/backend/postgres_change.h"
#include "cloud/backend/realtime_channel.h"
#include "cloud/sync/simple_sync_service.h"
#include "cloud/sync/sync_log.h"
#include "core/app_log_service.h"
#include "core/clock.h"
#include "core/clock_delay.h"
#include "core/data_generation.h"
#include "core/retry_backoff.h"
#include "core/spawn.h"
#include "store/store_fault.h"

#include <QDateTime>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

constexpr int kMaxAttempts = 10;
constexpr std::chrono::milliseconds kRestartPause{500};

QString eventName(PostgresChange::Type type)
{
    switch (type) {
    case PostgresChange::Type::Insert: return u"INSERT"_s;
    case PostgresChange::Type::Update: return u"UPDATE"_s;
    case PostgresChange::Type::Delete: return u"DELETE"_s;
    }
    return {};
}

// The backend's time at the change (its commit timestamp), when the change names one that reads as a time.
std::optional<qint64> commitTime(const PostgresChange& change)
{
    const QDateTime at = QDateTime::fromString(change.commitTimestamp, Qt::ISODateWithMs);
    return at.isValid() ? std::optional(at.toMSecsSinceEpoch()) : std::nullopt;
}

} // namespace

RealtimeSyncService::RealtimeSyncService(SimpleSyncService& engine, BackendClient& backend, const Clock& clock,
                                         QObject* parent)
    : QObject(parent), m_engine(engine), m_backend(backend), m_clock(clock),
      m_reconnectTimer(clock.createTimer())
{
    m_reconnectTimer->setSingleShot(true);
    m_reconnectTimer->setCallback([this] { spawn(reconnect(), u"realtime_reconnect"_s); });
    connect(&m_backend.accountHold(), &AccountHold::intakeChanged, this, &RealtimeSyncService::followIntake);
}

RealtimeSyncService::~RealtimeSyncService()
{
    for (const auto& channel : std::as_const(m_channels)) {
        if (channel)
            disconnect(channel, nullptr, this, nullptr);
    }
}

const QStringList& RealtimeSyncService::listenedTables()
{
    static const QStringList tables{u"tasks"_s, u"task_sessions"_s, u"goals"_s};
    return tables;
}

std::chrono::seconds RealtimeSyncService::reconnectDelay(int attempts)
{
    if (attempts >= kMaxAttempts)
        return std::chrono::seconds(300);
    return std::chrono::duration_cast<std::chrono::seconds>(
        retryBackoff(attempts, std::chrono::seconds(2), std::chrono::seconds(60)));
}

void RealtimeSyncService::reconnectNow()
{
    if (m_reconnectScheduled) {
        m_reconnectTimer->stop();
        spawn(reconnect(), u"realtime_reconnect"_s);
    } else if (m_listening) {
        m_backend.realtime().reconnectNow();
    }
}

QCoro::Task<> RealtimeSyncService::startListening(bool reconnecting)
{
    m_resumeForRows.reset();
    if (m_listening)
        co_return;
    const QString userId = m_backend.currentUserId();
    if (userId.isEmpty()) {
        logSync(u"Realtime: 用户未登录，无法开始监听"_s);
        co_return;
    }
    const BoundStore joined = m_engine.bind(u"realtime change"_s);
    if (!joined.takesRowsIn()) {
        m_resumeForRows = m_backend.accountHold().intakeStamp();
        co_return;
    }
    logSync(u"Realtime: 开始监听"_s, 3);
    for (const QString& table : listenedTables())
        subscribe(table, userId, joined);
    m_joined = joined;
    m_listening = true;
    m_reconnectTimer->stop();
    m_reconnectScheduled = false;
    if (!reconnecting) {
        m_reconnectAttempts = 0;
        m_compensationOwed = false;
    }
}

void RealtimeSyncService::subscribe(const QString& table, const QString& userId, const BoundStore& joined)
{
    logSync(u"Realtime: 开始订阅"_s, std::nullopt, std::nullopt, table);
    RealtimeChannel* channel = m_backend.realtime().channel(u"realtime:"_s + table);
    QPointer<RealtimeSyncService> self(this);
    channel->onPostgresChanges(RealtimeChannel::ChangeEvent::All, table, u"user_id=eq."_s + userId,
                               [self, table, joined](const PostgresChange& change) {
                                   if (self)
                                       self->onChange(table, change, joined);
                               });
    connect(channel, &RealtimeChannel::statusChanged, this,
            [this, table](RealtimeChannel::Status status, const QString& error) {
                switch (status) {
                case RealtimeChannel::Status::Subscribed:
                    logSync(u"Realtime: 订阅成功"_s, std::nullopt, std::nullopt, table);
                    onSubscribed();
                    return;
                case RealtimeChannel::Status::ChannelError:
                    logSync(u"Realtime: 频道错误"_s, std::nullopt,
                            error.isEmpty() ? std::nullopt : std::optional<QString>(error), table);
                    break;
                case RealtimeChannel::Status::Closed:
                    logSync(u"Realtime: 订阅关闭"_s, std::nullopt, std::nullopt, table);
                    break;
                case RealtimeChannel::Status::TimedOut:
                    logSync(u"Realtime: 订阅超时"_s, std::nullopt, std::nullopt, table);
                    break;
                }
                if (!std::exchange(m_compensationOwed, true) && m_onConnectionLost)
                    m_onConnectionLost();
                scheduleReconnect();
            });
    channel->subscribe();
    m_channels.append(channel);
}

void RealtimeSyncService::onSubscribed()
{
    // The client rejoins its channels by itself once the socket is back: a restart still waiting is needless.
    if (m_reconnectScheduled) {
        m_reconnectTimer->stop();
        m_reconnectScheduled = false;
    }
    // Changes made while the connection was lost were never received. A restart made while the backend was
    // still unreachable succeeded without a connection, so the reconnection counts once the channels are back,
    // not when the restart returns.
    if (!std::exchange(m_compensationOwed, false))
        return;
    logSync(u"Realtime: 重连成功"_s);
    if (m_onReconnected)
        m_onReconnected();
}

void RealtimeSyncService::scheduleReconnect()
{
    if (m_reconnectScheduled)
        return;
    m_reconnectScheduled = true;
    m_reconnectTimer->stop();
    const int attempts = m_reconnectAttempts;
    const std::chrono::seconds delay = reconnectDelay(attempts);
    if (attempts >= kMaxAttempts) {
        logSync(u"Realtime: 已达最大重连次数 (10)，300s 后以长间隔继续重试"_s);
        m_reconnectAttempts = 0;
    } else {
        m_reconnectAttempts = attempts + 1;
    }
    logSync(u"Realtime: "_s + QString::number(delay.count()) + u"s 后尝试第 "_s
            + QString::number(m_reconnectAttempts) + u" 次重连"_s);
    m_reconnectTimer->start(delay);
}

QCoro::Task<> RealtimeSyncService::reconnect()
{
    QPointer<RealtimeSyncService> self(this);
    m_reconnectScheduled = false;
    m_compensationOwed = true; // also for what the pause between stop and start missed
    std::optional<QString> failure;
    try {
        co_await restartListening(true);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!self)
        co_return;
    if (failure) {
        logSync(u"Realtime: 重连失败"_s, std::nullopt, failure);
        scheduleReconnect();
    }
}

QCoro::Task<> RealtimeSyncService::restartListening(bool reconnecting)
{
    QPointer<RealtimeSyncService> self(this);
    logSync(u"Realtime: 重启监听"_s);
    co_await stopListening();
    if (!self)
        co_return;
    co_await clockDelay(m_clock, kRestartPause, this);
    if (!self)
        co_return;
    co_await startListening(reconnecting);
}

void RealtimeSyncService::followIntake()
{
    if (m_listening && m_joined && !m_joined->takesRowsIn()) {
        // Nothing the channels bring may come in any more: they stop now, not once the sign-out has ended.
        m_resumeForRows = m_backend.accountHold().intakeStamp();
        spawn(stopChannels(), u"realtime_stop"_s);
    } else if (!m_listening && m_resumeForRows && m_resumeForRows->isOpen()) {
        spawn(startListening(), u"realtime_start"_s);
    }
}

QCoro::Task<> RealtimeSyncService::stopListening()
{
    m_resumeForRows.reset();
    co_await stopChannels();
}

QCoro::Task<> RealtimeSyncService::stopChannels()
{
    QPointer<RealtimeSyncService> self(this);
    m_reconnectTimer->stop();
    m_reconnectScheduled = false;
    if (!m_listening)
        co_return;
    logSync(u"Realtime: 停止监听"_s);
    const QList<QPointer<RealtimeChannel>> channels = std::exchange(m_channels, {});
    m_listening = false;
    m_joined.reset();
    for (const auto& channel : channels) {
        if (!channel)
            continue;
        // A channel being removed reports itself closed; that is no reason to reconnect.
        disconnect(channel, nullptr, this, nullptr);
        co_await m_backend.realtime().removeChannel(channel);
        if (!self)
            co_return;
    }
}

void RealtimeSyncService::onChange(const QString& table, const PostgresChange& change, const BoundStore& joined)
{
    // Changes of one table are applied one after the other, in the order they came: a change dropped here
    // would stay missing until the next full sync, minutes later (an upload of several rows reaches the other
    // devices as several changes at once).
    QueuedChange queued{change, joined};
    if (m_processing.contains(table)) {
        m_waiting[table].append(std::move(queued));
        logSync(u"Realtime: "_s + table + u" 正在处理中，排队"_s, m_waiting[table].size(), std::nullopt, table);
        return;
    }
    m_processing.insert(table);
    spawn(applyInOrder(table, std::move(queued)), u"realtime_change"_s);
}

QCoro::Task<> RealtimeSyncService::applyInOrder(QString table, QueuedChange next)
{
    QPointer<RealtimeSyncService> self(this);
    qsizetype dropped = 0; // changes of local data cleared since: the first refusal is logged, the rest counted
    for (;;) {
        bool refused = !next.store.takesRowsIn();
        try {
            if (!refused)
                co_await handleChange(table, next);
        } catch (const PastGenerationError&) {
            refused = true;
        }
        if (!self)
            co_return;
        dropped += refused ? 1 : 0;
        QList<QueuedChange>& waiting = m_waiting[table];
        if (waiting.isEmpty())
            break;
        next = waiting.takeFirst();
    }
    if (dropped > 0)
        logSync(u"Realtime: 本地数据已清除，丢弃变化"_s, dropped, std::nullopt, table);
    m_waiting.remove(table);
    m_processing.remove(table);
}

QCoro::Task<> RealtimeSyncService::handleChange(QString table, QueuedChange queued)
{
    const PostgresChange& change = queued.change;
    std::optional<QString> failure;
    bool storeFailed = false;
    try {
        logSync(u"Realtime: 收到变化"_s, std::nullopt, eventName(change.type), table);
        if (change.type == PostgresChange::Type::Delete) {
            QJsonObject row = change.oldRecord;
            row.insert(u"is_deleted"_s, true);
            QList<QJsonObject> rows;
            rows.append(row);
            co_await m_engine.applyServerChanges(queued.store, table, rows, true, commitTime(change));
            logSync(u"Realtime: 删除成功"_s, std::nullopt, std::nullopt, table);
        } else {
            QList<QJsonObject> rows;
            rows.append(change.record);
            co_await m_engine.applyServerChanges(queued.store, table, rows, false, commitTime(change));
            logSync(change.type == PostgresChange::Type::Insert ? u"Realtime: 插入成功"_s : u"Realtime: 更新成功"_s,
                    std::nullopt, std::nullopt, table);
        }
    } catch (const PastGenerationError&) {
        throw;
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
        storeFailed = isStoreFailure(e);
    }
    if (failure)
        logSync(u"Realtime: 处理变化失败"_s, std::nullopt, failure, table);
    if (storeFailed && m_onStoreFailure)
        m_onStoreFailure();
}

} // namespace orvane
