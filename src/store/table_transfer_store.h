#pragma once

#include "store/fitted_value.h"
#include "store/store_fault.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace SQLite {
class Database;
}

namespace orvane {

class SqliteService;

// A row of an import whose key (its primary key, or the columns of a unique constraint of its table) an earlier
// row of the same import already holds; thrown before anything of the row is staged.
class KeyRepeated final : public std::runtime_error {
public:
    KeyRepeated(QStringList keyColumns, QVariantList keyValues);
    QStringList columns;
    QVariantList values; // in the order of columns
};

// Which rows of a table a whole-table read hands out: those whose time column lies in [from, before) when
// either bound is given, and only live rows (is_deleted = 0) when the table has that column.
struct TransferFilter {
    QString timeColumn; // empty: the table is read whole
    std::optional<qint64> from;
    std::optional<qint64> before;
};

// Export's and import's access to whole tables of the local store: rows streamed one by one (never a whole table
// in memory), and imports staged apart and written in one transaction. Identifiers come only from the table's own
// columns (PRAGMA table_info); every value is bound. Runs inside a job of the database worker, which owns the
// store, or on a read-only connection of its own (DatabaseWorker::readSnapshot), which only reads.
class TableTransferStore final {
public:
    explicit TableTransferStore(SqliteService& store);
    explicit TableTransferStore(SQLite::Database& readConnection); // reads only
    ~TableTransferStore();
    TableTransferStore(const TableTransferStore&) = delete;
    TableTransferStore& operator=(const TableTransferStore&) = delete;

    // Called before each row a read hands out; it throws to stop the read (DatabaseWorker::readSnapshot stops a
    // read whose data has been cleared meanwhile).
    void setRowCheck(std::function<void()> check);

    // What an error met on the store's connection tells of the store's disk (storeFaultOf).
    StoreFault faultOf(const std::exception& error);

    // The local table's columns in their declared order; throws for a table that does not exist.
    QStringList columns(const QString& table);

    // Hands each matching row to onRow, its values in the order of columns(table) (NULL as an invalid
    // QVariant), in the database's order. Returns the number of rows.
    // onRow may throw to stop the walk (a cancelled job does).
    using RowSink = std::function<void(const QVariantList& values)>;
    qint64 readRows(const QString& table, const TransferFilter& filter, const RowSink& onRow);
    // Like readRows, but in rowid order and on past broken parts of a damaged file: a stretch of rows that cannot
    // be read is skipped and reading resumes at the first readable row after it. Returns whether a stretch was
    // skipped; throws what readRows throws when nothing after a broken stretch can be found.
    bool readRowsPastDamage(const QString& table, const TransferFilter& filter, const RowSink& onRow);
    // How many rows readRows would hand out.
    qint64 countRows(const QString& table, const TransferFilter& filter);

    // One import. Rows written through it are staged in a file of their own next to the database, in
    // transactions that endSlice() closes, so that other jobs may run between two slices; the store's tables are
    // written only by commit(). Destroying it without commit leaves them as they were, and
    // so does a process that dies half-way (the staging file it leaves is removed by the next open or import).
    class Import {
    public:
        virtual ~Import() = default;

        // Deletes every row of the table, soft-deleted ones included (at commit, before the table's rows).
        virtual void clearTable(const QString& table) = 0;

        // Stages one row given as (column, value) pairs. Throws, before staging anything of the row, when a
        // member is not a column of the table or a primary-key column is missing or null; throws RowRefused
        // when a value does not fit its column (text in a numeric column, a number in a text column, a number
        // that is not whole in an integer column) or the row's times and durations make no sense
        // (importedRowProblem); throws KeyRepeated when an earlier row of this import holds the same key, so
        // that no row silently takes another's place. A whole number written as a real is stored as an
        // integer. At commit, with replaceExisting a row with the same key as a stored one is replaced (a plain
        // insert otherwise, which fails on a key conflict) unless keepNewer finds the stored row's last change
        // (the greater of local_updated_at and server_updated_at) later than the given row's; then the row is
        // not written.
        // stampLocalUpdatedAt, when given, replaces the row's local_updated_at after that comparison.
        struct WriteOptions {
            bool replaceExisting = false;
            bool keepNewer = false;
            std::optional<qint64> stampLocalUpdatedAt;
        };
        virtual void writeRow(const QString& table, const QList<QPair<QString, QVariant>>& row,
                              const WriteOptions& options) = 0;
        // Commits what was staged so far; no transaction is left open until the next write.
        virtual void endSlice() = 0;

        // Writes the staged rows into the store's tables, all or nothing; returns the rows written per table.
        // On a store in a file, an import that replaces every table it wrote, or merges more rows than one short
        // transaction takes, builds a new file from them and the store's tables in slices, with betweenSlices
        // called between two (it may throw to stop there), and then takes the store's file's place in one short
        // step, keeping what jobs wrote meanwhile (see SqliteService::replaceFileWith); a short merge is written
        // in one transaction.
        virtual QHash<QString, qint64> commit(const std::function<void()>& betweenSlices = {}) = 0;
    };
    std::unique_ptr<Import> beginImport(); // only through the store
    // The staging file of the database's imports, and its removal (what an import killed half-way left).
    static QString stagingPath(const QString& databasePath);
    static void removeLeftStaging(const QString& databasePath);

private:
    // "SELECT what FROM table WHERE …" for the filter; appends the values to bind.
    // With fromRowid only rows from that rowid on are selected, in rowid order, through the table itself.
    QString selectFrom(const QString& what, const QString& table, const TransferFilter& filter, QVariantList& values,
                       std::optional<qint64> fromRowid = {});

    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace orvane
