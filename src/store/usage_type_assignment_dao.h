#pragma once

#include <QHash>
#include <QString>

#include <SQLiteCpp/Database.h>

#include <optional>

namespace orvane {

class Clock;

// Category assignments: the usage type of every (event category, key) pair (table app_usage_types).
class UsageTypeAssignmentDao final {
public:
    UsageTypeAssignmentDao(SQLite::Database& db, const Clock& clock);

    static void createTable(SQLite::Database& db);

    // Live assignments, from "category:key" to usage-type id.
    QHash<QString, QString> getAllAssignments() const;
    // Replaces any row of the pair, live or deleted, by a live row under a new id; returns that id.
    QString setAssignment(const QString& category, const QString& key, const QString& typeId,
                          const std::optional<QString>& deviceId);
    void deleteAssignmentsByType(const QString& typeId); // soft delete

private:
    SQLite::Database& m_db;
    const Clock& m_clock;
};

} // namespace orvane
