#pragma once

#include <SQLiteCpp/Database.h>

namespace orvane {

class Clock;

// Recorded usage events (table usage_events).
class UsageEventDao final {
public:
    UsageEventDao(SQLite::Database& db, const Clock& clock);

    static void createTable(SQLite::Database& db);

private:
    SQLite::Database& m_db;
    const Clock& m_clock;
};

} // namespace orvane
