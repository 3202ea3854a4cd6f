#include "store/sqlite_service.h"

#include "store/store_daos.h"

// Activity blocks, report clean-up and shared aliases for the analysis jobs.
namespace orvane {

QList<ActivityBlock> SqliteService::getActivityBlocksForDate(const QString& date)
{
    return daos().activityBlocks.getBlocksForDate(date);
}

QList<ActivityBlock> SqliteService::getUnenrichedActivityBlocks(const QString& date)
{
    return daos().activityBlocks.getUnenrichedBlocks(date);
}

void SqliteService::upsertActivityBlocks(const QList<ActivityBlock>& blocks)
{
    daos().activityBlocks.upsertBlocks(blocks);
}

void SqliteService::deleteActivityBlocks(const QStringList& ids)
{
    daos().activityBlocks.deleteBlocks(ids);
}

void SqliteService::deleteActivityBlocksForDate(const QString& date)
{
    daos().activityBlocks.deleteBlocksForDate(date);
}

int SqliteService::deduplicateAiReports()
{
    return daos().aiReports.deduplicateReports();
}

QString SqliteService::setSharedAlias(const QString& key, const QString& slug)
{
    return daos().slugAliases.setAlias(key, slug, std::nullopt);
}

} // namespace orvane
