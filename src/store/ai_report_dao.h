#pragma once

#include "core/records/ai_report.h"

#include <QList>

#include <SQLiteCpp/Database.h>

#include <optional>

namespace orvane {

class Clock;

// AI reports (table ai_reports).
class AiReportDao final {
public:
    AiReportDao(SQLite::Database& db, const Clock& clock);

    static void createTable(SQLite::Database& db);

    std::optional<AiReport> getReport(const QString& date); // the live daily report of the date text
    QList<AiReport> getReportsByType(const QString& reportType, int limit); // newest period first
    // Keeps the latest-updated live report of each type and date, soft-deletes the others; returns their count.
    int deduplicateReports();

private:
    SQLite::Database& m_db;
    const Clock& m_clock;
};

} // namespace orvane
