#include "cloud/devices/push_listener_service.h"

#include "cloud/backend/backend_client.h"
#include "cloud/backend/postgres_change.h"

#include <QDebug>
#include <QJsonDocument>

#include <stdexcept>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

// The member as text, the fallback when it is missing or null; any other type is a malformed message.
QString textMember(const QJsonObject& row, const QString& name, const QString& fallback)
{
    const QJsonValue value = row.value(name);
    if (value.isUndefined() || value.isNull())
        return fallback;
    if (!value.isString())
        throw std::runtime_error(name.toStdString() + " is not text");
    return value.toString();
}

// The device a "new_device_login" message is about: its payload's device_id, the payload being a JSON object or
// its text. Empty when the message names none.
QString loginDeviceOf(const QJsonObject& row)
{
    QJsonValue payload = row.value(u"payload"_s);
    if (payload.isString())
        payload = QJsonDocument::fromJson(payload.toString().toUtf8()).object();
    return payload.toObject().value(u"device_id"_s).toString();
}

} // namespace

PushListenerService::PushListenerService(BackendClient& client, QString deviceId, ShowNotification showNotification)
    : m_client(client), m_deviceId(std::move(deviceId)), m_showNotification(std::move(showNotification))
{
}

PushListenerService::~PushListenerService() = default;

void PushListenerService::start(const QString& userId)
{
    if (m_started)
        return;
    m_channel = m_client.realtime().channel(u"push_messages_"_s + userId);
    m_channel->onPostgresChanges(RealtimeChannel::ChangeEvent::Insert, u"push_messages"_s,
                                 u"user_id=eq."_s + userId,
                                 [this](const PostgresChange& change) { handleNewMessage(change); });
    m_channel->subscribe();
    m_started = true;
    qDebug().noquote() << u"PushListenerService: started listening for user "_s + userId;
}

QCoro::Task<> PushListenerService::stop()
{
    if (!m_started)
        co_return;
    m_started = false;
    if (RealtimeChannel* channel = m_channel) {
        m_channel.clear();
        co_await m_client.realtime().removeChannel(channel);
    }
    qDebug().noquote() << u"PushListenerService: stopped"_s;
}

void PushListenerService::handleNewMessage(const PostgresChange& change)
{
    try {
        const QString title = textMember(change.record, u"title"_s, {});
        const QString body = textMember(change.record, u"body"_s, {});
        const QString type = textMember(change.record, u"type"_s, u"system"_s);
        qDebug().noquote() << u"PushListenerService: received message: "_s + title + u" (type="_s + type + u")"_s;
        if (type == u"security_action"_s) {
            qDebug().noquote() << u"PushListenerService: security action received, triggering check"_s;
            if (onSecurityAction)
                onSecurityAction();
            return;
        }
        if (type == u"new_device_login"_s && !m_deviceId.isEmpty() && loginDeviceOf(change.record) == m_deviceId) {
            qDebug().noquote() << u"PushListenerService: this device's own login, not shown"_s;
            return;
        }
        if (m_showNotification)
            m_showNotification(body, title, type);
    } catch (const std::exception& e) {
        qDebug().noquote() << u"PushListenerService: failed to handle message: "_s + QString::fromUtf8(e.what());
    }
}

} // namespace orvane
