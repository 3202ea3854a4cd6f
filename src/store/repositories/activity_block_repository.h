#pragma once

#include "core/records/activity_block.h"
#include "store/repositories/store_repository.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace orvane {

// Activity blocks of one local day (date text "yyyy-MM-dd"): the home page reads them, the block generator and
// cloud enrichment write them.
class ActivityBlockRepository final : public StoreRepository {
public:
    using StoreRepository::StoreRepository;

    QList<ActivityBlock> getBlocksForDate(const QString& date);    // live blocks by start
    QList<ActivityBlock> getUnenrichedBlocks(const QString& date); // live, not yet enriched, by start
    void upsertBlocks(const QList<ActivityBlock>& blocks);         // one transaction
    void deleteBlocks(const QStringList& ids);                     // soft
    void deleteBlocksForDate(const QString& date);                 // soft
};

} // namespace orvane
