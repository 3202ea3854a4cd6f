#include "cloud/analytics/analytics_service.h"

#include "cloud/backend/backend_client.h"
#include "core/clock.h"
#include "core/platform_id.h"
#include "core/spawn.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QJsonArray>
#include <QPointer>

namespace orvane {

using namespace Qt::StringLiterals;

AnalyticsService::AnalyticsService(BackendClient& client, const Clock& clock, QString deviceId, QObject* parent)
    : QObject(parent), platform(kPlatformValue), m_client(client), m_clock(clock), m_deviceId(std::move(deviceId))
{
}

AnalyticsService::~AnalyticsService() = default;

void AnalyticsService::init()
{
    const QString version = QCoreApplication::applicationVersion();
    m_appVersion = version.isEmpty() ? u"unknown"_s : version;
    m_userId = m_client.currentUserId();
    m_client.auth().listen(this, [this](const AuthEvent& event) { setUser(event.userId()); });
    if (!m_timer) {
        m_timer = m_clock.createTimer();
        m_timer->setCallback([this] { spawn(flush(), u"analytics.flush"_s); });
        m_timer->start(std::chrono::milliseconds(kFlushPeriodMs));
    }
}

void AnalyticsService::setUser(const QString& userId)
{
    if (userId == m_userId)
        return;
    // Events belong to the user who made them: they are never sent under another session.
    // A sign-out keeps them for the same user's return; another user drops them.
    if (!userId.isEmpty())
        m_queue.removeIf([&](const Queued& queued) { return queued.row.value(u"user_id"_s).toString() != userId; });
    m_userId = userId;
}

void AnalyticsService::track(const QString& eventName, const std::optional<QJsonObject>& properties)
{
    if (m_userId.isEmpty() || m_held)
        return;
    const QJsonObject row{
        {u"user_id"_s, m_userId},
        {u"device_id"_s, m_deviceId},
        {u"event_name"_s, eventName},
        {u"properties"_s, properties ? QJsonValue(*properties) : QJsonValue(QJsonValue::Null)},
        {u"platform"_s, platform},
        {u"app_version"_s, m_appVersion},
        {u"timestamp"_s, QDateTime::fromMSecsSinceEpoch(m_clock.nowMs(), Qt::UTC).toString(Qt::ISODateWithMs)}};
    m_queue.append({row, 0});
    if (m_queue.size() > kMaxQueued)
        m_queue.remove(0, m_queue.size() - kMaxQueued);
}

void AnalyticsService::trackAppOpen()
{
    track(u"app_open"_s);
}

void AnalyticsService::trackPageView(const QString& page)
{
    track(u"page_view"_s, QJsonObject{{u"page"_s, page}});
}

void AnalyticsService::trackTaskCreated(const QString& taskId)
{
    track(u"task_created"_s, QJsonObject{{u"task_id"_s, taskId}});
}

void AnalyticsService::trackFeatureUsed()
{
    track(u"feature_used"_s, QJsonObject{{u"feature"_s, u"feedback_submit"_s}});
}

void AnalyticsService::trackSyncCompleted(int tableCount)
{
    track(u"sync_completed"_s, QJsonObject{{u"table_count"_s, tableCount}});
}

QCoro::Task<> AnalyticsService::flush()
{
    if (m_queue.isEmpty() || m_userId.isEmpty() || m_held)
        co_return;
    const QString userId = m_userId;
    QList<Queued> batch = m_queue.mid(0, kBatchSize);
    m_queue.remove(0, batch.size());

    const auto& session = m_client.auth().currentSession();
    const QString expiry = session ? ((session->expiresAtMs() <= m_clock.nowMs()) ? u"true"_s : u"false"_s)
                                   : u"no session"_s;
    qDebug().noquote() << u"Analytics flush: userId="_s + userId + u", sessionExpired="_s + expiry + u", batch="_s
            + QString::number(batch.size());
    qDebug().noquote() << u"Analytics flush: first event user_id="_s
            + batch.first().row.value(u"user_id"_s).toString();

    QJsonArray rows;
    for (const Queued& queued : batch)
        rows.append(queued.row);
    QPointer self(this);
    try {
        co_await m_client.rest().insert(u"analytics_events"_s, rows);
        qDebug().noquote() << u"Analytics flush: success"_s;
    } catch (const std::exception& e) {
        qDebug().noquote() << u"Analytics flush failed: "_s + QString::fromUtf8(e.what());
        if (!self || m_userId != userId)
            co_return; // the user changed meanwhile: these events are not theirs
        QList<Queued> retry;
        for (Queued queued : batch) {
            if (++queued.attempts < kMaxAttempts)
                retry.append(queued);
        }
        m_queue = retry + m_queue;
        if (m_queue.size() > kMaxQueued)
            m_queue.remove(0, m_queue.size() - kMaxQueued);
    }
}

} // namespace orvane
