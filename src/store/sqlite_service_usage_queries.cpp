#include "store/sqlite_service.h"

#include "store/store_daos.h"

// Usage totals and breakdowns.
namespace orvane {

QList<DeviceOverview> SqliteService::getDeviceOverviews()
{
    return daos().usageQueries.getDeviceOverviews();
}

QList<QVariantMap> SqliteService::getAllAppsWithDuration(const CatalogueRange& range)
{
    return daos().usageQueries.getAllAppsWithDuration(range);
}

QList<QVariantMap> SqliteService::getAllSitesWithDuration(const CatalogueRange& range)
{
    return daos().usageQueries.getAllSitesWithDuration(range);
}

QList<QVariantMap> SqliteService::getAllAppsWithDurationAndType(const CatalogueRange& range)
{
    return daos().usageQueries.getAllAppsWithDurationAndType(range);
}

QList<QVariantMap> SqliteService::getAllSitesWithDurationAndType(const CatalogueRange& range)
{
    return daos().usageQueries.getAllSitesWithDurationAndType(range);
}

QList<QVariantMap> SqliteService::getUncategorizedApps()
{
    return daos().usageQueries.getUncategorizedApps();
}

QList<QVariantMap> SqliteService::getUsageBreakdownByApp(const UsageRange& range)
{
    return daos().usageQueries.getBreakdownByApp(range);
}

QList<QVariantMap> SqliteService::getUsageBreakdownByType(const UsageRange& range)
{
    return daos().usageQueries.getBreakdownByType(range);
}







qint64 SqliteService::getUsageTotalDuration(const UsageRange& range)
{
    return daos().usageQueries.getTotalDuration(range);
}



} // namespace orvane
