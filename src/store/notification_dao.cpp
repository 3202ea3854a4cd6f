#include "store/notification_dao.h"

#include "core/clock.h"
#include "core/records/field_readers.h"
#include "store/sql.h"

using namespace Qt::StringLiterals;

namespace orvane {

NotificationDao::NotificationDao(SQLite::Database& db, const Clock& clock) : m_db(db), m_clock(clock) {}

void NotificationDao::createTable(SQLite::Database& db)
{
    db.exec("CREATE TABLE IF NOT EXISTS notifications (id TEXT PRIMARY KEY, type TEXT NOT NULL DEFAULT 'custom', "
            "title TEXT NOT NULL, body TEXT NOT NULL, payload TEXT, is_read INTEGER NOT NULL DEFAULT 0, "
            "created_at INTEGER NOT NULL, scheduled_at INTEGER)");
    db.exec("CREATE TABLE IF NOT EXISTS notification_preferences (id TEXT PRIMARY KEY, "
            "daily_summary_enabled INTEGER NOT NULL DEFAULT 1, daily_summary_time TEXT NOT NULL DEFAULT '21:00', "
            "goal_notify_enabled INTEGER NOT NULL DEFAULT 1, focus_reminder_enabled INTEGER NOT NULL DEFAULT 0, "
            "focus_reminder_minutes INTEGER NOT NULL DEFAULT 120, dnd_enabled INTEGER NOT NULL DEFAULT 0, "
            "dnd_start_time TEXT NOT NULL DEFAULT '23:00', dnd_end_time TEXT NOT NULL DEFAULT '07:00', "
            "email_digest_enabled INTEGER NOT NULL DEFAULT 0, email_digest_frequency TEXT NOT NULL DEFAULT 'weekly')");
    // Tables made before the e-mail digest existed lack these two columns; on newer ones the additions fail.
    sql::tryExecute(db, u"ALTER TABLE notification_preferences "
                         "ADD COLUMN email_digest_enabled INTEGER NOT NULL DEFAULT 0"_s);
    sql::tryExecute(db, u"ALTER TABLE notification_preferences "
                         "ADD COLUMN email_digest_frequency TEXT NOT NULL DEFAULT 'weekly'"_s);
    db.exec("CREATE INDEX IF NOT EXISTS idx_notifications_type ON notifications(type)");
    db.exec("CREATE INDEX IF NOT EXISTS idx_notifications_created_at ON notifications(created_at DESC)");
    if (sql::scalar(db, u"SELECT COUNT(*) FROM notification_preferences"_s).toLongLong() == 0)
        sql::execute(db, u"INSERT INTO notification_preferences (id) VALUES (?)"_s, {sql::newUuid()});
}

AppNotification NotificationDao::insertNotification(const AppNotification& notification)
{
    AppNotification stored = notification;
    if (!stored.id)
        stored.id = sql::newUuid();
    sql::execute(m_db,
                 u"INSERT OR REPLACE INTO notifications "
                  "(id, type, title, body, payload, is_read, created_at, scheduled_at) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                 {*stored.id, stored.type, stored.title, stored.body, fields::nullable(stored.payload),
                  stored.isRead ? 1 : 0, stored.createdAt.toMSecsSinceEpoch(), fields::msOrNull(stored.scheduledAt)});
    return stored;
}

QList<AppNotification> NotificationDao::getAllNotifications(const std::optional<QString>& type)
{
    const QList<QVariantMap> rows = type
        ? sql::rows(m_db, u"SELECT * FROM notifications WHERE type = ? ORDER BY created_at DESC LIMIT 50"_s,
                    {*type})
        : sql::rows(m_db, u"SELECT * FROM notifications ORDER BY created_at DESC LIMIT 50"_s);
    QList<AppNotification> notifications;
    for (const QVariantMap& row : rows)
        notifications.append(AppNotification::fromMap(row));
    return notifications;
}

void NotificationDao::markAsRead(const QString& id)
{
    sql::execute(m_db, u"UPDATE notifications SET is_read = 1 WHERE id = ?"_s, {id});
}

void NotificationDao::markAllAsRead()
{
    sql::execute(m_db, u"UPDATE notifications SET is_read = 1 WHERE is_read = 0"_s);
}

void NotificationDao::deleteNotification(const QString& id)
{
    sql::execute(m_db, u"DELETE FROM notifications WHERE id = ?"_s, {id});
}

qint64 NotificationDao::getUnreadCount()
{
    return sql::scalar(m_db, u"SELECT COUNT(*) FROM notifications WHERE is_read = 0"_s).toLongLong();
}

NotificationPreference NotificationDao::getPreferences()
{
    const QList<QVariantMap> rows = sql::rows(m_db, u"SELECT * FROM notification_preferences LIMIT 1"_s);
    return rows.isEmpty() ? NotificationPreference{} : NotificationPreference::fromMap(rows.first());
}

void NotificationDao::updatePreferences(const NotificationPreference& preferences)
{
    const QVariantList values{preferences.dailySummaryEnabled ? 1 : 0, preferences.dailySummaryTime,
                              preferences.goalNotifyEnabled ? 1 : 0, preferences.focusReminderEnabled ? 1 : 0,
                              preferences.focusReminderMinutes, preferences.dndEnabled ? 1 : 0,
                              preferences.dndStartTime, preferences.dndEndTime,
                              preferences.emailDigestEnabled ? 1 : 0, preferences.emailDigestFrequency};
    const QString firstId =
        sql::scalar(m_db, u"SELECT id FROM notification_preferences LIMIT 1"_s).toString();
    if (firstId.isEmpty()) {
        // The row is missing (never created, or removed by hand): the preferences must still be kept.
        sql::execute(m_db,
                     u"INSERT INTO notification_preferences (daily_summary_enabled, daily_summary_time, "
                      "goal_notify_enabled, focus_reminder_enabled, focus_reminder_minutes, "
                      "dnd_enabled, dnd_start_time, dnd_end_time, email_digest_enabled, "
                      "email_digest_frequency, id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                     values + QVariantList{preferences.id.value_or(sql::newUuid())});
        return;
    }
    const QString update = u"UPDATE notification_preferences SET daily_summary_enabled = ?, daily_summary_time = ?, "
                            "goal_notify_enabled = ?, focus_reminder_enabled = ?, focus_reminder_minutes = ?, dnd_enabled = ?, "
                            "dnd_start_time = ?, dnd_end_time = ?, email_digest_enabled = ?, email_digest_frequency = ? WHERE id = ?"_s;
    // A record whose id is stale still lands in the one row the table keeps.
    if (sql::execute(m_db, update, values + QVariantList{preferences.id.value_or(firstId)}) == 0)
        sql::execute(m_db, update, values + QVariantList{firstId});
}

} // namespace orvane
