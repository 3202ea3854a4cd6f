#include "store/app_limit_dao.h"

#include "store/sql.h"

namespace orvane {

AppLimitDao::AppLimitDao(SQLite::Database& db, const Clock& clock) : m_db(db), m_clock(clock) {}

void AppLimitDao::createTable(SQLite::Database& db)
{
    db.exec("CREATE TABLE IF NOT EXISTS app_limits (id TEXT PRIMARY KEY, app_key TEXT NOT NULL, device_id TEXT, "
        "category_id TEXT, is_enabled INTEGER NOT NULL, daily_limit_minutes INTEGER NOT NULL, "
        "is_auto_close INTEGER NOT NULL, is_show_dialog INTEGER NOT NULL, warning_minutes INTEGER NOT NULL, "
        "start_minute INTEGER NOT NULL, end_minute INTEGER NOT NULL, updated_at INTEGER NOT NULL, "
        + std::string(sql::kSyncColumns) + ", UNIQUE(app_key))");
}

} // namespace orvane
