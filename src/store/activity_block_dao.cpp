#include "store/activity_block_dao.h"

#include "store/sql.h"

namespace orvane {

ActivityBlockDao::ActivityBlockDao(SQLite::Database& db, const Clock& clock) : m_db(db), m_clock(clock) {}

void ActivityBlockDao::createTable(SQLite::Database& db)
{
    db.exec("CREATE TABLE IF NOT EXISTS activity_blocks (id TEXT PRIMARY KEY, date TEXT NOT NULL, "
        "start_time INTEGER NOT NULL, end_time INTEGER NOT NULL, duration_seconds INTEGER NOT NULL, "
        "usage_type_id TEXT, task_id TEXT, task_name TEXT, label TEXT NOT NULL, description TEXT, apps TEXT, "
        "titles TEXT, block_type TEXT DEFAULT 'activity', is_ai_enriched INTEGER DEFAULT 0, device_id TEXT, "
        "created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL, " + std::string(sql::kSyncColumns) + ")");
    db.exec("CREATE INDEX IF NOT EXISTS idx_activity_blocks_date ON activity_blocks(date)");
    db.exec("CREATE INDEX IF NOT EXISTS idx_activity_blocks_time ON activity_blocks(start_time, end_time)");
    db.exec("CREATE INDEX IF NOT EXISTS idx_activity_blocks_local_updated ON activity_blocks(local_updated_at)");
    db.exec("CREATE INDEX IF NOT EXISTS idx_activity_blocks_server_updated ON activity_blocks(server_updated_at)");
    db.exec("CREATE INDEX IF NOT EXISTS idx_activity_blocks_is_deleted ON activity_blocks(is_deleted)");
}

} // namespace orvane
