#include "store/commands/notification_commands.h"

#include "store/sqlite_service.h"

namespace orvane::commands {

void MarkNotificationRead::operator()(SqliteService& store) const
{
    store.markNotificationAsRead(id);
}

void MarkAllNotificationsRead::operator()(SqliteService& store) const
{
    store.markAllNotificationsAsRead();
}

void DeleteNotification::operator()(SqliteService& store) const
{
    store.deleteNotification(id);
}

void SaveNotificationPreferences::operator()(SqliteService& store) const
{
    store.updateNotificationPreferences(preferences);
}

} // namespace orvane::commands
