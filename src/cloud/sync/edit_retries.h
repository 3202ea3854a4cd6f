#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <optional>

namespace orvane {

// The tables whose local edits failed to go up, each with its own count of failures in a row, the time of its next
// try and its last failure. A table leaves the list as soon as its edits have gone up; the others keep their counts.
class EditRetries final {
public:
    bool isEmpty() const { return m_tables.isEmpty(); }
    QSet<QString> tables() const;
    // One more failure in a row of the table's edits (an empty error keeps the one noted before).
    void noteFailure(const QString& table, const QString& error);
    int failures(const QString& table) const { return m_tables.value(table).failures; }
    void retryAt(const QString& table, qint64 atMs);
    void wentUp(const QString& table) { m_tables.remove(table); }
    void clear() { m_tables.clear(); }
    // The tables whose next try has come by `nowMs`, and those still waiting for theirs.
    QSet<QString> dueBy(qint64 nowMs) const;
    QSet<QString> waitingAt(qint64 nowMs) const;
    std::optional<qint64> nextTryAt() const;
    // The tables that failed more than once in a row, as "table: error" in sync order; nothing while none has.
    std::optional<QString> repeatedFailures() const;

private:
    struct Entry {
        int failures = 0;
        qint64 nextTryAtMs = 0;
        QString error;
    };
    QHash<QString, Entry> m_tables;
};

} // namespace orvane
