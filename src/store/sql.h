#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <functional>
#include <optional>
#include <string>

// Small helpers shared by the data-access objects: binding Qt values, reading columns, placeholder lists.
namespace orvane::sql {

// Binds values from index 1 on. Null or invalid variants bind NULL; booleans bind 0 or 1.
void bindValues(SQLite::Statement& statement, const QVariantList& values);
void bindValue(SQLite::Statement& statement, int index, const QVariant& value);

// Runs one statement with bound values and returns the number of rows it changed.
int execute(SQLite::Database& db, const QString& query, const QVariantList& values = {});

// Runs a statement and gives its first column of the first row, or an invalid QVariant when there is no row.
QVariant scalar(SQLite::Database& db, const QString& query, const QVariantList& values = {});

// Each row as a map from column name to value (NULL as an invalid QVariant). The rows share their column names.
QList<QVariantMap> rows(SQLite::Database& db, const QString& query, const QVariantList& values = {});
// The same maps handed over one at a time, so that a caller turning them into records never holds them all.
void forEachRow(SQLite::Database& db, const QString& query, const QVariantList& values,
                const std::function<void(const QVariantMap& row)>& visit);
QVariantMap currentRow(const SQLite::Statement& statement);

QVariant value(const SQLite::Column& column);
QString text(const SQLite::Column& column); // NULL gives ""
std::optional<QString> optionalText(const SQLite::Column& column);
qint64 integer(const SQLite::Column& column); // NULL gives 0

// "?, ?, ?" for an IN list of count values.
QString placeholders(qsizetype count);

// Runs a statement whose failure is expected when its object exists already (ALTER TABLE ADD COLUMN).
bool tryExecute(SQLite::Database& db, const QString& query);

// For statements "CREATE INDEX <name> ON ...": runs it unless the index exists, and the index's name.
void createIndexIfMissing(SQLite::Database& db, const std::string& createIndex);
QString indexName(const std::string& createIndex);

// Creates the trigger "CREATE TRIGGER <name> <rest>", replacing one of that name whose text differs (as written
// by an earlier release).
void createOrReplaceTrigger(SQLite::Database& db, const QString& name, const QString& rest);
// The same for a summary trigger: "AFTER <event> ON usage_events WHEN <when> BEGIN <body> END".
void createUsageEventsTrigger(SQLite::Database& db, const char* name, const QString& event, const QString& when,
                              const QString& body);

QString newUuid(); // time-ordered (version 7), so new rows append to the primary key index

// The UTF-8 text SQLiteCpp takes for statements, paths and messages.
inline std::string utf8(const QString& text)
{
    return text.toStdString();
}

} // namespace orvane::sql

namespace orvane::sql {

// The seven sync columns that every synced table (and ai_summaries) ends with, for CREATE TABLE statements.
inline constexpr const char* kSyncColumns =
    "is_deleted INTEGER DEFAULT 0, local_updated_at INTEGER DEFAULT 0, server_updated_at INTEGER DEFAULT 0, "
    "hlc_timestamp INTEGER DEFAULT 0, hlc_counter INTEGER DEFAULT 0, hlc_device_id TEXT DEFAULT '', "
    "version_vector TEXT DEFAULT '{}'";

} // namespace orvane::sql
