#pragma once

#include "support/standin/standin_caller.h"
#include "support/standin/table_query.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace orvane::test {

class StandinClock;

// One committed change of one row, as realtime reports it.
struct RowChange {
    enum class Type { Insert, Update, Delete };
    QString table;
    Type type = Type::Insert;
    QJsonObject record;    // the row after the change (empty for a delete)
    QJsonObject oldRecord; // the row before it (empty for an insert)
};

// The in-memory tables: any table exists once written, rows are JSON objects, "id" defaults to a random UUID.
// Every write stamps server_updated_at (ms since the epoch) and commits as a whole or not at all; the changes
// of a committed write go to the change listener. Access rules for non-administrators: a row belongs to the
// user in its "user_id" column ("id" in "profiles"); a user reads and writes only their own rows, except that
// anyone may read a table marked public-readable, which only the administrator writes.
class TableStore final {
public:
    enum class OnConflict { Fail, Merge, Ignore };

    explicit TableStore(const StandinClock& clock);

    void setChangeListener(std::function<void(const RowChange&)> listener) { m_listener = std::move(listener); }
    // Rows an insert or upsert writes for which this answers true are left out of what it gives back, as a policy
    // or trigger that filters the rows of a write's answer would (none when empty).
    using RowFilter = std::function<bool(const QString& table, const QJsonObject& row)>;
    void setLeftOutOfAnswers(RowFilter filter) { m_leftOutOfAnswers = std::move(filter); }
    void setPublicReadable(const QString& table, bool readable);
    bool canRead(const StandinCaller& caller, const QString& table, const QJsonObject& row) const;
    static QString ownerColumn(const QString& table);
    // The columns of the table's primary key: "id", except where the hosted backend keys rows by id and owner
    // together, so that every user may hold a row with the same fixed id (the default usage types).
    static QStringList primaryKey(const QString& table);

    QList<QJsonObject> rows(const QString& table) const;
    QStringList tableNames() const { return m_tables.keys(); }
    void clear() { m_tables.clear(); }
    void restartStamps() { m_lastStamp = 0; } // after a test moved the clock back
    qint64 lastStamp() const { return m_lastStamp; }

    QList<QJsonObject> select(const StandinCaller& caller, const QString& table, const TableQuery& query) const;
    // Inserts rows; with Merge or Ignore, a row that matches an existing one on conflictColumns (default "id")
    // updates it or is skipped. Returns the rows written, in input order.
    QList<QJsonObject> insert(const StandinCaller& caller, const QString& table, const QList<QJsonObject>& rows,
                              OnConflict onConflict = OnConflict::Fail, QStringList conflictColumns = {});
    // Updates the caller's rows that match; the query must have a filter.
    QList<QJsonObject> update(const StandinCaller& caller, const QString& table, const TableQuery& query,
                              const QJsonObject& changes);
    // Deletes the caller's rows that match; the query must have a filter.
    QList<QJsonObject> remove(const StandinCaller& caller, const QString& table, const TableQuery& query);

private:
    struct Table {
        QStringList key; // primaryKey() of its name
        QList<QJsonObject> rows;
        QHash<QString, qsizetype> positionByKey; // by the primary key's values
        // Built on demand, dropped by every write: positions in (server_updated_at, id) order, and the positions
        // by the values of a set of conflict columns (keyed by the columns joined with ",").
        mutable std::optional<std::vector<qsizetype>> byServerTime;
        QHash<QString, QHash<QString, qsizetype>> byConflictKey;
        // While a write runs: the rows it replaced in place, with their positions, so that a failed write is
        // undone without a copy of the whole table.
        QList<QPair<qsizetype, QJsonObject>> replaced;
    };
    Table& table(const QString& name);
    // A walk of the rows in server-time order from the query's lower bound (a large table's download pages).
    QList<QJsonObject> selectByServerTime(const StandinCaller& caller, const QString& table, const Table& rows,
                                          const TableQuery& query) const;

    // Runs a write: when it throws, the table is left as it was; when it succeeds, its changes are published.
    template <typename Write>
    QList<QJsonObject> write(const QString& name, Write write);
    bool owns(const StandinCaller& caller, const QString& table, const QJsonObject& row) const;
    void checkWritable(const StandinCaller& caller, const QString& table, const QJsonObject& row) const;
    // Writes changes over the row at index as the caller, stamped, and logs the update.
    QJsonObject mergeRow(const StandinCaller& caller, const QString& name, Table& table, qsizetype index,
                         const QJsonObject& changes, qint64 stamp, QList<RowChange>& log) const;
    qint64 nextStamp(); // the clock's time, but always after the previous write's
    static QString keyOf(const Table& table, const QJsonObject& row);
    static void appendRow(const QString& name, Table& table, const QJsonObject& row);
    static void reindex(Table& table);

    const StandinClock& m_clock;
    QHash<QString, Table> m_tables;
    QSet<QString> m_publicReadable;
    std::function<void(const RowChange&)> m_listener;
    RowFilter m_leftOutOfAnswers;
    qint64 m_lastStamp = 0;
};

} // namespace orvane::test
