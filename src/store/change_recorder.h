#pragma once

#include <QSet>
#include <QString>

#include <set>
#include <string>

struct sqlite3;

namespace orvane {

// Notes which tables each committed transaction of one connection wrote, through SQLite's own hooks, so that
// every writer (repository calls, sync merges, imports, triggers) is seen without each one telling. A transaction
// that rolls back leaves nothing. Derived tables that triggers keep, the sync engine's note of agreed versions,
// SQLite's own tables and attached files are left out.
class ChangeRecorder final {
public:
    void attach(sqlite3* connection);
    void detach();

    // The tables written by the transactions committed since the last call.
    QSet<QString> takeCommitted();
    // Forgets a table written so far (a write the rest of the system must not hear of).
    void forget(const QString& table);
    bool hasRecorded(const QString& table) const;
    // Records a table as written by a committed transaction (every table of a file that took the store's place).
    void noteCommitted(const QString& table);

    // A table kept from usage_events by triggers, which nobody outside the store listens to.
    static bool isDerived(const QString& table);

private:
    static void onUpdate(void* self, int operation, const char* database, const char* table, long long rowId);
    static int onCommit(void* self);
    static void onRollback(void* self);

    sqlite3* m_connection = nullptr;
    std::set<std::string, std::less<>> m_uncommitted;
    std::set<std::string, std::less<>> m_committed;
};

} // namespace orvane
