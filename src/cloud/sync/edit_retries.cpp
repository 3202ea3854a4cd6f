#include "cloud/sync/edit_retries.h"

#include "core/synced_table_names.h"

#include <QStringList>

namespace orvane {

using namespace Qt::StringLiterals;

QSet<QString> EditRetries::tables() const
{
    QSet<QString> names;
    for (auto it = m_tables.cbegin(); it != m_tables.cend(); ++it)
        names.insert(it.key());
    return names;
}

void EditRetries::noteFailure(const QString& table, const QString& error)
{
    Entry& entry = m_tables[table];
    if (!error.isEmpty())
        entry.error = error;
    ++entry.failures;
}

void EditRetries::retryAt(const QString& table, qint64 atMs)
{
    const auto entry = m_tables.find(table);
    if (entry != m_tables.end())
        entry->nextTryAtMs = atMs;
}

QSet<QString> EditRetries::dueBy(qint64 nowMs) const
{
    QSet<QString> due;
    for (auto it = m_tables.cbegin(); it != m_tables.cend(); ++it) {
        if (it->nextTryAtMs <= nowMs)
            due.insert(it.key());
    }
    return due;
}

QSet<QString> EditRetries::waitingAt(qint64 nowMs) const
{
    return tables() - dueBy(nowMs);
}

std::optional<qint64> EditRetries::nextTryAt() const
{
    std::optional<qint64> next;
    for (const Entry& entry : m_tables)
        next = std::min(next.value_or(entry.nextTryAtMs), entry.nextTryAtMs);
    return next;
}

std::optional<QString> EditRetries::repeatedFailures() const
{
    QStringList failures;
    for (const QString& table : syncedTableNames()) {
        const auto entry = m_tables.constFind(table);
        if (entry != m_tables.constEnd() && entry->failures > 1)
            failures.append(table + u": "_s + entry->error);
    }
    if (failures.isEmpty())
        return std::nullopt;
    return failures.join(u"; "_s);
}

} // namespace orvane
