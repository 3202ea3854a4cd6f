#include "store/repositories/activity_block_repository.h"

#include "store/store_daos.h"

namespace orvane {

QList<ActivityBlock> ActivityBlockRepository::getBlocksForDate(const QString& date)
{
    return daos().activityBlocks.getBlocksForDate(date);
}

QList<ActivityBlock> ActivityBlockRepository::getUnenrichedBlocks(const QString& date)
{
    return daos().activityBlocks.getUnenrichedBlocks(date);
}

void ActivityBlockRepository::upsertBlocks(const QList<ActivityBlock>& blocks)
{
    daos().activityBlocks.upsertBlocks(blocks);
}

void ActivityBlockRepository::deleteBlocks(const QStringList& ids)
{
    daos().activityBlocks.deleteBlocks(ids);
}

void ActivityBlockRepository::deleteBlocksForDate(const QString& date)
{
    daos().activityBlocks.deleteBlocksForDate(date);
}

} // namespace orvane
