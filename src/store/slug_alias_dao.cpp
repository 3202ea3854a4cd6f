#include "store/slug_alias_dao.h"

#include "store/sql.h"

namespace orvane {

SlugAliasDao::SlugAliasDao(SQLite::Database& db, const Clock& clock) : m_db(db), m_clock(clock) {}

void SlugAliasDao::createTable(SQLite::Database& db)
{
    db.exec("CREATE TABLE IF NOT EXISTS slug_aliases (id TEXT PRIMARY KEY, key TEXT, device_id TEXT, slug TEXT, "
        "updated_at INTEGER NOT NULL, " + std::string(sql::kSyncColumns) + ", UNIQUE(key))");
}

} // namespace orvane
