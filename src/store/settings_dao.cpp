#include "store/settings_dao.h"

#include "store/sql.h"

namespace orvane {

SettingsDao::SettingsDao(SQLite::Database& db, const Clock& clock) : m_db(db), m_clock(clock) {}

void SettingsDao::createTable(SQLite::Database& db)
{
    db.exec("CREATE TABLE IF NOT EXISTS app_settings (key TEXT NOT NULL, device_id TEXT, value TEXT NOT NULL, "
            "updated_at INTEGER NOT NULL, " + std::string(sql::kSyncColumns) + ", PRIMARY KEY (key))");
}

} // namespace orvane
