#include "store/sync_checkpoint_dao.h"

#include "store/sql.h"

namespace orvane {

SyncCheckpointDao::SyncCheckpointDao(SQLite::Database& db, const Clock& clock) : m_db(db), m_clock(clock) {}

void SyncCheckpointDao::createTable(SQLite::Database& db)
{
    db.exec("CREATE TABLE IF NOT EXISTS sync_checkpoints (table_name TEXT NOT NULL, device_id TEXT NOT NULL, "
            "last_sync_timestamp INTEGER NOT NULL DEFAULT 0, last_sync_at INTEGER NOT NULL, "
            "last_upload_timestamp INTEGER DEFAULT 0, last_download_timestamp INTEGER DEFAULT 0, "
            "records_synced INTEGER DEFAULT 0, bytes_synced INTEGER DEFAULT 0, hlc_timestamp INTEGER DEFAULT 0, "
            "hlc_counter INTEGER DEFAULT 0, hlc_device_id TEXT DEFAULT '', PRIMARY KEY (table_name, device_id))");
    db.exec("CREATE INDEX IF NOT EXISTS idx_sync_checkpoints_device ON sync_checkpoints(device_id)");
    db.exec("CREATE INDEX IF NOT EXISTS idx_sync_checkpoints_timestamp ON sync_checkpoints(last_sync_timestamp)");
}

} // namespace orvane
