#include "store/sync_checkpoint_dao.h"

#include "store/sql.h"

using namespace Qt::StringLiterals;

namespace orvane {

SyncCheckpointDao::SyncCheckpointDao(SQLite::Database& db, const Clock&) : m_db(db) {}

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

std::optional<SyncCheckpoint> SyncCheckpointDao::getCheckpoint(const QString& tableName, const QString& deviceId) const
{
    const auto found = sql::rows(m_db,
                                 u"SELECT * FROM sync_checkpoints WHERE table_name = ? AND device_id = ? "
                                  "LIMIT 1"_s,
                                 {tableName, deviceId});
    if (found.isEmpty())
        return std::nullopt;
    return SyncCheckpoint::fromMap(found.first());
}

void SyncCheckpointDao::upsertCheckpoint(const SyncCheckpoint& c)
{
    sql::execute(m_db,
                 u"INSERT OR REPLACE INTO sync_checkpoints (table_name, device_id, last_sync_timestamp, "
                  "last_sync_at, last_upload_timestamp, last_download_timestamp, records_synced, "
                  "bytes_synced, hlc_timestamp, hlc_counter, hlc_device_id) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                 {c.tableName, c.deviceId, c.lastSyncTimestamp, c.lastSyncAt, c.lastUploadTimestamp,
                  c.lastDownloadTimestamp, c.recordsSynced, c.bytesSynced, c.hlcTimestamp, c.hlcCounter,
                  c.hlcDeviceId});
}

bool SyncCheckpointDao::syncedUnderAnyKey(const QString& tableName) const
{
    return !sql::rows(m_db,
                      u"SELECT 1 FROM sync_checkpoints WHERE table_name = ? AND "
                       "(last_upload_timestamp > 0 OR last_download_timestamp > 0) LIMIT 1"_s,
                      {tableName})
                .isEmpty();
}

void SyncCheckpointDao::deleteAllCheckpoints()
{
    m_db.exec("DELETE FROM sync_checkpoints");
}

} // namespace orvane
