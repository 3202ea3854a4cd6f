#include "store/notification_dao.h"

#include "store/sql.h"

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
    sql::tryExecute(db, QStringLiteral("ALTER TABLE notification_preferences "
                                       "ADD COLUMN email_digest_enabled INTEGER NOT NULL DEFAULT 0"));
    sql::tryExecute(db, QStringLiteral("ALTER TABLE notification_preferences "
                                       "ADD COLUMN email_digest_frequency TEXT NOT NULL DEFAULT 'weekly'"));
    db.exec("CREATE INDEX IF NOT EXISTS idx_notifications_type ON notifications(type)");
    db.exec("CREATE INDEX IF NOT EXISTS idx_notifications_created_at ON notifications(created_at DESC)");
    if (sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM notification_preferences")).toLongLong() == 0)
        sql::execute(db, QStringLiteral("INSERT INTO notification_preferences (id) VALUES (?)"), {sql::newUuid()});
}

} // namespace orvane
