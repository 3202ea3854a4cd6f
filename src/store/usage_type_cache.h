#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <optional>

namespace orvane {

// In-memory mirror of the live usage types and category assignments, so that recording can type every event
// of a batch without a query.
class UsageTypeCache final {
public:
    // The type an event of this category and key gets: its assignment, else its own type when that type
    // exists, else "default".
    QString resolve(const QString& category, const QString& key, const QString& ownType) const;

    static QString assignmentKey(const QString& category, const QString& key);

    bool hasType(const QString& id) const { return m_typeIds.contains(id); }
    void addTypes(const QSet<QString>& ids) { m_typeIds.unite(ids); }
    void addType(const QString& id) { m_typeIds.insert(id); }
    void removeType(const QString& id); // also drops every assignment to it

    std::optional<QString> assignment(const QString& assignmentKey) const;
    void setAssignment(const QString& assignmentKey, const QString& typeId) { m_assignments.insert(assignmentKey, typeId); }
    void addAssignments(const QHash<QString, QString>& assignments);
    void replaceAssignments(QHash<QString, QString> assignments) { m_assignments = std::move(assignments); }

    void clear();

private:
    QSet<QString> m_typeIds;
    QHash<QString, QString> m_assignments; // "category:key" -> usage-type id
};

} // namespace orvane
