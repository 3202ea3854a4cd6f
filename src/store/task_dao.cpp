#include "store/task_dao.h"

#include "store/sql.h"

namespace orvane {

TaskDao::TaskDao(SQLite::Database& db, const Clock& clock) : m_db(db), m_clock(clock) {}

void TaskDao::createTable(SQLite::Database& db)
{
    db.exec("CREATE TABLE IF NOT EXISTS tasks (id TEXT PRIMARY KEY, title TEXT NOT NULL, description TEXT, parent_id TEXT, "
        "category_id TEXT, task_type TEXT DEFAULT 'todo', status TEXT DEFAULT 'pending', priority INTEGER, "
        "start_time INTEGER, last_resume_time INTEGER, end_time INTEGER, due_date INTEGER, "
        "estimated_duration_seconds INTEGER, actual_duration_seconds INTEGER, color TEXT, icon TEXT, "
        "created_at INTEGER NOT NULL, updated_at INTEGER, completed_at INTEGER, is_archived INTEGER DEFAULT 0, "
        "is_locked INTEGER DEFAULT 0, tags TEXT, " + std::string(sql::kSyncColumns) + ")");
}

} // namespace orvane
