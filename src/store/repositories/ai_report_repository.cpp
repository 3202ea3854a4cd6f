#include "store/repositories/ai_report_repository.h"

#include "store/store_daos.h"

namespace orvane {

std::optional<AiReport> AiReportRepository::getDailyReport(const QString& date)
{
    return daos().aiReports.getReport(date);
}

QList<AiReport> AiReportRepository::getReportsByType(const QString& reportType, int limit)
{
    return daos().aiReports.getReportsByType(reportType, limit);
}

int AiReportRepository::deduplicateReports()
{
    return daos().aiReports.deduplicateReports();
}

} // namespace orvane
