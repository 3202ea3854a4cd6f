#pragma once

#include <SQLiteCpp/Database.h>

namespace orvane {

class Clock;

// Usage goals and their daily records (tables goals and goal_records).
class GoalDao final {
public:
    GoalDao(SQLite::Database& db, const Clock& clock);

    static void createTable(SQLite::Database& db);

private:
    SQLite::Database& m_db;
    const Clock& m_clock;
};

} // namespace orvane
