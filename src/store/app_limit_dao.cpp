#include "store/app_limit_dao.h"

#include "core/clock.h"
#include "core/records/field_readers.h"
#include "store/day_range.h"
#include "store/sql.h"
#include "store/usage_event_dao.h"

using namespace Qt::StringLiterals;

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

QList<AppLimitRule> AppLimitDao::getAppLimits()
{
    QList<AppLimitRule> rules;
    for (const QVariantMap& row :
         sql::rows(m_db, u"SELECT * FROM app_limits WHERE is_deleted = 0 ORDER BY app_key ASC"_s))
        rules.append(AppLimitRule::fromMap(row));
    return rules;
}

std::optional<AppLimitRule> AppLimitDao::getAppLimitByKey(const QString& appKey)
{
    const QList<QVariantMap> rows = sql::rows(
        m_db, u"SELECT * FROM app_limits WHERE app_key = ? AND is_deleted = 0 LIMIT 1"_s, {appKey});
    if (rows.isEmpty())
        return std::nullopt;
    return AppLimitRule::fromMap(rows.first());
}

QString AppLimitDao::upsertAppLimit(const AppLimitRule& rule)
{
    const QString id = rule.id.value_or(sql::newUuid());
    sql::execute(m_db,
                 u"INSERT OR REPLACE INTO app_limits (id, app_key, device_id, category_id, is_enabled, "
                  "daily_limit_minutes, is_auto_close, is_show_dialog, warning_minutes, start_minute, "
                  "end_minute, updated_at, local_updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                 {id, rule.appKey, fields::nullable(rule.deviceId), fields::nullable(rule.categoryId),
                  rule.isEnabled ? 1 : 0, rule.dailyLimitMinutes, rule.isAutoClose ? 1 : 0, rule.isShowDialog ? 1 : 0,
                  rule.warningMinutes, rule.startMinute, rule.endMinute, rule.updatedAt.toMSecsSinceEpoch(),
                  m_clock.nowMs()});
    return id;
}

void AppLimitDao::deleteAppLimit(const QString& appKey)
{
    sql::execute(m_db, u"UPDATE app_limits SET is_deleted = 1, local_updated_at = ? WHERE app_key = ?"_s,
                 {m_clock.nowMs(), appKey});
}

QHash<QString, qint64> AppLimitDao::getAppUsageSecondsByKeysForDate(const QDate& day, const QStringList& keys)
{
    QHash<QString, qint64> seconds;
    if (keys.isEmpty())
        return seconds;
    const DayRange range = DayRange::of(day);
    QVariantList values{range.start, range.end};
    for (const QString& key : keys)
        values.append(key);
    const QList<QVariantMap> rows = sql::rows(
        m_db,
        u"SELECT key, COALESCE(SUM(duration_seconds), 0) AS seconds FROM "_s + UsageEventDao::eventsByTime()
            + u" WHERE start_time >= ? AND start_time < ? AND category IN ('app', 'site') AND key IN ("_s
            + sql::placeholders(keys.size()) + u") AND is_deleted = 0 GROUP BY key"_s,
        values);
    for (const QVariantMap& row : rows)
        seconds.insert(row.value(u"key"_s).toString(), row.value(u"seconds"_s).toLongLong());
    return seconds;
}

QStringList AppLimitDao::getAppKeysByCategoryId(const QString& typeId)
{
    QStringList keys;
    for (const QVariantMap& row : sql::rows(
             m_db, u"SELECT key FROM app_usage_types WHERE type_id = ? AND is_deleted = 0"_s, {typeId}))
        keys.append(row.value(u"key"_s).toString());
    return keys;
}

} // namespace orvane
