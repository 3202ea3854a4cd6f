#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace SQLite {
class Database;
}

namespace orvane {

// One column of a local table as PRAGMA table_info describes it.
struct TableColumn {
    QString name;
    QString declaredType; // upper case, "" when none was declared
    bool notNull = false;
    int primaryKeyPosition = 0; // 1, 2, … for the columns of the primary key, 0 for the others
};

// An identifier in double quotes, inner quotes doubled.
QString quoteIdentifier(const QString& identifier);

// The columns of local tables, read from PRAGMA table_info once per table. Table and column names reach SQL
// text of the table-level stores only after they are found here, and then quoted.
class TableColumns final {
public:
    // Throws "no such table: <name>" for a table the database does not have.
    const QList<TableColumn>& details(SQLite::Database& db, const QString& table);
    const QStringList& names(SQLite::Database& db, const QString& table);
    // The table's name quoted, after checking that it is a local table.
    QString quotedTable(SQLite::Database& db, const QString& table);
    // Throws "no such column: <table>.<column>" for the first wanted column the table lacks.
    void check(SQLite::Database& db, const QString& table, const QStringList& wanted);

private:
    QHash<QString, QList<TableColumn>> m_details;
    QHash<QString, QStringList> m_names;
};

} // namespace orvane
