#pragma once

#include <QString>

#include <SQLiteCpp/Database.h>

namespace orvane {

class Clock;

// Local sync bookkeeping: the record of local deletions (sync_deletions) and sync_state.
class SyncDao final {
public:
    SyncDao(SQLite::Database& db, const Clock& clock);

    static void createTable(SQLite::Database& db);

    void ensureSyncDeletionsTable();
    // Records that a row was deleted locally; a second deletion of the same key renews deleted_at (UTC ISO-8601).
    void addSyncDeletion(const QString& tableName, const QString& recordKey);

private:
    static void createSyncDeletionsTable(SQLite::Database& db);

    SQLite::Database& m_db;
    const Clock& m_clock;
};

} // namespace orvane
