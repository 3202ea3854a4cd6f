#include "store/slug_alias_dao.h"

#include "core/clock.h"
#include "core/records/field_readers.h"
#include "store/sql.h"

using namespace Qt::StringLiterals;

namespace orvane {

SlugAliasDao::SlugAliasDao(SQLite::Database& db, const Clock& clock) : m_db(db), m_clock(clock) {}

void SlugAliasDao::createTable(SQLite::Database& db)
{
    db.exec("CREATE TABLE IF NOT EXISTS slug_aliases (id TEXT PRIMARY KEY, key TEXT, device_id TEXT, slug TEXT, "
        "updated_at INTEGER NOT NULL, " + std::string(sql::kSyncColumns) + ", UNIQUE(key))");
}

std::optional<QString> SlugAliasDao::getAliasByKey(const QString& key)
{
    const QVariant slug =
        sql::scalar(m_db, u"SELECT slug FROM slug_aliases WHERE key = ? AND is_deleted = 0 LIMIT 1"_s, {key});
    if (slug.isNull())
        return std::nullopt;
    return slug.toString();
}

QList<SlugAliasRecord> SlugAliasDao::getAliasesByPrefix(const QString& prefix)
{
    // The prefix is matched literally: its own % and _ are escaped.
    QString pattern = prefix;
    pattern.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('%'), QLatin1String("\\%"))
        .replace(QLatin1Char('_'), QLatin1String("\\_"));
    QList<SlugAliasRecord> aliases;
    for (const QVariantMap& row :
         sql::rows(m_db,
                   u"SELECT id, key, slug FROM slug_aliases WHERE key LIKE ? ESCAPE '\\' AND is_deleted = 0"_s,
                   {pattern + QLatin1Char('%')}))
        aliases.append(SlugAliasRecord::fromMap(row));
    return aliases;
}

QHash<QString, QString> SlugAliasDao::getAliasMapByPrefix(const QString& prefix)
{
    QHash<QString, QString> map;
    for (const SlugAliasRecord& alias : getAliasesByPrefix(prefix))
        map.insert(alias.key.mid(prefix.size()), alias.slug);
    return map;
}

QString SlugAliasDao::setAlias(const QString& key, const QString& slug, const std::optional<QString>& deviceId)
{
    const QString id = sql::newUuid();
    const qint64 now = m_clock.nowMs();
    sql::execute(m_db,
                 u"INSERT OR REPLACE INTO slug_aliases (id, key, device_id, slug, updated_at, "
                  "local_updated_at) VALUES (?, ?, ?, ?, ?, ?)"_s,
                 {id, key, fields::nullable(deviceId), slug, now, now});
    return id;
}

void SlugAliasDao::deleteAlias(const QString& key)
{
    sql::execute(m_db, u"UPDATE slug_aliases SET is_deleted = 1, local_updated_at = ? WHERE key = ?"_s,
                 {m_clock.nowMs(), key});
}

} // namespace orvane
