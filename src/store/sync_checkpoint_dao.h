#pragma once

#include "core/records/sync_checkpoint.h"

#include <SQLiteCpp/Database.h>

#include <optional>

namespace orvane {

class Clock;

// Sync progress per table and user key (table sync_checkpoints).
class SyncCheckpointDao final {
public:
    SyncCheckpointDao(SQLite::Database& db, const Clock& clock);

    static void createTable(SQLite::Database& db);

    std::optional<SyncCheckpoint> getCheckpoint(const QString& tableName, const QString& deviceId) const;
    void upsertCheckpoint(const SyncCheckpoint& checkpoint); // replaces the row of (table_name, device_id)
    bool syncedUnderAnyKey(const QString& tableName) const; // a checkpoint of any key has moved
    void deleteAllCheckpoints(); // every table then syncs from the start again

private:
    SQLite::Database& m_db;
};

} // namespace orvane
