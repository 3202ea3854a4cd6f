#pragma once

#include "core/records/slug_alias_record.h"

#include <QHash>
#include <QList>

#include <SQLiteCpp/Database.h>

#include <optional>

namespace orvane {

class Clock;

// Display aliases of applications, websites and devices (table slug_aliases).
class SlugAliasDao final {
public:
    SlugAliasDao(SQLite::Database& db, const Clock& clock);

    static void createTable(SQLite::Database& db);


    std::optional<QString> getAliasByKey(const QString& key); // the live alias's slug
    // Live aliases whose key begins with the prefix (ASCII case ignored; the prefix is matched literally).
    QList<SlugAliasRecord> getAliasesByPrefix(const QString& prefix);
    // The same as a map from the key without the prefix to the slug.
    QHash<QString, QString> getAliasMapByPrefix(const QString& prefix);
    // Replaces the alias of the key (live or deleted) with a new row; returns its new id.
    QString setAlias(const QString& key, const QString& slug, const std::optional<QString>& deviceId);
    void deleteAlias(const QString& key);

private:
    SQLite::Database& m_db;
    const Clock& m_clock;
};

} // namespace orvane
