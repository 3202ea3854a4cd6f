#pragma once

#include "core/records/activity_block.h"

#include <QList>
#include <QStringList>

#include <SQLiteCpp/Database.h>

namespace orvane {

class Clock;

// Blocks of a day's activity (table activity_blocks).
class ActivityBlockDao final {
public:
    ActivityBlockDao(SQLite::Database& db, const Clock& clock);

    static void createTable(SQLite::Database& db);

    // Writes the blocks whole, in one transaction, stamped with one reading of the clock.
    void upsertBlocks(const QList<ActivityBlock>& blocks);
    void deleteBlocks(const QStringList& ids);
    void deleteBlocksForDate(const QString& date); // date text "yyyy-MM-dd"
    QList<ActivityBlock> getBlocksForDate(const QString& date);    // live blocks by start
    QList<ActivityBlock> getUnenrichedBlocks(const QString& date); // live, not yet enriched, by start

private:
    QList<ActivityBlock> readBlocks(const QString& query, const QString& date);

    SQLite::Database& m_db;
    const Clock& m_clock;
};

} // namespace orvane
