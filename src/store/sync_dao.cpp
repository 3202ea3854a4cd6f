#include "store/sync_dao.h"

#include "core/clock.h"
#include "core/records/field_readers.h"
#include "store/sql.h"

using namespace Qt::StringLiterals;

namespace orvane {

SyncDao::SyncDao(SQLite::Database& db, const Clock& clock) : m_db(db), m_clock(clock) {}

void SyncDao::createTable(SQLite::Database& db)
{
    createSyncDeletionsTable(db);
    db.exec("CREATE TABLE IF NOT EXISTS sync_state (table_name TEXT NOT NULL, last_synced_at TEXT NOT NULL, "
            "PRIMARY KEY (table_name))");
}

void SyncDao::createSyncDeletionsTable(SQLite::Database& db)
{
    db.exec("CREATE TABLE IF NOT EXISTS sync_deletions (table_name TEXT NOT NULL, record_key TEXT NOT NULL, "
            "deleted_at TEXT NOT NULL, PRIMARY KEY (table_name, record_key))");
}

void SyncDao::ensureSyncDeletionsTable()
{
    createSyncDeletionsTable(m_db);
}

void SyncDao::addSyncDeletion(const QString& tableName, const QString& recordKey)
{
    ensureSyncDeletionsTable();
    sql::execute(m_db,
                 u"INSERT OR REPLACE INTO sync_deletions (table_name, record_key, deleted_at) "
                  "VALUES (?, ?, ?)"_s,
                 {tableName, recordKey, fields::isoUtc(m_clock.now())});
}

} // namespace orvane
