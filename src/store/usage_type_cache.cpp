#include "store/usage_type_cache.h"

using namespace Qt::StringLiterals;

namespace orvane {

QString UsageTypeCache::resolve(const QString& category, const QString& key, const QString& ownType) const
{
    const auto assigned = m_assignments.constFind(assignmentKey(category, key));
    if (assigned != m_assignments.constEnd())
        return *assigned;
    return m_typeIds.contains(ownType) ? ownType : u"default"_s;
}

QString UsageTypeCache::assignmentKey(const QString& category, const QString& key)
{
    return category + u':' + key;
}

void UsageTypeCache::removeType(const QString& id)
{
    m_typeIds.remove(id);
    m_assignments.removeIf([&id](const auto& entry) { return entry.value() == id; });
}

std::optional<QString> UsageTypeCache::assignment(const QString& assignmentKey) const
{
    const auto found = m_assignments.constFind(assignmentKey);
    if (found == m_assignments.constEnd())
        return std::nullopt;
    return *found;
}

void UsageTypeCache::addAssignments(const QHash<QString, QString>& assignments)
{
    for (auto it = assignments.constBegin(); it != assignments.constEnd(); ++it)
        m_assignments.insert(it.key(), it.value());
}

void UsageTypeCache::clear()
{
    m_typeIds.clear();
    m_assignments.clear();
}

} // namespace orvane
