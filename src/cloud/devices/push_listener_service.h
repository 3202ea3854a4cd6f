#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <functional>

namespace orvane {

class BackendClient;
class RealtimeChannel;
struct PostgresChange;

// Receives the backend's push messages for the signed-in user (inserts into "push_messages" over realtime).
// A message of type "security_action" only triggers a check of the pending actions, which reads them from the
// backend; it is never acted on by itself. A "new_device_login" message whose payload names this device is the
// echo of this device's own sign-in and is dropped: it warns the user's other devices. Every other message
// becomes an in-app notification.
class PushListenerService final {
public:
    using ShowNotification = std::function<void(const QString& body, const QString& title, const QString& type)>;

    PushListenerService(BackendClient& client, QString deviceId, ShowNotification showNotification);
    ~PushListenerService();

    // Set by start-up when a security check exists; called without waiting.
    std::function<void()> onSecurityAction;

    void start(const QString& userId);
    QCoro::Task<> stop();
    bool isStarted() const { return m_started; }

    void handleNewMessage(const PostgresChange& change);

private:
    BackendClient& m_client;
    QString m_deviceId;
    ShowNotification m_showNotification;
    QPointer<RealtimeChannel> m_channel;
    bool m_started = false;
};

} // namespace orvane
