#include "store/queries/notifications_query.h"

#include "store/sqlite_service.h"
#include "store/store_daos.h"

namespace orvane {

NotificationsAnswer NotificationsQuestion::operator()(SqliteService& store) const
{
    return store.ask<NotificationsAnswer>(*this);
}

NotificationsAnswer NotificationsAnswer::ask(StoreDaos& daos, const Question& question)
{
    NotificationsAnswer answer;
    if (question.list)
        answer.notifications = daos.notifications.getAllNotifications(question.type);
    answer.unread = daos.notifications.getUnreadCount();
    return answer;
}

NotificationPreferencesAnswer NotificationPreferencesQuestion::operator()(SqliteService& store) const
{
    return store.ask<NotificationPreferencesAnswer>(*this);
}

NotificationPreferencesAnswer NotificationPreferencesAnswer::ask(StoreDaos& daos, const Question&)
{
    return {daos.notifications.getPreferences()};
}

} // namespace orvane
