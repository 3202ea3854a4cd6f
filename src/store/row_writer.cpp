#include "store/row_writer.h"

#include "store/sql.h"

namespace orvane::rowWriter {
namespace {

QVariantList valuesOf(const QVariantMap& row, const QStringList& columns)
{
    QVariantList values;
    for (const QString& column : columns)
        values.append(row.value(column));
    return values;
}

} // namespace

QString insertNew(SQLite::Database& db, const QString& table, const QStringList& columns, const QVariantMap& row,
                  qint64 localUpdatedAt)
{
    const QString id = sql::newUuid();
    QVariantMap stored = row;
    stored.insert(QStringLiteral("id"), id);
    sql::execute(db,
                 QStringLiteral("INSERT OR REPLACE INTO %1 (%2, local_updated_at) VALUES (%3)")
                     .arg(table, columns.join(QStringLiteral(", ")), sql::placeholders(columns.size() + 1)),
                 valuesOf(stored, columns) + QVariantList{localUpdatedAt});
    return id;
}

int updateById(SQLite::Database& db, const QString& table, const QStringList& columns, const QVariantMap& row,
               const QString& id, qint64 localUpdatedAt)
{
    return sql::execute(db,
                        QStringLiteral("UPDATE %1 SET %2 = ?, local_updated_at = ? WHERE id = ?")
                            .arg(table, columns.join(QStringLiteral(" = ?, "))),
                        valuesOf(row, columns) + QVariantList{localUpdatedAt, id});
}

} // namespace orvane::rowWriter
