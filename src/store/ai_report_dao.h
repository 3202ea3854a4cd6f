#pragma once

#include <SQLiteCpp/Database.h>

namespace orvane {

class Clock;

// AI reports (table ai_reports).
class AiReportDao final {
public:
    AiReportDao(SQLite::Database& db, const Clock& clock);

    static void createTable(SQLite::Database& db);

private:
    SQLite::Database& m_db;
    const Clock& m_clock;
};

} // namespace orvane
