#pragma once

#include <SQLiteCpp/Database.h>

namespace orvane {

class Clock;

// Local sync bookkeeping: the record of local deletions (sync_deletions) and sync_state.
class SyncDao final {
public:
    SyncDao(SQLite::Database& db, const Clock& clock);

    static void createTable(SQLite::Database& db);

private:
    SQLite::Database& m_db;
    const Clock& m_clock;
};

} // namespace orvane
