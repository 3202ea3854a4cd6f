#include "store/synced_table_store.h"

#include "core/text_limits.h"
#include "store/fitted_value.h"
#include "store/savepoint.h"
#include "store/sql.h"
#include "store/sqlite_service.h"
#include "store/statement_cache.h"
#include "store/store_daos.h"
#include "store/store_fault.h"
#include "store/sync_checkpoint_dao.h"
#include "store/table_columns.h"

#include <SQLiteCpp/Statement.h>

#include <QSet>

#include <algorithm>

#include <stdexcept>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

// "a = ? AND b = ?" over quoted columns.
QString equalities(const QStringList& columns, const QString& joiner)
{
    QStringList parts;
    for (const QString& column : columns)
        parts.append(quoteIdentifier(column) + u" = ?"_s);
    return parts.join(joiner);
}

// Rows changed locally after `since`. From a time not before the epoch on, rows the sync engine wrote
// (local_updated_at 0) cannot match; the condition says so in the words of the partial upload index, so that the
// planner may use it.
QString changedSince(qint64 since)
{
    return since >= 0 ? u"local_updated_at > ? AND local_updated_at > 0"_s : u"local_updated_at > ?"_s;
}

using sql::utf8;

} // namespace

struct SyncedTableStore::Impl {
    explicit Impl(SqliteService& s) : store(s) {}

    SQLite::Database& db() { return store.daos().database; }

    const QStringList& columnsOf(const QString& table) { return columns.names(db(), table); }

    // The table's name quoted, after checking that it is a local table.
    QString tableName(const QString& table) { return columns.quotedTable(db(), table); }

    void checkColumns(const QString& table, const QStringList& wanted) { columns.check(db(), table, wanted); }

    // The values of a row's columns as the table stores them, texts cut to their limits; throws RowRefused for a value
    // of the wrong type for its column.
    QVariantList storedValues(const QString& table, const QVariantMap& row, const QStringList& names)
    {
        const QList<TableColumn>& details = columns.details(db(), table);
        QVariantList values;
        values.reserve(names.size());
        for (const QString& name : names) {
            const auto column = std::find_if(details.begin(), details.end(),
                                             [&name](const TableColumn& c) { return c.name == name; });
            values.append(text_limits::boundedValue(name, fittedValue(table, *column, row.value(name))));
        }
        return values;
    }

    // The row's columns that the local table has, in the row's order.
    QStringList localColumns(const QString& table, const QVariantMap& row, bool withoutId)
    {
        const QStringList& known = columnsOf(table);
        QStringList kept;
        for (auto it = row.constBegin(); it != row.constEnd(); ++it) {
            if (withoutId && it.key() == u"id"_s)
                continue;
            if (known.contains(it.key()))
                kept.append(it.key());
        }
        return kept;
    }

    SyncCheckpointDao& checkpoints()
    {
        return store.daos().syncCheckpoints; // opens the store, which sets up its data-access objects
    }

    SqliteService& store;
    TableColumns columns;
};

SyncedTableStore::SyncedTableStore(SqliteService& store) : m_impl(std::make_unique<Impl>(store)) {}

SyncedTableStore::~SyncedTableStore() = default;

QStringList SyncedTableStore::columns(const QString& table)
{
    return m_impl->columnsOf(table);
}

qint64 SyncedTableStore::rowCount(const QString& table)
{
    return sql::scalar(m_impl->db(), u"SELECT COUNT(*) FROM %1"_s.arg(m_impl->tableName(table))).toLongLong();
}

ChangedRowsPage SyncedTableStore::changedRows(const QString& table, qint64 since, ChangeCursor cursor, int limit)
{
    // The range starts at the cursor, so that each page reads only its own rows.
    const QString query = u"SELECT rowid, * FROM %1 WHERE %2 AND local_updated_at >= ? AND "
                          u"(local_updated_at > ? OR rowid > ?) ORDER BY local_updated_at, rowid LIMIT ?"_s
                              .arg(m_impl->tableName(table), changedSince(since));
    SQLite::Statement statement(m_impl->db(), utf8(query));
    sql::bindValues(statement, {since, cursor.localUpdatedAt, cursor.localUpdatedAt, cursor.rowId, limit});
    ChangedRowsPage page;
    page.next = cursor;
    // The names once for the page: every row's map shares them.
    const int count = statement.getColumnCount();
    QStringList names;
    for (int i = 1; i < count; ++i)
        names.append(QString::fromUtf8(statement.getColumnName(i)));
    while (statement.executeStep()) {
        QVariantMap row;
        for (int i = 1; i < count; ++i)
            row.insert(names[i - 1], sql::value(statement.getColumn(i)));
        page.next = {row.value(u"local_updated_at"_s).toLongLong(), qint64(statement.getColumn(0).getInt64())};
        page.rows.append(std::move(row));
        page.rowIds.append(page.next.rowId);
    }
    page.more = page.rows.size() >= limit;
    return page;
}

qint64 SyncedTableStore::countChangedRows(const QString& table, qint64 since)
{
    const QString query = u"SELECT COUNT(*) FROM %1 WHERE %2"_s.arg(m_impl->tableName(table), changedSince(since));
    return sql::scalar(m_impl->db(), query, {since}).toLongLong();
}

QList<QVariantMap> SyncedTableStore::rowsByKeys(const QString& table, const QStringList& keyColumns,
                                                const QList<QVariantList>& keys)
{
    m_impl->checkColumns(table, keyColumns);
    QStringList conditions;
    for (const QString& column : keyColumns)
        conditions.append(quoteIdentifier(column) + u" = ?"_s); // a column of numbers takes the text as a number
    const QString query =
        u"SELECT * FROM %1 WHERE %2 LIMIT 1"_s.arg(m_impl->tableName(table), conditions.join(u" AND "_s));
    SQLite::Statement statement(m_impl->db(), utf8(query));
    QList<QVariantMap> found;
    for (const QVariantList& key : keys) {
        if (key.size() != keyColumns.size())
            continue;
        QVariantList asText;
        for (const QVariant& value : key)
            asText.append(value.toString());
        sql::bindValues(statement, asText);
        if (statement.executeStep())
            found.append(sql::currentRow(statement));
        statement.reset();
    }
    return found;
}

MergeOutcome SyncedTableStore::mergeRows(const QString& table, const QStringList& matchColumns,
                                         const QList<QVariantMap>& rows, const MatchArgs& matchArgs,
                                         const Decide& decide)
{
    MergeOutcome outcome;
    if (rows.isEmpty())
        return outcome;
    m_impl->checkColumns(table, matchColumns);
    SQLite::Database& db = m_impl->db();
    const QString name = m_impl->tableName(table);
    // The first match column leads the lookup; the others are compared without their indexes, so that the
    // planner does not walk an index of a column with few distinct values (an application key).
    QStringList terms;
    for (const QString& column : matchColumns)
        terms.append((terms.isEmpty() ? QString() : u"+"_s) + quoteIdentifier(column) + u" = ?"_s);
    const QString match = terms.join(u" AND "_s);
    const QString find = u"SELECT * FROM %1 WHERE %2 LIMIT 1"_s.arg(name, match);
    StatementCache statements(db); // the lookup, and the insert and update of each set of columns

    // One transaction for the page. Each row's write is a single statement, which SQLite undoes by itself when
    // it fails, so a failed row leaves nothing behind without a savepoint of its own. Texts are bounded like
    // imported ones: another device, or anyone holding the account's key, may have written any length.
    Savepoint batch(db, "merge_server_rows");
    for (int position = 0; position < rows.size(); ++position) {
        const QVariantMap& row = rows[position];
        try {
            // A row the local row cannot be found for is refused, never written as a row of its own.
            for (const QString& column : matchColumns) {
                if (row.value(column).isNull())
                    throw RowRefused(u"a row without a value for %1"_s.arg(column).toStdString());
            }
            const QVariantList args = matchArgs(row);
            std::optional<QVariantMap> local;
            {
                const StatementUse lookup = statements.get(find);
                sql::bindValues(*lookup, args);
                if (lookup->executeStep())
                    local = sql::currentRow(*lookup);
            }
            const MergeAction action = decide(row, local);
            switch (action) {
            case MergeAction::Skip:
                continue;
            case MergeAction::Insert: {
                const QStringList cols = m_impl->localColumns(table, row, false);
                const StatementUse insert = statements.get(u"I:"_s + cols.join(u','), [&] {
                    QStringList quotedCols;
                    for (const QString& c : cols)
                        quotedCols.append(quoteIdentifier(c));
                    return u"INSERT OR REPLACE INTO %1 (%2) VALUES (%3)"_s.arg(name, quotedCols.join(u", "_s),
                                                                              sql::placeholders(cols.size()));
                });
                sql::bindValues(*insert, m_impl->storedValues(table, row, cols));
                insert->exec();
                break;
            }
            case MergeAction::Update:
            case MergeAction::Supersede: {
                QVariantMap written = row;
                if (action == MergeAction::Supersede)
                    written.insert(u"local_updated_at"_s, qint64(0));
                const QStringList cols = m_impl->localColumns(table, written, true);
                if (cols.isEmpty())
                    break;
                const StatementUse update = statements.get(u"U:"_s + cols.join(u','), [&] {
                    return u"UPDATE %1 SET %2 WHERE %3"_s.arg(name, equalities(cols, u", "_s), match);
                });
                QVariantList values = m_impl->storedValues(table, written, cols);
                values.append(args);
                sql::bindValues(*update, values);
                update->exec();
                break;
            }
            }
            ++outcome.written;
        } catch (const std::exception& e) {
            // A failure of the store itself (a lock, a full disk) is no verdict on the row: the batch ends with
            // nothing of it written, for the caller to try again.
            if (!isRecordsOwnFault(e))
                throw;
            outcome.failedPositions.append(position);
            outcome.errors.append(QString::fromUtf8(e.what()));
        }
    }
    batch.release();
    return outcome;
}

int SyncedTableStore::markLiveRowsChanged(const QString& table)
{
    return sql::execute(m_impl->db(), u"UPDATE %1 SET local_updated_at = 1 WHERE is_deleted = 0 AND "
                                      u"local_updated_at <= 0"_s.arg(m_impl->tableName(table)));
}

qint64 SyncedTableStore::liveRowCount(const QString& table)
{
    return sql::scalar(m_impl->db(), u"SELECT COUNT(*) FROM %1 WHERE is_deleted = 0"_s.arg(m_impl->tableName(table)))
        .toLongLong();
}

void SyncedTableStore::stampEdits(const QString& table, const QList<EditStamp>& stamps)
{
    if (stamps.isEmpty())
        return;
    const bool hasUpdatedAt = m_impl->columnsOf(table).contains(u"updated_at"_s);
    SQLite::Database& db = m_impl->db();
    const QString assignments = hasUpdatedAt ? u"updated_at = COALESCE(?, updated_at), hlc_device_id = ?"_s
                                             : u"hlc_device_id = ?"_s;
    SQLite::Statement update(
        db, utf8(u"UPDATE %1 SET %2 WHERE rowid = ?"_s.arg(m_impl->tableName(table), assignments)));
    Savepoint batch(db, "edit_stamps");
    for (const EditStamp& stamp : stamps) {
        QVariantList values;
        if (hasUpdatedAt)
            values.append(stamp.updatedAt ? QVariant(*stamp.updatedAt) : QVariant());
        values.append(stamp.deviceId);
        values.append(stamp.rowId);
        sql::bindValues(update, values);
        update.exec();
        update.reset();
    }
    batch.release();
}

void SyncedTableStore::markUploaded(const QString& table, const QList<QVariantMap>& rows)
{
    if (table != u"usage_events"_s || rows.isEmpty())
        return;
    SQLite::Database& db = m_impl->db();
    SQLite::Statement update(db, "UPDATE usage_events SET local_updated_at = 0 WHERE id = ? AND "
                                 "local_updated_at = ? AND local_updated_at > 0 AND is_deleted = 0");
    Savepoint batch(db, "uploaded_rows");
    for (const QVariantMap& row : rows) {
        sql::bindValues(update, {row.value(u"id"_s), row.value(u"local_updated_at"_s)});
        update.exec();
        update.reset();
    }
    batch.release();
}

void SyncedTableStore::setServerTimes(const QString& table, const QString& idColumn,
                                      const QList<QPair<QVariant, qint64>>& times)
{
    if (times.isEmpty())
        return;
    m_impl->checkColumns(table, {idColumn});
    SQLite::Database& db = m_impl->db();
    SQLite::Statement update(db, utf8(u"UPDATE %1 SET server_updated_at = ? WHERE %2 = ?"_s.arg(
                                     m_impl->tableName(table), quoteIdentifier(idColumn))));
    Savepoint batch(db, "server_times");
    for (const auto& [id, time] : times) {
        sql::bindValues(update, {time, id});
        update.exec();
        update.reset();
    }
    batch.release();
}

QList<QVariantMap> SyncedTableStore::uploadedTombstones(const QString& table, qint64 before, qint64 uploadedUpTo)
{
    const QString query = u"SELECT rowid, * FROM %1 WHERE is_deleted = 1 AND MAX(local_updated_at, server_updated_at) < ? "
                          u"AND local_updated_at <= ? AND server_updated_at > 0"_s.arg(m_impl->tableName(table));
    SQLite::Statement statement(m_impl->db(), utf8(query));
    sql::bindValues(statement, {before, uploadedUpTo});
    QList<QVariantMap> found;
    while (statement.executeStep()) {
        QVariantMap row = sql::currentRow(statement);
        row.insert(u"rowid"_s, qint64(statement.getColumn(0).getInt64()));
        found.append(std::move(row));
    }
    return found;
}

int SyncedTableStore::deleteTombstonesBefore(const QString& table, qint64 before)
{
    SQLite::Statement remove(m_impl->db(), utf8(u"DELETE FROM %1 WHERE is_deleted = 1 AND local_updated_at < ?"_s
                                                   .arg(m_impl->tableName(table))));
    remove.bind(1, static_cast<int64_t>(before));
    return remove.exec();
}

int SyncedTableStore::deleteRowsById(const QString& table, const QList<qint64>& rowIds)
{
    if (rowIds.isEmpty())
        return 0;
    SQLite::Database& db = m_impl->db();
    SQLite::Statement remove(db, utf8(u"DELETE FROM %1 WHERE rowid = ?"_s.arg(m_impl->tableName(table))));
    Savepoint batch(db, "delete_rows");
    int removed = 0;
    for (qint64 id : rowIds) {
        remove.bind(1, static_cast<int64_t>(id));
        removed += remove.exec();
        remove.reset();
    }
    batch.release();
    return removed;
}

std::optional<AgreedVersion> SyncedTableStore::agreedVersion(const QString& table, const QString& recordId)
{
    const QVariantMap row = sql::rows(m_impl->db(),
                                      u"SELECT server_updated_at, content_digest FROM sync_agreed_versions "
                                      u"WHERE table_name = ? AND record_id = ?"_s,
                                      {table, recordId})
                                .value(0);
    if (row.isEmpty())
        return std::nullopt;
    return AgreedVersion{recordId, row.value(u"server_updated_at"_s).toLongLong(),
                         row.value(u"content_digest"_s).toString()};
}

void SyncedTableStore::saveAgreedVersions(const QString& table, const QList<AgreedVersion>& versions)
{
    if (versions.isEmpty())
        return;
    SQLite::Database& db = m_impl->db();
    SQLite::Statement save(db, "INSERT INTO sync_agreed_versions (table_name, record_id, server_updated_at, "
                               "content_digest) VALUES (?, ?, ?, ?) ON CONFLICT(table_name, record_id) DO UPDATE SET "
                               "server_updated_at = excluded.server_updated_at, content_digest = excluded.content_digest "
                               "WHERE excluded.server_updated_at >= sync_agreed_versions.server_updated_at");
    Savepoint batch(db, "agreed_versions");
    for (const AgreedVersion& version : versions) {
        sql::bindValues(save, {table, version.recordId, version.serverUpdatedAt, version.contentDigest});
        save.exec();
        save.reset();
    }
    batch.release();
}

std::optional<SyncCheckpoint> SyncedTableStore::checkpoint(const QString& table, const QString& key)
{
    return m_impl->checkpoints().getCheckpoint(table, key);
}

void SyncedTableStore::saveCheckpoint(const SyncCheckpoint& checkpoint)
{
    m_impl->checkpoints().upsertCheckpoint(checkpoint);
}

bool SyncedTableStore::syncedBefore(const QString& table)
{
    return m_impl->checkpoints().syncedUnderAnyKey(table);
}

QList<DeadLetter> SyncedTableStore::deadLetters(const QString& table)
{
    QList<DeadLetter> letters;
    for (const QVariantMap& row :
         sql::rows(m_impl->db(),
                   u"SELECT record_id, fail_count, last_error, first_failed_at, last_failed_at "
                   u"FROM sync_dead_letters WHERE table_name = ?"_s,
                   {table})) {
        letters.append({row.value(u"record_id"_s).toString(), row.value(u"fail_count"_s).toLongLong(),
                        row.value(u"last_error"_s).toString(), row.value(u"first_failed_at"_s).toLongLong(),
                        row.value(u"last_failed_at"_s).toLongLong()});
    }
    return letters;
}

void SyncedTableStore::recordDeadLetter(const QString& table, const QString& recordId, const QString& error,
                                        qint64 nowMs)
{
    sql::execute(m_impl->db(),
                 u"INSERT INTO sync_dead_letters (table_name, record_id, fail_count, last_error, first_failed_at, "
                 u"last_failed_at) VALUES (?, ?, 1, ?, ?, ?) ON CONFLICT(table_name, record_id) DO UPDATE SET "
                 u"fail_count = COALESCE(fail_count, 0) + 1, last_error = excluded.last_error, "
                 u"last_failed_at = excluded.last_failed_at"_s,
                 {table, recordId, error, nowMs, nowMs});
}

void SyncedTableStore::removeDeadLetters(const QString& table, const QStringList& recordIds)
{
    if (recordIds.isEmpty())
        return;
    SQLite::Database& db = m_impl->db();
    SQLite::Statement remove(db, "DELETE FROM sync_dead_letters WHERE table_name = ? AND record_id = ?");
    Savepoint batch(db, "remove_dead_letters");
    for (const QString& id : recordIds) {
        sql::bindValues(remove, {table, id});
        remove.exec();
        remove.reset();
    }
    batch.release();
}

qint64 SyncedTableStore::countDeadLetters(qint64 minFailCount)
{
    return sql::scalar(m_impl->db(), u"SELECT COUNT(*) FROM sync_dead_letters WHERE fail_count >= ?"_s,
                       {minFailCount})
        .toLongLong();
}

} // namespace orvane
