#pragma once

#include "core/records/usage_type.h"

#include <QList>
#include <QSet>

#include <SQLiteCpp/Database.h>

namespace orvane {

class Clock;

// Usage types, the categories that classify recorded usage (table usage_types).
class UsageTypeDao final {
public:
    UsageTypeDao(SQLite::Database& db, const Clock& clock);

    static void createTable(SQLite::Database& db);

    QList<UsageType> getAllTypes() const; // live types, in storage order
    QSet<QString> getAllTypeIds() const;
    std::optional<UsageType> getType(const QString& id) const; // live or deleted
    bool isLive(const QString& id) const;
    // Writes the whole row; columns the record does not carry (sync columns) return to their defaults.
    void upsertType(const UsageType& type);
    void deleteType(const QString& id); // soft delete

private:
    SQLite::Database& m_db;
    const Clock& m_clock;
};

} // namespace orvane
