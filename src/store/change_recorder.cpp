#include "store/change_recorder.h"

#include <sqlite3.h>

#include <cstring>

namespace orvane {

namespace {

// Tables kept from usage_events (and the mark of a batch that keeps them): nobody outside the store listens to them.
constexpr const char* kDerivedTables[] = {"usage_day_totals", "usage_day_longest", "usage_device_names",
                                          "usage_summaries_deferred"};

bool isDerivedTable(const char* table)
{
    for (const char* derived : kDerivedTables) {
        if (std::strcmp(table, derived) == 0)
            return true;
    }
    return false;
}

// The sync engine's note of the version each row last agreed on with the backend: written with every merge, and
// no change of data that anybody reacts to.
bool isSyncNote(const char* table)
{
    return std::strcmp(table, "sync_agreed_versions") == 0;
}

bool isReported(const char* table)
{
    return std::strncmp(table, "sqlite_", 7) != 0 && !isDerivedTable(table) && !isSyncNote(table);
}

} // namespace

void ChangeRecorder::attach(sqlite3* connection)
{
    m_connection = connection;
    sqlite3_update_hook(connection, &ChangeRecorder::onUpdate, this);
    sqlite3_commit_hook(connection, &ChangeRecorder::onCommit, this);
    sqlite3_rollback_hook(connection, &ChangeRecorder::onRollback, this);
}

void ChangeRecorder::detach()
{
    if (!m_connection)
        return;
    sqlite3_update_hook(m_connection, nullptr, nullptr);
    sqlite3_commit_hook(m_connection, nullptr, nullptr);
    sqlite3_rollback_hook(m_connection, nullptr, nullptr);
    m_connection = nullptr;
}

QSet<QString> ChangeRecorder::takeCommitted()
{
    QSet<QString> tables;
    for (const std::string& table : m_committed)
        tables.insert(QString::fromStdString(table));
    m_committed.clear();
    return tables;
}

void ChangeRecorder::forget(const QString& table)
{
    m_uncommitted.erase(table.toStdString());
    m_committed.erase(table.toStdString());
}

bool ChangeRecorder::isDerived(const QString& table)
{
    return isDerivedTable(table.toUtf8().constData());
}

void ChangeRecorder::noteCommitted(const QString& table)
{
    const QByteArray name = table.toUtf8();
    if (isReported(name.constData()))
        m_committed.insert(name.toStdString());
}

bool ChangeRecorder::hasRecorded(const QString& table) const
{
    const std::string name = table.toStdString();
    return m_uncommitted.contains(name) || m_committed.contains(name);
}

void ChangeRecorder::onUpdate(void* self, int, const char* database, const char* table, long long)
{
    if (std::strcmp(database, "main") != 0)
        return; // an import's staging file: its rows reach the store's tables only when the import commits
    auto& recorder = *static_cast<ChangeRecorder*>(self);
    // Most writes come in runs on one table: look it up only when it is new.
    if (isReported(table) && !recorder.m_uncommitted.contains(table))
        recorder.m_uncommitted.insert(table);
}

int ChangeRecorder::onCommit(void* self)
{
    auto& recorder = *static_cast<ChangeRecorder*>(self);
    recorder.m_committed.merge(recorder.m_uncommitted);
    recorder.m_uncommitted.clear();
    return 0; // let the commit go ahead
}

void ChangeRecorder::onRollback(void* self)
{
    static_cast<ChangeRecorder*>(self)->m_uncommitted.clear();
}

} // namespace orvane
