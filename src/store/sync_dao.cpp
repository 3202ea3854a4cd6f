#include "store/sync_dao.h"

#include "store/sql.h"

namespace orvane {

SyncDao::SyncDao(SQLite::Database& db, const Clock& clock) : m_db(db), m_clock(clock) {}

void SyncDao::createTable(SQLite::Database& db)
{
    db.exec("CREATE TABLE IF NOT EXISTS sync_deletions (table_name TEXT NOT NULL, record_key TEXT NOT NULL, "
            "deleted_at TEXT NOT NULL, PRIMARY KEY (table_name, record_key))");
    db.exec("CREATE TABLE IF NOT EXISTS sync_state (table_name TEXT NOT NULL, last_synced_at TEXT NOT NULL, "
            "PRIMARY KEY (table_name))");
}

} // namespace orvane
