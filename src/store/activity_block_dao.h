#pragma once

#include <SQLiteCpp/Database.h>

namespace orvane {

class Clock;

// Blocks of a day's activity (table activity_blocks).
class ActivityBlockDao final {
public:
    ActivityBlockDao(SQLite::Database& db, const Clock& clock);

    static void createTable(SQLite::Database& db);

private:
    SQLite::Database& m_db;
    const Clock& m_clock;
};

} // namespace orvane
