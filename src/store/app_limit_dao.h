#pragma once

#include "store/change_hook.h"

#include <SQLiteCpp/Database.h>

namespace orvane {

class Clock;

// Daily limit rules (table app_limits).
class AppLimitDao final {
public:
    AppLimitDao(SQLite::Database& db, const Clock& clock);

    static void createTable(SQLite::Database& db);

    ChangeHook& changeHook() { return m_changeHook; } // notified after each write of the table

private:
    SQLite::Database& m_db;
    const Clock& m_clock;
    ChangeHook m_changeHook;
};

} // namespace orvane
