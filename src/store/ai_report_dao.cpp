#include "store/ai_report_dao.h"

#include "store/sql.h"

namespace orvane {

AiReportDao::AiReportDao(SQLite::Database& db, const Clock& clock) : m_db(db), m_clock(clock) {}

void AiReportDao::createTable(SQLite::Database& db)
{
    db.exec("CREATE TABLE IF NOT EXISTS ai_reports (id TEXT PRIMARY KEY, report_type TEXT NOT NULL, "
        "period_start INTEGER NOT NULL, period_end INTEGER NOT NULL, date TEXT NOT NULL, title TEXT NOT NULL, "
        "content TEXT NOT NULL, highlights TEXT, device_id TEXT, created_at INTEGER NOT NULL, "
        "updated_at INTEGER NOT NULL, " + std::string(sql::kSyncColumns) + ")");
    db.exec("CREATE INDEX IF NOT EXISTS idx_ai_reports_type_date ON ai_reports(report_type, date)");
    db.exec("CREATE INDEX IF NOT EXISTS idx_ai_reports_local_updated ON ai_reports(local_updated_at)");
    db.exec("CREATE INDEX IF NOT EXISTS idx_ai_reports_server_updated ON ai_reports(server_updated_at)");
    db.exec("CREATE INDEX IF NOT EXISTS idx_ai_reports_is_deleted ON ai_reports(is_deleted)");
}

} // namespace orvane
