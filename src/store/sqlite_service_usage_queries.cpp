#include "store/sqlite_service.h"

#include "store/store_daos.h"

// Usage totals and breakdowns.
namespace orvane {

QList<DeviceOverview> SqliteService::getDeviceOverviews()
{
    return daos().usageQueries.getDeviceOverviews();
}

qint64 SqliteService::getUsageTotalDuration(const UsageRange& range)
{
    return daos().usageQueries.getTotalDuration(range);
}

} // namespace orvane
