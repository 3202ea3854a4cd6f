#pragma once

#include <SQLiteCpp/Database.h>

namespace orvane {

class Clock;

// The local table ai_summaries; nothing reads or writes its rows besides clearing all data.
class AiSummaryDao final {
public:
    AiSummaryDao(SQLite::Database& db, const Clock& clock);

    static void createTable(SQLite::Database& db);

private:
    SQLite::Database& m_db;
    const Clock& m_clock;
};

} // namespace orvane
