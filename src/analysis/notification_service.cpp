#include "analysis/notification_service.h"

#include "core/clock.h"
#include "platform/system_notifier.h"
#include "store/sqlite_service.h"

#include <QDebug>

using namespace Qt::StringLiterals;

namespace orvane {

NotificationService::NotificationService(SqliteService& store, const Clock& clock, SystemNotifier* notifier)
    : m_store(store), m_clock(clock), m_notifier(notifier)
{
}

void NotificationService::init()
{
    if (m_initialized)
        return;
    try {
        if (!m_notifier)
            throw std::runtime_error("no desktop notification service");
        m_notifier->initialize([](const QString& payload) { qInfo().noquote() << "Notification tapped: " + payload; });
        m_initialized = true;
        qInfo() << "NotificationService initialized (linux)";
    } catch (const std::exception& e) {
        qInfo().noquote() << u"NotificationService init failed: "_s + QString::fromUtf8(e.what());
    }
}

NotificationPreference NotificationService::getPreferences()
{
    return m_store.getNotificationPreferences();
}

void NotificationService::showNotification(const QString& title, const QString& body, const QString& type)
{
    if (getPreferences().isInDndPeriod(m_clock.now())) {
        qInfo() << "NotificationService: DND active, skipping notification";
        return;
    }
    AppNotification notification;
    notification.type = type;
    notification.title = title;
    notification.body = body;
    notification.createdAt = m_clock.now();
    m_store.insertNotification(notification);
    if (!m_initialized)
        return;
    try {
        m_notifier->show(++m_counter, title, body);
    } catch (const std::exception& e) {
        throw DesktopNotificationError(e.what());
    }
}

} // namespace orvane
