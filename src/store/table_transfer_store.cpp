#include "store/table_transfer_store.h"

#include "core/records/field_readers.h"
#include "store/imported_row_check.h"
#include "store/savepoint.h"
#include "store/sql.h"
#include "store/sqlite_service.h"
#include "store/store_daos.h"
#include "store/store_fault.h"
#include "store/table_columns.h"
#include "store/usage_day_totals.h"

#include <SQLiteCpp/Statement.h>

#include <QHash>

#include <algorithm>
#include <exception>
#include <cmath>
#include <limits>
#include <unordered_map>

#include <stdexcept>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

std::string utf8(const QString& text)
{
    return text.toStdString();
}

enum class Affinity { Integer, Text, Real, Other };

// SQLite's rules for a column's affinity from its declared type.
Affinity affinityOf(const QString& declaredType)
{
    if (declaredType.contains(u"INT"_s))
        return Affinity::Integer;
    if (declaredType.contains(u"CHAR"_s) || declaredType.contains(u"CLOB"_s) || declaredType.contains(u"TEXT"_s))
        return Affinity::Text;
    if (declaredType.contains(u"REAL"_s) || declaredType.contains(u"FLOA"_s) || declaredType.contains(u"DOUB"_s))
        return Affinity::Real;
    return Affinity::Other;
}

// The value as the column stores it: a whole number given as a real becomes an integer in an integer column.
// Refuses a value that cannot belong in a column of that declared type. Null fits everywhere (NOT NULL is the
// database's own check); booleans fit numeric columns as 0 and 1.
QVariant fittedValue(const QString& table, const TableColumn& column, const QVariant& value)
{
    if (value.isNull())
        return value;
    const auto refuse = [&](const std::string& what) {
        return RowRefused("wrong value type for " + utf8(table) + "." + utf8(column.name) + ": " + what);
    };
    const bool text = fields::isText(value);
    const bool real = value.typeId() == QMetaType::Double;
    const bool number = fields::isInteger(value) || real || value.typeId() == QMetaType::Bool;
    const Affinity affinity = affinityOf(column.declaredType);
    bool fits = true;
    switch (affinity) {
    case Affinity::Integer:
    case Affinity::Real:
        fits = number;
        break;
    case Affinity::Text:
        fits = text;
        break;
    case Affinity::Other:
        fits = text || number;
        break;
    }
    if (!fits)
        throw refuse(text ? "text" : number ? "number" : value.typeName());
    if (real && affinity == Affinity::Integer) {
        const double d = value.toDouble();
        if (!std::isfinite(d) || std::trunc(d) != d || d < -0x1p63 || d >= 0x1p63) // 2^63 is no qint64
            throw refuse("not a whole number");
        return QVariant::fromValue<qint64>(static_cast<qint64>(d));
    }
    return value;
}

qint64 lastChangeOf(const QList<QPair<QString, QVariant>>& row)
{
    qint64 last = 0;
    for (const auto& [name, value] : row) {
        if (name == u"local_updated_at"_s || name == u"server_updated_at"_s)
            last = std::max(last, value.toLongLong());
    }
    return last;
}

} // namespace

struct TableTransferStore::Impl {
    explicit Impl(SqliteService& s) : store(s) {}

    SQLite::Database& db() { return store.daos().database; }

    SqliteService& store;
    TableColumns columns;
};

namespace {

class TransactionalImport final : public TableTransferStore::Import {
public:
    TransactionalImport(SQLite::Database& db, TableColumns& columns)
        : m_db(db), m_columns(columns), m_transaction(db, "table_import")
    {
    }

    ~TransactionalImport() override
    {
        // Statements go before the savepoint rolls back.
        m_statements.clear();
    }

    void clearTable(const QString& table) override
    {
        if (table == u"usage_events"_s) {
            UsageDayTotals::deleteAllEvents(m_db); // one go instead of row by row through the totals' triggers
            return;
        }
        m_db.exec(utf8(u"DELETE FROM "_s + m_columns.quotedTable(m_db, table) + u" WHERE true"_s)); // keeps the change hooks informed
    }

    bool writeRow(const QString& table, const QList<QPair<QString, QVariant>>& row,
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
        values.reserve(fitted.size());
        for (const auto& [name, value] : std::as_const(fitted)) {
            names.append(name);
            values.append(name == u"local_updated_at"_s && options.stampLocalUpdatedAt
                              ? QVariant(*options.stampLocalUpdatedAt)
                              : value);
        }
        QVariantList key;
        QStringList keyColumns;
        for (const TableColumn& column : known) {
            if (column.primaryKeyPosition == 0)
                continue;
            const qsizetype at = names.indexOf(column.name);
            if (at < 0 || values[at].isNull())
                throw std::runtime_error("missing key " + utf8(column.name) + " in a row of " + utf8(table));
            keyColumns.append(column.name);
            key.append(values[at]);
        }
        if (options.replaceExisting && options.keepNewer && storedIsNewer(table, keyColumns, key, fitted))
            return false;

        SQLite::Statement& insert = statement(
            table, (options.replaceExisting ? u"R:"_s : u"I:"_s) + names.join(u','), [&] {
                QStringList quoted;
                for (const QString& name : std::as_const(names))
                    quoted.append(quoteIdentifier(name));
                return u"%1 INTO %2 (%3) VALUES (%4)"_s.arg(
                    options.replaceExisting ? u"INSERT OR REPLACE"_s : u"INSERT"_s,
                    m_columns.quotedTable(m_db, table), quoted.join(u", "_s), sql::placeholders(names.size()));
            });
        sql::bindValues(insert, values);
        try {
            insert.exec();
        } catch (...) {
            insert.tryReset();
            throw;
        }
        insert.reset();
        return true;
    }

    void commit() override
    {
        m_statements.clear();
        m_transaction.release();
    }

private:
    bool storedIsNewer(const QString& table, const QStringList& keyColumns, const QVariantList& key,
                       const QList<QPair<QString, QVariant>>& row)
    {
        const QStringList& names = m_columns.names(m_db, table);
        if (keyColumns.isEmpty() || !names.contains(u"local_updated_at"_s) || !names.contains(u"server_updated_at"_s))
            return false;
        SQLite::Statement& find = statement(table, u"N:"_s, [&] {
            QStringList match;
            for (const QString& column : keyColumns)
                match.append(quoteIdentifier(column) + u" = ?"_s);
            return u"SELECT MAX(IFNULL(local_updated_at, 0), IFNULL(server_updated_at, 0)) FROM %1 WHERE %2"_s.arg(
                m_columns.quotedTable(m_db, table), match.join(u" AND "_s));
        });
        sql::bindValues(find, key);
        const bool found = find.executeStep();
        const qint64 stored = found ? find.getColumn(0).getInt64() : 0;
        find.reset();
        return found && stored > lastChangeOf(row);
    }

    template <typename MakeSql>
    SQLite::Statement& statement(const QString& table, const QString& signature, MakeSql makeSql)
    {
        auto& slot = m_statements[table + u'|' + signature];
        if (!slot)
            slot = std::make_unique<SQLite::Statement>(m_db, utf8(makeSql()));
        return *slot;
    }

    SQLite::Database& m_db;
    TableColumns& m_columns;
    Savepoint m_transaction;
    std::unordered_map<QString, std::unique_ptr<SQLite::Statement>> m_statements;
};

} // namespace

TableTransferStore::TableTransferStore(SqliteService& store) : m_impl(std::make_unique<Impl>(store)) {}

TableTransferStore::~TableTransferStore() = default;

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
    return std::make_unique<TransactionalImport>(m_impl->db(), m_impl->columns);
}

} // namespace orvane
