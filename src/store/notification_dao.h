#pragma once

#include <SQLiteCpp/Database.h>

namespace orvane {

class Clock;

// In-app notifications and the single row of notification preferences (tables notifications and
// notification_preferences). Both are local and survive clearing all data.
class NotificationDao final {
public:
    NotificationDao(SQLite::Database& db, const Clock& clock);

    // Also adds the e-mail digest columns to older tables and inserts the default preferences row when none exists.
    static void createTable(SQLite::Database& db);

private:
    SQLite::Database& m_db;
    const Clock& m_clock;
};

} // namespace orvane
