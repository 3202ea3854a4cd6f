#include "store/usage_event_dao.h"

#include "store/sql.h"

namespace orvane {

UsageEventDao::UsageEventDao(SQLite::Database& db, const Clock& clock) : m_db(db), m_clock(clock) {}

void UsageEventDao::createTable(SQLite::Database& db)
{
    db.exec("CREATE TABLE IF NOT EXISTS usage_events (id TEXT PRIMARY KEY, platform TEXT, device_id TEXT, "
            "device_name TEXT, device_type TEXT, category TEXT, key TEXT, app_name TEXT, title TEXT, "
            "type TEXT DEFAULT 'default', start_time INTEGER, end_time INTEGER, duration_seconds INTEGER, "
            "created_at INTEGER NOT NULL, is_synced INTEGER DEFAULT 0, local_updated_at INTEGER DEFAULT 0, "
            "server_updated_at INTEGER DEFAULT 0, is_deleted INTEGER DEFAULT 0, hlc_timestamp INTEGER DEFAULT 0, "
            "hlc_counter INTEGER DEFAULT 0, hlc_device_id TEXT DEFAULT '', version_vector TEXT DEFAULT '{}')");
    // Tables from before created_at existed get the column, filled from start_time; on newer tables it fails.
    if (sql::tryExecute(db, QStringLiteral("ALTER TABLE usage_events ADD COLUMN created_at INTEGER")))
        db.exec("UPDATE usage_events SET created_at = start_time WHERE created_at IS NULL");
    db.exec("CREATE INDEX IF NOT EXISTS idx_usage_events_time_device ON usage_events(start_time, device_id)");
    db.exec("CREATE INDEX IF NOT EXISTS idx_usage_events_key ON usage_events(key)");
    db.exec("CREATE INDEX IF NOT EXISTS idx_usage_events_sync ON usage_events(is_synced)");
    db.exec("CREATE INDEX IF NOT EXISTS idx_usage_events_type ON usage_events(type)");
}

} // namespace orvane
