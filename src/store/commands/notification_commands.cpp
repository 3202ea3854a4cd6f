#include "store/commands/notification_commands.h"

#include "store/sqlite_service.h"

namespace orvane::commands {

void MarkNotificationRead::operator()(SqliteService& store) const
{
    store.notifications().markAsRead(id);
}

void MarkAllNotificationsRead::operator()(SqliteService& store) const
{
    store.notifications().markAllAsRead();
}

void DeleteNotification::operator()(SqliteService& store) const
{
    store.notifications().deleteNotification(id);
}

void SaveNotificationPreferences::operator()(SqliteService& store) const
{
    store.notifications().updatePreferences(preferences);
}

} // namespace orvane::commands
