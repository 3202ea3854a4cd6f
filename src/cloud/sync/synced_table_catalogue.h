#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace orvane::synced {

// How the rows of one synced table are told apart and matched, locally and on the backend.
struct TableIdentity {
    QString name;
    QStringList businessKeys;    // identifies a row across devices: de-duplication and dead-letter key
    QStringList conflictColumns; // the backend merges an upserted row into the row with these values
    QString idColumn;            // the column by which the backend reports server times back
    QStringList matchColumns;    // finds the local row of a server row; the most selective first
};

// The twelve synced tables in sync order.
const QStringList& tableNames();
// How a table is identified; a name outside the list is keyed, matched and upserted by "id".
const TableIdentity& identity(const QString& table);
bool isSynced(const QString& table);
// A row keyed by its device is written by that device alone: nobody else's edit can meet it.
bool isKeyedByDevice(const QString& table);

// Lenient integer reading of times: null 0, integers as they are, floating point truncated, decimal text
// parsed (0 when it does not parse), anything else 0.
qint64 safeParseInt(const QVariant& value);
qint64 safeParseInt(const QJsonValue& value);
// True only for true, 1, "true" and "1".
bool isDeleted(const QVariant& value);

// The business-key values as text joined with "|" (null as empty text).
QString recordId(const QString& table, const QVariantMap& row);
// The values that find the local row of a (download-converted) server row, in matchColumns order.
QVariantList matchArgs(const QString& table, const QVariantMap& serverRow);

// A local row as the backend receives it: owned by the user, without local-only columns, times of the table's
// time columns as UTC ISO-8601 texts; updated_at and created_at as milliseconds.
QJsonObject toServerRow(const QString& table, const QVariantMap& localRow, const QString& userId, qint64 nowMs);
// A server row as the local store takes it: no user_id or is_global, time texts as milliseconds, booleans as
// 0 or 1, whole numbers as integers, nested JSON as compact text.
QVariantMap fromServerRow(const QJsonObject& serverRow);

// One row per record id: the one with the greatest local_updated_at (the first on a tie), in first-seen order.
QList<QVariantMap> deduplicate(const QString& table, const QList<QVariantMap>& rows);

} // namespace orvane::synced
