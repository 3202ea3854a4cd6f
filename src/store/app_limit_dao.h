#pragma once

#include "core/records/app_limit_rule.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QStringList>

#include <SQLiteCpp/Database.h>

#include <optional>

namespace orvane {

class Clock;

// Daily limit rules (table app_limits).
class AppLimitDao final {
public:
    AppLimitDao(SQLite::Database& db, const Clock& clock);

    static void createTable(SQLite::Database& db);


    QList<AppLimitRule> getAppLimits(); // live rules by app_key
    std::optional<AppLimitRule> getAppLimitByKey(const QString& appKey);
    // Inserts or replaces the rule of its app_key (a deleted one comes back live); returns the row id.
    QString upsertAppLimit(const AppLimitRule& rule);
    void deleteAppLimit(const QString& appKey);
    // Seconds of the "app" and "site" events of every device that start on the local day, per key; keys without
    // use are absent. Keys match exactly.
    QHash<QString, qint64> getAppUsageSecondsByKeysForDate(const QDate& day, const QStringList& keys);
    // Keys of the live category assignments of a usage type.
    QStringList getAppKeysByCategoryId(const QString& typeId);

private:
    SQLite::Database& m_db;
    const Clock& m_clock;
};

} // namespace orvane
