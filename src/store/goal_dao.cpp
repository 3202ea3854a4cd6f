#include "store/goal_dao.h"

#include "store/sql.h"

namespace orvane {

GoalDao::GoalDao(SQLite::Database& db, const Clock& clock) : m_db(db), m_clock(clock) {}

void GoalDao::createTable(SQLite::Database& db)
{
    db.exec("CREATE TABLE IF NOT EXISTS goals (id TEXT PRIMARY KEY, title TEXT NOT NULL, description TEXT, "
        "target_type TEXT DEFAULT 'increase', metric_type TEXT DEFAULT 'category', metric_key TEXT, "
        "target_minutes INTEGER NOT NULL DEFAULT 60, period TEXT DEFAULT 'daily', is_active INTEGER DEFAULT 1, "
        "current_streak INTEGER DEFAULT 0, longest_streak INTEGER DEFAULT 0, sort_order INTEGER DEFAULT 0, "
        "created_at INTEGER NOT NULL, updated_at INTEGER, last_achieved_at INTEGER, "
        + std::string(sql::kSyncColumns) + ")");
    db.exec("CREATE TABLE IF NOT EXISTS goal_records (id TEXT PRIMARY KEY, goal_id TEXT NOT NULL, date INTEGER NOT NULL, "
        "actual_minutes INTEGER NOT NULL DEFAULT 0, target_minutes INTEGER NOT NULL DEFAULT 0, "
        "is_achieved INTEGER DEFAULT 0, created_at INTEGER NOT NULL, " + std::string(sql::kSyncColumns) + ")");
}

} // namespace orvane
