#include "store/activity_block_dao.h"

#include "core/clock.h"
#include "store/savepoint.h"
#include "store/sql.h"

using namespace Qt::StringLiterals;

namespace orvane {

ActivityBlockDao::ActivityBlockDao(SQLite::Database& db, const Clock& clock) : m_db(db), m_clock(clock) {}

void ActivityBlockDao::createTable(SQLite::Database& db)
{
    db.exec("CREATE TABLE IF NOT EXISTS activity_blocks (id TEXT PRIMARY KEY, date TEXT NOT NULL, "
        "start_time INTEGER NOT NULL, end_time INTEGER NOT NULL, duration_seconds INTEGER NOT NULL, "
        "usage_type_id TEXT, task_id TEXT, task_name TEXT, label TEXT NOT NULL, description TEXT, apps TEXT, "
        "titles TEXT, block_type TEXT DEFAULT 'activity', is_ai_enriched INTEGER DEFAULT 0, device_id TEXT, "
        "created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL, " + std::string(sql::kSyncColumns) + ")");
    db.exec("CREATE INDEX IF NOT EXISTS idx_activity_blocks_date ON activity_blocks(date)");
    db.exec("CREATE INDEX IF NOT EXISTS idx_activity_blocks_time ON activity_blocks(start_time, end_time)");
    db.exec("CREATE INDEX IF NOT EXISTS idx_activity_blocks_local_updated ON activity_blocks(local_updated_at)");
    db.exec("CREATE INDEX IF NOT EXISTS idx_activity_blocks_server_updated ON activity_blocks(server_updated_at)");
    db.exec("CREATE INDEX IF NOT EXISTS idx_activity_blocks_is_deleted ON activity_blocks(is_deleted)");
}

void ActivityBlockDao::upsertBlocks(const QList<ActivityBlock>& blocks)
{
    const qint64 now = m_clock.nowMs();
    Savepoint writes(m_db, "blocks");
    SQLite::Statement insert(
        m_db, "INSERT OR REPLACE INTO activity_blocks (id, date, start_time, end_time, duration_seconds, usage_type_id, "
              "task_id, task_name, label, description, apps, titles, block_type, is_ai_enriched, device_id, created_at, "
              "updated_at, is_deleted, local_updated_at, server_updated_at) "
              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const ActivityBlock& block : blocks) {
        QVariantMap row = block.toMap();
        row.insert(u"local_updated_at"_s, now);
        insert.reset();
        insert.clearBindings();
        sql::bindValues(insert, {row["id"], row["date"], row["start_time"], row["end_time"], row["duration_seconds"],
                                 row["usage_type_id"], row["task_id"], row["task_name"], row["label"],
                                 row["description"], row["apps"], row["titles"], row["block_type"],
                                 row["is_ai_enriched"], row["device_id"], row["created_at"], row["updated_at"],
                                 row["is_deleted"], row["local_updated_at"], row["server_updated_at"]});
        insert.exec();
    }
    writes.release();
}

void ActivityBlockDao::deleteBlocks(const QStringList& ids)
{
    if (ids.isEmpty())
        return;
    QVariantList values{m_clock.nowMs()};
    for (const QString& id : ids)
        values.append(id);
    sql::execute(m_db,
                 u"UPDATE activity_blocks SET is_deleted = 1, local_updated_at = ? WHERE id IN ("_s
                     + sql::placeholders(ids.size()) + u")"_s,
                 values);
}

void ActivityBlockDao::deleteBlocksForDate(const QString& date)
{
    sql::execute(m_db,
                 u"UPDATE activity_blocks SET is_deleted = 1, local_updated_at = ? "
                  "WHERE date = ? AND is_deleted = 0"_s,
                 {m_clock.nowMs(), date});
}

QList<ActivityBlock> ActivityBlockDao::getBlocksForDate(const QString& date)
{
    return readBlocks(u"SELECT * FROM activity_blocks WHERE date = ? AND is_deleted = 0 "
                       "ORDER BY start_time ASC"_s,
                      date);
}

QList<ActivityBlock> ActivityBlockDao::getUnenrichedBlocks(const QString& date)
{
    return readBlocks(u"SELECT * FROM activity_blocks WHERE date = ? AND is_deleted = 0 "
                       "AND is_ai_enriched = 0 ORDER BY start_time ASC"_s,
                      date);
}

QList<ActivityBlock> ActivityBlockDao::readBlocks(const QString& query, const QString& date)
{
    QList<ActivityBlock> blocks;
    for (const QVariantMap& row : sql::rows(m_db, query, {date}))
        blocks.append(ActivityBlock::fromMap(row));
    return blocks;
}

} // namespace orvane
