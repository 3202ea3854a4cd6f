#include "store/task_session_dao.h"

#include "store/sql.h"

namespace orvane {

TaskSessionDao::TaskSessionDao(SQLite::Database& db, const Clock& clock) : m_db(db), m_clock(clock) {}

void TaskSessionDao::createTable(SQLite::Database& db)
{
    db.exec("CREATE TABLE IF NOT EXISTS task_sessions (id TEXT PRIMARY KEY, task_id TEXT NOT NULL, "
        "start_time INTEGER NOT NULL, end_time INTEGER, duration_seconds INTEGER, created_at INTEGER NOT NULL, "
        "updated_at INTEGER, meta TEXT, " + std::string(sql::kSyncColumns) + ", "
        "FOREIGN KEY(task_id) REFERENCES tasks(id))");
}

} // namespace orvane
