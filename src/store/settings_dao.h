#pragma once

#include <SQLiteCpp/Database.h>

namespace orvane {

class Clock;

// Key/value preferences (table app_settings), one row per key.
class SettingsDao final {
public:
    SettingsDao(SQLite::Database& db, const Clock& clock);

    static void createTable(SQLite::Database& db);

private:
    SQLite::Database& m_db;
    const Clock& m_clock;
};

} // namespace orvane
