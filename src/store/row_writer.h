#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <SQLiteCpp/Database.h>

namespace orvane::rowWriter {

// Whole-row writes of a record's map over a fixed column list (the table name and columns are the caller's
// constants; every value is bound).

// Inserts the row under a new id (the map's own id is ignored), replacing on conflict, with local_updated_at;
// returns the new id.
QString insertNew(SQLite::Database& db, const QString& table, const QStringList& columns, const QVariantMap& row,
                  qint64 localUpdatedAt);
// Writes every column of the map (id included) to the row with that id, with local_updated_at; returns the rows
// changed.
int updateById(SQLite::Database& db, const QString& table, const QStringList& columns, const QVariantMap& row,
               const QString& id, qint64 localUpdatedAt);

} // namespace orvane::rowWriter
