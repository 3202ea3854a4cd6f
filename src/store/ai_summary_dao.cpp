#include "store/ai_summary_dao.h"

#include "store/sql.h"

namespace orvane {

AiSummaryDao::AiSummaryDao(SQLite::Database& db, const Clock& clock) : m_db(db), m_clock(clock) {}

void AiSummaryDao::createTable(SQLite::Database& db)
{
    db.exec("CREATE TABLE IF NOT EXISTS ai_summaries (id TEXT PRIMARY KEY, date_str TEXT NOT NULL, "
        "start_time INTEGER NOT NULL, end_time INTEGER NOT NULL, content TEXT, created_at INTEGER NOT NULL, "
        + std::string(sql::kSyncColumns) + ")");
    db.exec("CREATE INDEX IF NOT EXISTS idx_ai_summaries_date ON ai_summaries(date_str)");
}

} // namespace orvane
