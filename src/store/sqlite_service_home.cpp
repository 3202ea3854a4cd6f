#include "store/sqlite_service.h"

#include "store/store_daos.h"

// Reads of the AI reports: a day's daily report for the home page, and the lists of the reports page.
namespace orvane {

std::optional<AiReport> SqliteService::getDailyAiReport(const QString& date)
{
    return daos().aiReports.getReport(date);
}

QList<AiReport> SqliteService::getAiReportsByType(const QString& reportType, int limit)
{
    return daos().aiReports.getReportsByType(reportType, limit);
}

} // namespace orvane
