#include "store/repositories/notification_repository.h"

#include "store/store_daos.h"

namespace orvane {

AppNotification NotificationRepository::insertNotification(const AppNotification& notification)
{
    return daos().notifications.insertNotification(notification);
}

QList<AppNotification> NotificationRepository::getAllNotifications(const std::optional<QString>& type)
{
    return daos().notifications.getAllNotifications(type);
}

void NotificationRepository::markAsRead(const QString& id)
{
    daos().notifications.markAsRead(id);
}

void NotificationRepository::markAllAsRead()
{
    daos().notifications.markAllAsRead();
}

void NotificationRepository::deleteNotification(const QString& id)
{
    daos().notifications.deleteNotification(id);
}

qint64 NotificationRepository::getUnreadCount()
{
    return daos().notifications.getUnreadCount();
}

NotificationPreference NotificationRepository::getPreferences()
{
    return daos().notifications.getPreferences();
}

void NotificationRepository::updatePreferences(const NotificationPreference& preferences)
{
    daos().notifications.updatePreferences(preferences);
}

} // namespace orvane
