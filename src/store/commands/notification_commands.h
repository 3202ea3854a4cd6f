#pragma once

#include "core/records/notification_preference.h"

#include <QString>

namespace orvane {

class SqliteService;

// The writes of the notification centre and its preferences, each run as one job:
// worker.run(commands::MarkNotificationRead{id}).
namespace commands {

struct MarkNotificationRead {
    QString id;
    void operator()(SqliteService& store) const;
};

struct MarkAllNotificationsRead {
    void operator()(SqliteService& store) const;
};

struct DeleteNotification {
    QString id;
    void operator()(SqliteService& store) const;
};

struct SaveNotificationPreferences {
    NotificationPreference preferences;
    void operator()(SqliteService& store) const;
};

} // namespace commands
} // namespace orvane
