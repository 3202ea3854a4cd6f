#include "store/ai_report_dao.h"

#include "core/clock.h"
#include "store/savepoint.h"
#include "store/sql.h"

using namespace Qt::StringLiterals;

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

std::optional<AiReport> AiReportDao::getReport(const QString& date)
{
    const QList<QVariantMap> rows = sql::rows(
        m_db,
        u"SELECT * FROM ai_reports WHERE report_type = 'daily' AND date = ? AND is_deleted = 0 LIMIT 1"_s,
        {date});
    if (rows.isEmpty())
        return std::nullopt;
    return AiReport::fromMap(rows.first());
}

QList<AiReport> AiReportDao::getReportsByType(const QString& reportType, int limit)
{
    QList<AiReport> reports;
    for (const QVariantMap& row :
         sql::rows(m_db,
                   u"SELECT * FROM ai_reports WHERE report_type = ? AND is_deleted = 0 "
                    "ORDER BY period_start DESC LIMIT ?"_s,
                   {reportType, limit}))
        reports.append(AiReport::fromMap(row));
    return reports;
}

int AiReportDao::deduplicateReports()
{
    const qint64 now = m_clock.nowMs();
    const QList<QVariantMap> pairs = sql::rows(
        m_db, u"SELECT report_type, date FROM ai_reports WHERE is_deleted = 0 "
               "GROUP BY report_type, date HAVING COUNT(*) > 1"_s);
    int removed = 0;
    Savepoint writes(m_db, "reports");
    for (const QVariantMap& pair : pairs) {
        const QVariant type = pair.value(u"report_type"_s);
        const QVariant date = pair.value(u"date"_s);
        const QVariant survivor = sql::scalar(
            m_db,
            u"SELECT id FROM ai_reports WHERE report_type = ? AND date = ? AND is_deleted = 0 "
             "ORDER BY updated_at DESC LIMIT 1"_s,
            {type, date});
        if (survivor.isNull())
            continue;
        removed += sql::execute(m_db,
                                u"UPDATE ai_reports SET is_deleted = 1, local_updated_at = ? "
                                 "WHERE report_type = ? AND date = ? AND is_deleted = 0 AND id != ?"_s,
                                {now, type, date, survivor});
    }
    writes.release();
    return removed;
}

} // namespace orvane
