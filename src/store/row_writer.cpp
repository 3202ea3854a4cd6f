#include "store/row_writer.h"

#include "store/sql.h"

using namespace Qt::StringLiterals;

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
    stored.insert(u"id"_s, id);
    sql::execute(db,
                 u"INSERT OR REPLACE INTO %1 (%2, local_updated_at) VALUES (%3)"_s
                     .arg(table, columns.join(u", "_s), sql::placeholders(columns.size() + 1)),
                 valuesOf(stored, columns) + QVariantList{localUpdatedAt});
    return id;
}

int updateById(SQLite::Database& db, const QString& table, const QStringList& columns, const QVariantMap& row,
               const QString& id, qint64 localUpdatedAt)
{
    return sql::execute(db,
                        u"UPDATE %1 SET %2 = ?, local_updated_at = ? WHERE id = ?"_s
                            .arg(table, columns.join(u" = ?, "_s)),
                        valuesOf(row, columns) + QVariantList{localUpdatedAt, id});
}

} // namespace orvane::rowWriter
