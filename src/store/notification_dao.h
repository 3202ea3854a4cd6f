#pragma once

#include "core/records/app_notification.h"
#include "core/records/notification_preference.h"

#include <QList>

#include <SQLiteCpp/Database.h>

#include <optional>

namespace orvane {

class Clock;

// In-app notifications and the single row of notification preferences (tables notifications and
// notification_preferences). Both are local and survive clearing all data.
class NotificationDao final {
public:
    NotificationDao(SQLite::Database& db, const Clock& clock);

    // Also adds the e-mail digest columns to older tables and inserts the default preferences row when none exists.
    static void createTable(SQLite::Database& db);

    // Stores the notification under its id, or a new one; a row with the same id is replaced.
    AppNotification insertNotification(const AppNotification& notification);
    // The newest 50, of one type when given.
    QList<AppNotification> getAllNotifications(const std::optional<QString>& type = {});
    void markAsRead(const QString& id);
    void markAllAsRead();
    void deleteNotification(const QString& id);
    qint64 getUnreadCount();

    // The one row, or the built-in defaults (without id) when the table is empty.
    NotificationPreference getPreferences();
    // Writes the row of the record's id (else the table's row); inserts the row when the table has none.
    void updatePreferences(const NotificationPreference& preferences);

private:
    SQLite::Database& m_db;
    const Clock& m_clock;
};

} // namespace orvane
