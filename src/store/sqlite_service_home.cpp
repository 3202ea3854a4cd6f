#include "store/sqlite_service.h"

#include "store/store_daos.h"

// Reads of the home page: a day's activity blocks and its daily AI report.
namespace orvane {

QList<ActivityBlock> SqliteService::getActivityBlocksForDate(const QString& date)
{
    return daos().activityBlocks.getBlocksForDate(date);
}

std::optional<AiReport> SqliteService::getDailyAiReport(const QString& date)
{
    return daos().aiReports.getReport(date);
}

} // namespace orvane
