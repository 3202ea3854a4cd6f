#pragma once

#include "store/change_hook.h"

#include <SQLiteCpp/Database.h>

namespace orvane {

class Clock;

// Tasks and task categories (table tasks).
class TaskDao final {
public:
    TaskDao(SQLite::Database& db, const Clock& clock);

    static void createTable(SQLite::Database& db);

    ChangeHook& changeHook() { return m_changeHook; } // notified after each write of the table

private:
    SQLite::Database& m_db;
    const Clock& m_clock;
    ChangeHook m_changeHook;
};

} // namespace orvane
