#include "store/table_columns.h"

#include "store/sql.h"

#include <SQLiteCpp/Statement.h>

#include <stdexcept>

namespace orvane {

using namespace Qt::StringLiterals;

QString quoteIdentifier(const QString& identifier)
{
    QString escaped = identifier;
    escaped.replace(u'"', u"\"\""_s);
    return u'"' + escaped + u'"';
}

const QList<TableColumn>& TableColumns::details(SQLite::Database& db, const QString& table)
{
    auto it = m_details.constFind(table);
    if (it != m_details.constEnd())
        return *it;
    QList<TableColumn> columns;
    QStringList names;
    SQLite::Statement info(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info(?)");
    sql::bindValues(info, {table});
    while (info.executeStep()) {
        TableColumn column{sql::text(info.getColumn(0)), sql::text(info.getColumn(1)).toUpper(),
                           info.getColumn(2).getInt() != 0, info.getColumn(3).getInt()};
        names.append(column.name);
        columns.append(std::move(column));
    }
    if (columns.isEmpty())
        throw std::runtime_error("no such table: " + table.toStdString());
    m_names.insert(table, names);
    return *m_details.insert(table, columns);
}

const QStringList& TableColumns::names(SQLite::Database& db, const QString& table)
{
    details(db, table);
    return *m_names.constFind(table);
}

QString TableColumns::quotedTable(SQLite::Database& db, const QString& table)
{
    details(db, table);
    return quoteIdentifier(table);
}

void TableColumns::check(SQLite::Database& db, const QString& table, const QStringList& wanted)
{
    const QStringList& known = names(db, table);
    for (const QString& column : wanted) {
        if (!known.contains(column))
            throw std::runtime_error("no such column: " + table.toStdString() + "." + column.toStdString());
    }
}

} // namespace orvane
