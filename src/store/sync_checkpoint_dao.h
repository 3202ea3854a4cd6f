#pragma once

#include <SQLiteCpp/Database.h>

namespace orvane {

class Clock;

// Sync progress per table and user key (table sync_checkpoints).
class SyncCheckpointDao final {
public:
    SyncCheckpointDao(SQLite::Database& db, const Clock& clock);

    static void createTable(SQLite::Database& db);

private:
    SQLite::Database& m_db;
    const Clock& m_clock;
};

} // namespace orvane
