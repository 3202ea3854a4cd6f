#include "store/usage_type_dao.h"

#include "core/clock.h"
#include "core/records/field_readers.h"
#include "store/sql.h"

using namespace Qt::StringLiterals;

namespace orvane {

UsageTypeDao::UsageTypeDao(SQLite::Database& db, const Clock& clock) : m_db(db), m_clock(clock) {}

void UsageTypeDao::createTable(SQLite::Database& db)
{
    db.exec("CREATE TABLE IF NOT EXISTS usage_types (id TEXT PRIMARY KEY, label TEXT NOT NULL, description TEXT, "
            "color TEXT, icon TEXT, created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL, "
            + std::string(sql::kSyncColumns) + ")");
}

QList<UsageType> UsageTypeDao::getAllTypes() const
{
    QList<UsageType> types;
    for (const auto& row : sql::rows(m_db, u"SELECT * FROM usage_types WHERE is_deleted = 0"_s))
        types.append(UsageType::fromMap(row));
    return types;
}

QSet<QString> UsageTypeDao::getAllTypeIds() const
{
    QSet<QString> ids;
    SQLite::Statement query(m_db, "SELECT id FROM usage_types WHERE is_deleted = 0");
    while (query.executeStep())
        ids.insert(sql::text(query.getColumn(0)));
    return ids;
}

std::optional<UsageType> UsageTypeDao::getType(const QString& id) const
{
    const auto found = sql::rows(m_db, u"SELECT * FROM usage_types WHERE id = ?"_s, {id});
    if (found.isEmpty())
        return std::nullopt;
    return UsageType::fromMap(found.first());
}

bool UsageTypeDao::isLive(const QString& id) const
{
    return sql::scalar(m_db, u"SELECT 1 FROM usage_types WHERE id = ? AND is_deleted = 0"_s, {id})
        .isValid();
}

void UsageTypeDao::upsertType(const UsageType& type)
{
    sql::execute(m_db,
                 u"INSERT OR REPLACE INTO usage_types (id, label, description, color, icon, created_at, "
                  "updated_at, local_updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                 {type.id, type.label, fields::nullable(type.description), fields::nullable(type.color), type.icon,
                  type.createdAt.toMSecsSinceEpoch(), type.updatedAt.toMSecsSinceEpoch(), m_clock.nowMs()});
}

void UsageTypeDao::deleteType(const QString& id)
{
    sql::execute(m_db, u"UPDATE usage_types SET is_deleted = 1, local_updated_at = ? WHERE id = ?"_s,
                 {m_clock.nowMs(), id});
}

} // namespace orvane
