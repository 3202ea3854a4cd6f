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

QList<QVariantMap> SqliteService::getBreakdownByAppForTaskPeriods(const TaskPeriodFilter& filter)
{
    return daos().usageQueries.getBreakdownByAppForTaskPeriods(filter);
}

QList<QVariantMap> SqliteService::getBreakdownByTypeForTaskPeriods(const TaskPeriodFilter& filter)
{
    return daos().usageQueries.getBreakdownByTypeForTaskPeriods(filter);
}

QHash<QString, QList<QVariantMap>> SqliteService::getBreakdownByAppPerTask(qint64 start, qint64 end,
                                                                           const QStringList& deviceIds)
{
    return daos().usageQueries.getBreakdownByAppPerTask(start, end, deviceIds);
}

qint64 SqliteService::getTotalDurationForTaskPeriods(const TaskPeriodFilter& filter)
{
    return daos().usageQueries.getTotalDurationForTaskPeriods(filter);
}

QList<QVariantMap> SqliteService::getUsageDailyTrend(const UsageRange& range)
{
    return daos().usageQueries.getDailyTrend(range);
}

qint64 SqliteService::getIdleTotalDuration(const UsageRange& range)
{
    return daos().usageQueries.getIdleTotalDuration(range);
}

qint64 SqliteService::getUsageTotalDuration(const UsageRange& range)
{
    return daos().usageQueries.getTotalDuration(range);
}

QList<qint64> SqliteService::getUsageTotalsByBuckets(const UsageRange& range, const QList<qint64>& boundaries)
{
    return daos().usageQueries.getTotalsByBuckets(range, boundaries);
}

QList<QVariantMap> SqliteService::getSoftwareHierarchy(const UsageRange& range)
{
    return daos().usageQueries.getSoftwareHierarchy(range);
}

} // namespace orvane
