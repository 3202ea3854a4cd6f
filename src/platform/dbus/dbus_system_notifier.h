#pragma once

#include "platform/system_notifier.h"

#include <QDBusConnection>
#include <QObject>
#include <QSet>

namespace orvane {

// Desktop notifications through the freedesktop notification service (org.freedesktop.Notifications) on the
// session bus. Without a session bus or a notification service, initialize() throws.
class DbusSystemNotifier final : public QObject, public SystemNotifier {
    Q_OBJECT
public:
    explicit DbusSystemNotifier(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

    void initialize(TapHandler onTapped) override;
    void show(int number, const QString& title, const QString& body) override;

private slots:
    void onActionInvoked(uint id, const QString& actionKey);

private:
    QDBusConnection m_bus;
    TapHandler m_onTapped;
    bool m_bodyMarkup = false;
    QSet<uint> m_shown;
};

} // namespace orvane
