#include "store/usage_type_assignment_dao.h"

#include "core/clock.h"
#include "core/records/field_readers.h"
#include "store/sql.h"
#include "store/usage_type_cache.h"

using namespace Qt::StringLiterals;

namespace orvane {

UsageTypeAssignmentDao::UsageTypeAssignmentDao(SQLite::Database& db, const Clock& clock) : m_db(db), m_clock(clock) {}

void UsageTypeAssignmentDao::createTable(SQLite::Database& db)
{
    db.exec("CREATE TABLE IF NOT EXISTS app_usage_types (id TEXT PRIMARY KEY, category TEXT NOT NULL, key TEXT NOT NULL, "
            "device_id TEXT, type_id TEXT NOT NULL, created_at INTEGER NOT NULL, " + std::string(sql::kSyncColumns)
            + ", UNIQUE(category, key))");
}

QHash<QString, QString> UsageTypeAssignmentDao::getAllAssignments() const
{
    QHash<QString, QString> assignments;
    SQLite::Statement query(m_db, "SELECT category, key, type_id FROM app_usage_types WHERE is_deleted = 0");
    while (query.executeStep()) {
        assignments.insert(UsageTypeCache::assignmentKey(sql::text(query.getColumn(0)), sql::text(query.getColumn(1))),
                           sql::text(query.getColumn(2)));
    }
    return assignments;
}

QString UsageTypeAssignmentDao::setAssignment(const QString& category, const QString& key, const QString& typeId,
                                              const std::optional<QString>& deviceId)
{
    const QString id = sql::newUuid();
    const qint64 now = m_clock.nowMs();
    sql::execute(m_db,
                 u"INSERT OR REPLACE INTO app_usage_types (id, category, key, device_id, type_id, "
                  "created_at, local_updated_at) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                 {id, category, key, fields::nullable(deviceId), typeId, now, now});
    return id;
}

void UsageTypeAssignmentDao::deleteAssignmentsByType(const QString& typeId)
{
    sql::execute(m_db,
                 u"UPDATE app_usage_types SET is_deleted = 1, local_updated_at = ? WHERE type_id = ?"_s,
                 {m_clock.nowMs(), typeId});
}

} // namespace orvane
