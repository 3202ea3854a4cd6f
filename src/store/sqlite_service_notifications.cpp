#include "store/sqlite_service.h"

#include "store/store_daos.h"

// In-app notifications and their preferences.
namespace orvane {

AppNotification SqliteService::insertNotification(const AppNotification& notification)
{
    return daos().notifications.insertNotification(notification);
}

QList<AppNotification> SqliteService::getAllNotifications(const std::optional<QString>& type)
{
    return daos().notifications.getAllNotifications(type);
}

void SqliteService::markNotificationAsRead(const QString& id)
{
    daos().notifications.markAsRead(id);
}

void SqliteService::markAllNotificationsAsRead()
{
    daos().notifications.markAllAsRead();
}

void SqliteService::deleteNotification(const QString& id)
{
    daos().notifications.deleteNotification(id);
}

qint64 SqliteService::getNotificationUnreadCount()
{
    return daos().notifications.getUnreadCount();
}

NotificationPreference SqliteService::getNotificationPreferences()
{
    return daos().notifications.getPreferences();
}

void SqliteService::updateNotificationPreferences(const NotificationPreference& preferences)
{
    daos().notifications.updatePreferences(preferences);
}

} // namespace orvane
