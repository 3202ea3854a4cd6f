#include "store/table_transfer_store.h"

#include "store/fitted_value.h"
#include "store/imported_row_check.h"
#include "store/replacement_database.h"
#include "store/savepoint.h"
#include "store/slice_length.h"
#include "store/sql.h"
#include "store/sqlite_service.h"
#include "store/statement_cache.h"
#include "store/store_daos.h"
#include "store/store_fault.h"
#include "store/table_columns.h"
#include "store/table_write_failed.h"
#include "store/usage_day_totals.h"

#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include <QElapsedTimer>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <exception>
#include <limits>
#include <vector>

#include <stdexcept>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

using sql::utf8;

qint64 lastChangeOf(const QList<QPair<QString, QVariant>>& row)
{
    qint64 last = 0;
    for (const auto& [name, value] : row) {
        if (name == u"local_updated_at"_s || name == u"server_updated_at"_s)
            last = std::max(last, value.toLongLong());
    }
    return last;
}

// The column sets a local table keeps unique: its primary key, then the columns of each other unique index
// (partial indexes and those over expressions aside, which no table of the store has).
QList<QStringList> uniqueKeysOf(SQLite::Database& db, const QString& table, const QList<TableColumn>& columns)
{
    QList<QStringList> keys;
    QList<const TableColumn*> primary;
    for (const TableColumn& column : columns) {
        if (column.primaryKeyPosition != 0)
            primary.append(&column);
    }
    std::sort(primary.begin(), primary.end(),
              [](const TableColumn* a, const TableColumn* b) { return a->primaryKeyPosition < b->primaryKeyPosition; });
    if (!primary.isEmpty()) {
        QStringList names;
        for (const TableColumn* column : std::as_const(primary))
            names.append(column->name);
        keys.append(names);
    }
    SQLite::Statement indexes(db, "SELECT name FROM pragma_index_list(?, 'main') WHERE \"unique\" = 1 "
                                  "AND partial = 0 ORDER BY seq");
    indexes.bind(1, utf8(table));
    while (indexes.executeStep()) {
        SQLite::Statement info(db, "SELECT name FROM pragma_index_info(?, 'main') ORDER BY seqno");
        info.bind(1, indexes.getColumn(0).getString());
        QStringList names;
        bool plain = true;
        while (info.executeStep()) {
            plain = plain && !info.getColumn(0).isNull();
            names.append(QString::fromStdString(info.getColumn(0).getString()));
        }
        if (plain && !names.isEmpty() && !keys.contains(names))
            keys.append(names);
    }
    return keys;
}

} // namespace

KeyRepeated::KeyRepeated(QStringList keyColumns, QVariantList keyValues)
    : std::runtime_error("a row repeats the key " + utf8(keyColumns.join(u", "_s)) + " of an earlier row")
    , columns(std::move(keyColumns))
    , values(std::move(keyValues))
{
}

struct TableTransferStore::Impl {
    explicit Impl(SqliteService* s, SQLite::Database* d) : store(s), database(d) {}

    SQLite::Database& db() { return database ? *database : store->daos().database; }

    SqliteService* store;        // null when reading through a connection of its own
    SQLite::Database* database; // that connection
    TableColumns columns;
    std::function<void()> beforeRow; // see setRowCheck
};

namespace {

constexpr const char* kStage = "import_stage"; // the schema name of the attached staging file

void removeStagingFile(const QString& path)
{
    if (path == u":memory:"_s)
        return;
    QFile::remove(path);
    QFile::remove(path + u"-journal"_s);
}

// An import is first written, in slices, into a file of its own attached to the connection (tables of the same
// names under the schema "import_stage", without constraints). Until commit() the store's tables stay as they
// were: the jobs that run between two slices see none of the import, and an import that is cancelled, fails or
// dies with the app leaves them untouched. An import that replaces every table it writes then builds a whole new
// file from the staged rows and the store's other tables, in slices too, and swaps it in for the store's file in
// one short last step (ReplacementDatabase); one that merges (or writes into a store in memory) copies the staged
// rows into the store's tables in one transaction.
// Each staged row keeps the columns it was given (by its signature: the columns' names) and its own last change,
// so that the copy writes and weighs it as the row itself.
class StagedImport final : public TableTransferStore::Import {
public:
    StagedImport(SqliteService& store, SQLite::Database& db, TableColumns& columns, QString stagingPath)
        : m_store(store), m_db(db), m_columns(columns), m_stagingPath(std::move(stagingPath))
    {
        removeStagingFile(m_stagingPath); // what an import killed half-way left behind
        SQLite::Statement attach(m_db, std::string("ATTACH DATABASE ? AS ") + kStage);
        attach.bind(1, utf8(m_stagingPath));
        attach.exec();
        // The staging file is thrown away after the import, whatever happens: it needs neither a journal nor syncs.
        m_db.exec(std::string("PRAGMA ") + kStage + ".journal_mode = OFF");
        m_db.exec(std::string("PRAGMA ") + kStage + ".synchronous = OFF");
        // Where each table ends now: rows written after this by other jobs are kept by a replace.
        SQLite::Statement tables(m_db, "SELECT name FROM main.sqlite_master WHERE type = 'table' "
                                       "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
        while (tables.executeStep()) {
            const QString table = QString::fromStdString(tables.getColumn(0).getString());
            SQLite::Statement last(m_db, utf8(u"SELECT IFNULL(MAX(rowid), 0) FROM main."_s + quoteIdentifier(table)));
            last.executeStep();
            m_lastRowids.insert(table, last.getColumn(0).getInt64());
        }
    }

    ~StagedImport() override
    {
        if (!m_attached) {
            removeStagingFile(m_stagingPath);
            return;
        }
        try {
            detachStaging();
        } catch (const std::exception&) {
            return; // still attached: the file is left for the next import to remove
        }
        removeStagingFile(m_stagingPath);
    }

    void clearTable(const QString& table) override
    {
        Staged& staged = stagedTable(table);
        staged.cleared = true;
        openSlice();
        m_db.exec(utf8(u"DELETE FROM "_s + staged.name));
    }

    void writeRow(const QString& table, const QList<QPair<QString, QVariant>>& row,
                  const WriteOptions& options) override
    {
        const QList<TableColumn>& known = m_columns.details(m_db, table);
        QList<QPair<QString, QVariant>> fitted;
        fitted.reserve(row.size());
        for (const auto& [name, value] : row) {
            const auto column = std::find_if(known.begin(), known.end(),
                                             [&name](const TableColumn& c) { return c.name == name; });
            if (column == known.end())
                throw std::runtime_error("no such column: " + utf8(table) + "." + utf8(name));
            fitted.append({name, fittedValue(table, *column, value)});
        }
        if (const QString problem = importedRowProblem(fitted); !problem.isEmpty())
            throw RowRefused(utf8(problem));
        QStringList names;
        QVariantList values;
        names.reserve(fitted.size());
        values.reserve(fitted.size() + 2);
        for (const auto& [name, value] : std::as_const(fitted))
            names.append(name);
        for (const TableColumn& column : known) {
            if (column.primaryKeyPosition == 0)
                continue;
            const qsizetype at = names.indexOf(column.name);
            if (at < 0 || fitted[at].second.isNull())
                throw std::runtime_error("missing key " + utf8(column.name) + " in a row of " + utf8(table));
        }
        Staged& staged = stagedTable(table);
        staged.options = options;
        ++staged.rows;
        const QString signature = names.join(u',');
        qsizetype sig = staged.signatures.indexOf(signature);
        if (sig < 0) {
            sig = staged.signatures.size();
            staged.signatures.append(signature);
        }
        values.append(sig);
        values.append(lastChangeOf(fitted));
        for (const auto& [name, value] : std::as_const(fitted))
            values.append(name == u"local_updated_at"_s && options.stampLocalUpdatedAt
                              ? QVariant(*options.stampLocalUpdatedAt)
                              : value);
        const StatementUse insert = m_statements.get(u"S:"_s + table + u'|' + signature, [&] {
            QStringList quoted{u"_sig"_s, u"_last"_s};
            for (const QString& name : std::as_const(names))
                quoted.append(quoteIdentifier(name));
            return u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(staged.name, quoted.join(u", "_s),
                                                           sql::placeholders(quoted.size()));
        });
        openSlice();
        sql::bindValues(*insert, values);
        try {
            insert->exec();
        } catch (const SQLite::Exception& e) {
            if (e.getExtendedErrorCode() == SQLITE_CONSTRAINT_UNIQUE)
                throwRepeatedKey(staged, fitted);
            throw;
        }
    }

    void endSlice() override
    {
        if (!m_slice)
            return;
        m_slice->release();
        m_slice.reset();
    }

    QHash<QString, qint64> commit(const SliceBreak& betweenSlices) override
    {
        endSlice();
        // A replace, or a merge too long for one short transaction, goes through a new file; a short merge is
        // written at once.
        const bool replacing = std::all_of(m_staged.begin(), m_staged.end(), [](const Staged& s) { return s.cleared; });
        qint64 rows = 0;
        for (const Staged& staged : m_staged)
            rows += staged.rows;
        if ((replacing || rows > kRowsPerCopySlice) && m_store.databasePath() != u":memory:"_s)
            return commitByReplacingFile(betweenSlices);
        QHash<QString, qint64> written;
        Savepoint transaction(m_db, "table_import");
        for (const Staged& staged : m_staged) {
            try {
                written[staged.table] = writeStaged(staged);
            } catch (const std::exception& e) {
                throw TableWriteFailed(staged.table, e, m_db);
            }
        }
        m_statements.clear();
        transaction.release();
        return written;
    }

private:
    // A new file of the store's other tables and the staged rows, built in slices, then swapped in. The tables a
    // replace empties start empty; those a merge writes start as copies of the store's, and the rows are merged
    // into them. Between the last slice and the swap no job runs: what jobs wrote to the store meanwhile is carried
    // over, every connection to the file closes and the new file takes its name in one rename. A process that
    // dies before the rename leaves the store's file as it was; after it, the new file complete.
    QHash<QString, qint64> commitByReplacingFile(const SliceBreak& betweenSlices)
    {
        ReplacementDatabase replacement(m_db, m_store.databasePath(), m_stagingPath);
        QSet<QString> replaced;
        QStringList merged;
        for (const Staged& staged : m_staged) {
            if (staged.cleared)
                replaced.insert(staged.table);
            else
                merged.append(staged.table);
        }
        replacement.copyKeptTables(replaced, betweenSlices);
        QHash<QString, qint64> written;
        StatementCache statements(replacement.database());
        for (const Staged& staged : m_staged) {
            qint64 after = std::numeric_limits<qint64>::min();
            SliceLength length(kRowsPerCopySlice / 4, 50, 20 * kRowsPerCopySlice);
            for (bool more = true; more;) {
                QElapsedTimer took;
                took.start();
                try {
                    const auto write = [&] {
                        const qint64 before = after;
                        written[staged.table] += copyStaged(replacement.database(), statements, staged, &after,
                                                            int(length.rows()));
                        more = after != before;
                    };
                    // Merged rows replace stored ones, which the summaries' triggers take out row by row.
                    if (staged.cleared)
                        replacement.slice(write);
                    else
                        replacement.writeThroughTriggers(write);
                } catch (const std::exception& e) {
                    throw TableWriteFailed(staged.table, e, replacement.database());
                }
                length.took(took.elapsed());
                if (more && betweenSlices)
                    betweenSlices();
            }
        }
        statements.clear();
        replacement.seal(betweenSlices);
        // The staged rows are all in the new file: the staging file goes before the last step, not in it.
        detachStaging();
        removeStagingFile(m_stagingPath);
        if (betweenSlices)
            betweenSlices();
        const std::unique_lock noReaders = m_store.holdOffFileReaders(betweenSlices);
        QHash<QString, qint64> aboveRowid;
        for (const QString& table : std::as_const(replaced))
            aboveRowid.insert(table, m_lastRowids.value(table));
        replacement.carryOver(aboveRowid, merged);
        m_store.replaceFileWith(replacement.path(), QStringList(replaced.begin(), replaced.end()) + merged);
        return written;
    }

    void detachStaging()
    {
        // Statements go before the transactions roll back and the file is detached.
        m_statements.clear();
        m_slice.reset();
        m_db.exec(utf8(u"DETACH DATABASE "_s + QLatin1String(kStage)));
        m_attached = false;
    }

    static constexpr int kRowsPerCopySlice = 2000; // a merge of more goes through a new file

    struct Staged {
        QString table;
        QString name; // the staging table, quoted with its schema
        bool cleared = false;
        qint64 rows = 0;
        QStringList signatures;
        WriteOptions options;
        QList<QStringList> keys; // the column sets the table keeps unique
    };

    // A table the import cleared keeps the rows written while the import was staged (a tracking batch between
    // two slices): they are newer than the file.
    qint64 writeStaged(const Staged& staged)
    {
        if (!staged.cleared)
            return copyStaged(m_db, m_statements, staged);
        const QString table = u"main."_s + m_columns.quotedTable(m_db, staged.table);
        const QString meanwhile = u" FROM %1 WHERE rowid > %2"_s.arg(table).arg(m_lastRowids.value(staged.table));
        const bool keep = sql::scalar(m_db, u"SELECT EXISTS (SELECT 1"_s + meanwhile + u')').toBool();
        const QString kept = QString::fromUtf8(kStage) + u'.' + quoteIdentifier(u"kept_"_s + staged.table);
        if (keep)
            m_db.exec(utf8(u"CREATE TABLE "_s + kept + u" AS SELECT *"_s + meanwhile));
        clearStoreTable(staged.table);
        const qint64 written = copyStaged(m_db, m_statements, staged);
        if (keep) {
            m_db.exec(utf8(u"INSERT OR REPLACE INTO "_s + table + u" SELECT * FROM "_s + kept));
            m_db.exec(utf8(u"DROP TABLE "_s + kept));
        }
        return written;
    }

    // The staging table of a table, made at its first row. It keeps the table's keys unique, so that a row of the
    // file that repeats an earlier row's key is found at once, not by the copy.
    Staged& stagedTable(const QString& table)
    {
        for (Staged& staged : m_staged) {
            if (staged.table == table)
                return staged;
        }
        const QString quoted = m_columns.quotedTable(m_db, table);
        QStringList columns{u"_sig"_s, u"_last"_s};
        for (const QString& name : m_columns.names(m_db, table))
            columns.append(quoteIdentifier(name));
        const QString name = QString::fromUtf8(kStage) + u'.' + quoted;
        m_db.exec(utf8(u"CREATE TABLE %1 (%2)"_s.arg(name, columns.join(u", "_s))));
        const QList<QStringList> keys = uniqueKeysOf(m_db, table, m_columns.details(m_db, table));
        for (qsizetype i = 0; i < keys.size(); ++i) {
            QStringList keyColumns;
            for (const QString& column : keys[i])
                keyColumns.append(quoteIdentifier(column));
            m_db.exec(utf8(u"CREATE UNIQUE INDEX %1.%2 ON %3 (%4)"_s.arg(
                QString::fromUtf8(kStage), quoteIdentifier(table + u"_key"_s + QString::number(i)), quoted,
                keyColumns.join(u", "_s))));
        }
        m_staged.push_back({table, name, false, 0, {}, {}, keys});
        return m_staged.back();
    }

    // After the staging table refused the row for a repeated key: which of its keys the row repeats.
    [[noreturn]] void throwRepeatedKey(const Staged& staged, const QList<QPair<QString, QVariant>>& row)
    {
        for (const QStringList& key : staged.keys) {
            QStringList match;
            QVariantList values;
            for (const QString& column : key) {
                const auto member = std::find_if(row.begin(), row.end(),
                                                 [&column](const auto& m) { return m.first == column; });
                if (member == row.end() || member->second.isNull())
                    break; // NULLs never repeat a key
                match.append(quoteIdentifier(column) + u" = ?"_s);
                values.append(member->second);
            }
            if (values.size() == key.size()
                && sql::scalar(m_db, u"SELECT EXISTS (SELECT 1 FROM %1 WHERE %2)"_s.arg(staged.name,
                                                                                        match.join(u" AND "_s)),
                               values)
                       .toBool())
                throw KeyRepeated(key, values);
        }
        throw std::logic_error("a unique key of the staged rows was repeated, but none matches");
    }

    void openSlice()
    {
        if (!m_slice)
            m_slice.emplace(m_db, "import_slice");
    }

    void clearStoreTable(const QString& table)
    {
        if (table == u"usage_events"_s) {
            UsageDayTotals::deleteAllEvents(m_db); // one go instead of row by row through the totals' triggers
            return;
        }
        m_db.exec(utf8(u"DELETE FROM "_s + m_columns.quotedTable(m_db, table) + u" WHERE true"_s)); // keeps the change hooks informed
    }

    // Writes the staged rows of a table into the table of that name on db (the store's, or a replacement file's)
    // in the order they came; returns how many were written (rows that keepNewer found older than the stored ones
    // are not). With `after`, only up to `limit` rows from past that staged rowid, and `after` moves to the last.
    qint64 copyStaged(SQLite::Database& db, StatementCache& statements, const Staged& staged,
                      qint64* after = nullptr, int limit = -1)
    {
        const QList<TableColumn>& known = m_columns.details(m_db, staged.table);
        struct Signature {
            QStringList names;
            QList<int> keyAt; // positions of the key's values among the names'
        };
        QList<Signature> signatures;
        for (const QString& signature : staged.signatures) {
            Signature s{signature.split(u','), {}};
            for (const TableColumn& column : known) {
                if (column.primaryKeyPosition != 0)
                    s.keyAt.append(int(s.names.indexOf(column.name)));
            }
            signatures.append(s);
        }
        const QStringList& all = m_columns.names(m_db, staged.table);
        QStringList quotedAll;
        for (const QString& name : all)
            quotedAll.append(quoteIdentifier(name));
        SQLite::Statement rows(db, utf8(u"SELECT _sig, _last, rowid, %1 FROM %2 WHERE rowid > ? ORDER BY rowid "
                                         "LIMIT ?"_s.arg(quotedAll.join(u", "_s), staged.name)));
        rows.bind(1, static_cast<int64_t>(after ? *after : std::numeric_limits<qint64>::min()));
        rows.bind(2, limit);
        const WriteOptions& options = staged.options;
        qint64 written = 0;
        QVariantList values;
        QVariantList key;
        while (rows.executeStep()) {
            const Signature& signature = signatures.at(rows.getColumn(0).getInt());
            values.clear();
            if (after)
                *after = rows.getColumn(2).getInt64();
            for (const QString& name : signature.names)
                values.append(sql::value(rows.getColumn(int(all.indexOf(name)) + 3)));
            if (options.replaceExisting && options.keepNewer) {
                key.clear();
                QStringList keyColumns;
                for (const int at : signature.keyAt) {
                    keyColumns.append(signature.names[at]);
                    key.append(values[at]);
                }
                if (storedIsNewer(staged.table, keyColumns, key, rows.getColumn(1).getInt64()))
                    continue;
            }
            const StatementUse insert = statements.get(
                (options.replaceExisting ? u"R:"_s : u"I:"_s) + staged.table + u'|' + signature.names.join(u','), [&] {
                    QStringList quoted;
                    for (const QString& name : signature.names)
                        quoted.append(quoteIdentifier(name));
                    return u"%1 INTO %2 (%3) VALUES (%4)"_s.arg(
                        options.replaceExisting ? u"INSERT OR REPLACE"_s : u"INSERT"_s,
                        m_columns.quotedTable(db, staged.table), quoted.join(u", "_s),
                        sql::placeholders(quoted.size()));
                });
            sql::bindValues(*insert, values);
            insert->exec();
            ++written;
        }
        return written;
    }

    bool storedIsNewer(const QString& table, const QStringList& keyColumns, const QVariantList& key, qint64 last)
    {
        const QStringList& names = m_columns.names(m_db, table);
        if (keyColumns.isEmpty() || !names.contains(u"local_updated_at"_s) || !names.contains(u"server_updated_at"_s))
            return false;
        const StatementUse find = m_statements.get(u"N:"_s + table, [&] {
            QStringList match;
            for (const QString& column : keyColumns)
                match.append(quoteIdentifier(column) + u" = ?"_s);
            return u"SELECT MAX(IFNULL(local_updated_at, 0), IFNULL(server_updated_at, 0)) FROM %1 WHERE %2"_s.arg(
                m_columns.quotedTable(m_db, table), match.join(u" AND "_s));
        });
        sql::bindValues(*find, key);
        return find->executeStep() && find->getColumn(0).getInt64() > last;
    }

    SqliteService& m_store;
    SQLite::Database& m_db;
    TableColumns& m_columns;
    QString m_stagingPath;
    std::vector<Staged> m_staged;
    QHash<QString, qint64> m_lastRowids; // of the store's tables as the import began
    std::optional<Savepoint> m_slice; // the open slice's transaction
    StatementCache m_statements{m_db};
    bool m_attached = true; // the staging file, to the store's connection
};

} // namespace

TableTransferStore::TableTransferStore(SqliteService& store) : m_impl(std::make_unique<Impl>(&store, nullptr)) {}

TableTransferStore::TableTransferStore(SQLite::Database& connection)
    : m_impl(std::make_unique<Impl>(nullptr, &connection))
{
}

TableTransferStore::~TableTransferStore() = default;

StoreFault TableTransferStore::faultOf(const std::exception& error)
{
    if (m_impl->store && !m_impl->store->isOpen())
        return storeFaultOf(error); // its connection went with the failure
    return storeFaultOf(error, m_impl->db());
}

void TableTransferStore::setRowCheck(std::function<void()> check)
{
    m_impl->beforeRow = std::move(check);
}

QStringList TableTransferStore::columns(const QString& table)
{
    return m_impl->columns.names(m_impl->db(), table);
}

QString TableTransferStore::selectFrom(const QString& what, const QString& table, const TransferFilter& filter,
                                      QVariantList& values, std::optional<qint64> fromRowid)
{
    SQLite::Database& db = m_impl->db();
    const QStringList& names = m_impl->columns.names(db, table);
    QStringList conditions;
    if (!filter.timeColumn.isEmpty() && (filter.from || filter.before)) {
        m_impl->columns.check(db, table, {filter.timeColumn});
        const QString column = quoteIdentifier(filter.timeColumn);
        if (filter.from) {
            conditions.append(column + u" >= ?"_s);
            values.append(*filter.from);
        }
        if (filter.before) {
            conditions.append(column + u" < ?"_s);
            values.append(*filter.before);
        }
    }
    if (names.contains(u"is_deleted"_s))
        conditions.append(u"is_deleted = 0"_s);
    if (fromRowid) {
        conditions.append(u"rowid >= ?"_s);
        values.append(*fromRowid);
    }
    QString query = u"SELECT "_s + what + u" FROM "_s + m_impl->columns.quotedTable(db, table);
    if (fromRowid)
        query += u" NOT INDEXED"_s; // the table's own b-tree, whatever indexes its columns have
    if (!conditions.isEmpty())
        query += u" WHERE "_s + conditions.join(u" AND "_s);
    if (fromRowid)
        query += u" ORDER BY rowid"_s;
    return query;
}

qint64 TableTransferStore::countRows(const QString& table, const TransferFilter& filter)
{
    QVariantList values;
    SQLite::Statement statement(m_impl->db(), utf8(selectFrom(u"COUNT(*)"_s, table, filter, values)));
    sql::bindValues(statement, values);
    statement.executeStep();
    return statement.getColumn(0).getInt64();
}

qint64 TableTransferStore::readRows(const QString& table, const TransferFilter& filter, const RowSink& onRow)
{
    QVariantList values;
    SQLite::Statement statement(m_impl->db(), utf8(selectFrom(u"*"_s, table, filter, values)));
    sql::bindValues(statement, values);
    const int count = statement.getColumnCount();
    QVariantList row;
    row.reserve(count);
    qint64 rows = 0;
    while (statement.executeStep()) {
        row.clear();
        for (int i = 0; i < count; ++i)
            row.append(sql::value(statement.getColumn(i)));
        if (m_impl->beforeRow)
            m_impl->beforeRow();
        onRow(row);
        ++rows;
    }
    return rows;
}

bool TableTransferStore::readRowsPastDamage(const QString& table, const TransferFilter& filter, const RowSink& onRow)
{
    constexpr qint64 kLowest = std::numeric_limits<qint64>::min();
    constexpr qint64 kHighest = std::numeric_limits<qint64>::max();
    std::optional<qint64> lastSeen; // the rowid of the last row met, read whole or not
    std::exception_ptr broken;      // what stopped the last read
    QVariantList row;
    // Reads the rows from rowid `from` on (with `probe` only the first one, without handing it out). Returns
    // false when a broken part of the file stopped it.
    const auto readFrom = [&](qint64 from, bool probe) {
        QVariantList values;
        SQLite::Statement statement(m_impl->db(), utf8(selectFrom(u"rowid, *"_s, table, filter, values, from)));
        sql::bindValues(statement, values);
        const int count = statement.getColumnCount();
        for (;;) {
            try {
                if (!statement.executeStep())
                    return true;
                if (!probe)
                    lastSeen = statement.getColumn(0).getInt64();
                row.clear();
                for (int i = 1; i < count; ++i)
                    row.append(sql::value(statement.getColumn(i)));
            } catch (const std::exception& e) {
                if (storeFaultOf(e) != StoreFault::Damaged)
                    throw;
                broken = std::current_exception();
                return false;
            }
            if (probe)
                return true;
            if (m_impl->beforeRow)
                m_impl->beforeRow();
            onRow(row);
        }
    };
    // The distance between two rowids, which may be wider than a signed number holds.
    const auto gap = [](qint64 low, qint64 high) { return static_cast<quint64>(high) - static_cast<quint64>(low); };

    bool skipped = false;
    for (qint64 from = kLowest; !readFrom(from, false);) {
        skipped = true;
        // Past the last row met, steps that double find a readable start; halving the gap then brings that start
        // back to the first readable row, so that few intact rows are lost.
        qint64 bad = lastSeen.value_or(kLowest);
        qint64 good = bad;
        for (quint64 step = 1;; step *= 2) {
            const qint64 next =
                gap(bad, kHighest) <= step ? kHighest : static_cast<qint64>(static_cast<quint64>(bad) + step);
            if (readFrom(next, true)) {
                good = next;
                break;
            }
            if (next == kHighest)
                std::rethrow_exception(broken);
            bad = next;
        }
        while (gap(bad, good) > 1) {
            const qint64 middle = static_cast<qint64>(static_cast<quint64>(bad) + gap(bad, good) / 2);
            (readFrom(middle, true) ? good : bad) = middle;
        }
        from = good;
    }
    return skipped;
}

std::unique_ptr<TableTransferStore::Import> TableTransferStore::beginImport()
{
    if (!m_impl->store)
        throw std::logic_error("imports are written through the store");
    return std::make_unique<StagedImport>(*m_impl->store, m_impl->db(), m_impl->columns,
                                          stagingPath(m_impl->store->databasePath()));
}

QString TableTransferStore::stagingPath(const QString& databasePath)
{
    return databasePath == u":memory:"_s ? databasePath : databasePath + u"-import"_s;
}

void TableTransferStore::removeLeftStaging(const QString& databasePath)
{
    removeStagingFile(stagingPath(databasePath));
    if (databasePath != u":memory:"_s)
        removeStagingFile(ReplacementDatabase::pathFor(databasePath));
}

} // namespace orvane
