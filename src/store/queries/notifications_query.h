#pragma once

#include "core/records/app_notification.h"
#include "core/records/notification_preference.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvane {

class SqliteService;
struct StoreDaos;
struct NotificationsAnswer;
struct NotificationPreferencesAnswer;

// The in-app notifications, of one type when given, and how many of all are unread.
struct NotificationsQuestion {
    std::optional<QString> type;
    bool list = true; // false: only the unread count

    NotificationsAnswer operator()(SqliteService& store) const;
};

struct NotificationsAnswer {
    using Question = NotificationsQuestion;

    QList<AppNotification> notifications;
    qint64 unread = 0;

    static NotificationsAnswer ask(StoreDaos& daos, const Question& question);
};

// This device's notification preferences.
struct NotificationPreferencesQuestion {
    NotificationPreferencesAnswer operator()(SqliteService& store) const;
};

struct NotificationPreferencesAnswer {
    using Question = NotificationPreferencesQuestion;

    NotificationPreference preferences;

    static NotificationPreferencesAnswer ask(StoreDaos& daos, const Question& question);
};

} // namespace orvane
