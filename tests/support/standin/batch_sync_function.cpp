#include "support/standin/batch_sync_function.h"

#include "support/standin/table_query.h"
#include "support/standin/table_store.h"

#include <QJsonArray>

namespace orvane::test {

using namespace Qt::StringLiterals;

namespace {

const QStringList& syncedTables()
{
    static const QStringList names{u"usage_events"_s, u"tasks"_s, u"task_sessions"_s, u"slug_aliases"_s,
                                   u"app_limits"_s, u"usage_types"_s, u"app_usage_types"_s, u"app_settings"_s,
                                   u"activity_blocks"_s, u"ai_reports"_s, u"goals"_s, u"goal_records"_s};
    return names;
}

QJsonObject failure(const QString& error)
{
    return {{u"success"_s, false}, {u"error"_s, error}};
}

} // namespace

QStringList BatchSyncFunction::conflictColumns(const QString& table)
{
    if (table == u"usage_events"_s)
        return {u"user_id"_s, u"device_id"_s, u"category"_s, u"key"_s, u"start_time"_s};
    if (table == u"slug_aliases"_s)
        return {u"user_id"_s, u"key"_s};
    if (table == u"app_limits"_s)
        return {u"user_id"_s, u"app_key"_s};
    if (table == u"usage_types"_s)
        return {u"id"_s, u"user_id"_s};
    if (table == u"app_usage_types"_s)
        return {u"user_id"_s, u"category"_s, u"key"_s};
    if (table == u"app_settings"_s)
        return {u"user_id"_s, u"key"_s};
    return {u"id"_s};
}

QString BatchSyncFunction::idColumn(const QString& table)
{
    if (table == u"slug_aliases"_s || table == u"app_settings"_s)
        return u"key"_s;
    if (table == u"app_limits"_s)
        return u"app_key"_s;
    return u"id"_s;
}

HandlerReply BatchSyncFunction::handle(const QString& userId, const QJsonValue& body)
{
    if (userId.isEmpty())
        return {401, QJsonObject{{u"error"_s, u"not signed in"_s}}};
    if (!body.isObject())
        return {400, QJsonObject{{u"error"_s, u"the body must be an object"_s}}};
    const QJsonObject request = body.toObject();
    QJsonObject uploads;
    const QJsonObject upload = request.value(u"upload"_s).toObject();
    for (auto it = upload.begin(); it != upload.end(); ++it) {
        uploads.insert(it.key(), syncedTables().contains(it.key()) && it.value().isArray()
                                     ? this->upload(userId, it.key(), it.value().toArray())
                                     : failure(u"unknown table or rows"_s));
    }
    QJsonObject downloads;
    const QJsonObject download = request.value(u"download"_s).toObject();
    for (auto it = download.begin(); it != download.end(); ++it) {
        downloads.insert(it.key(), syncedTables().contains(it.key())
                                       ? this->download(userId, it.key(), it.value().toObject())
                                       : failure(u"unknown table"_s));
    }
    return {200, QJsonObject{{u"upload_results"_s, uploads}, {u"download_results"_s, downloads}}};
}

QJsonObject BatchSyncFunction::upload(const QString& userId, const QString& table, const QJsonArray& rows)
{
    const StandinCaller caller = StandinCaller::user(userId);
    const QStringList conflict = conflictColumns(table);
    QList<QJsonObject> accepted;
    QList<int> positions;
    QJsonArray failedIndices;
    for (int i = 0; i < rows.size(); ++i) {
        const QJsonObject row = rows[i].toObject();
        if (m_rowFailure && m_rowFailure(table, row)) {
            failedIndices.append(i);
            continue;
        }
        accepted.append(row);
        positions.append(i);
    }
    QList<QJsonObject> written;
    QString lastError;
    try {
        written = m_tables.insert(caller, table, accepted, TableStore::OnConflict::Merge, conflict);
    } catch (const std::exception& e) {
        // One bad row fails the whole write: write them one by one and name the ones that fail.
        written.clear();
        for (int k = 0; k < accepted.size(); ++k) {
            try {
                written.append(m_tables.insert(caller, table, {accepted[k]}, TableStore::OnConflict::Merge, conflict));
            } catch (const std::exception& single) {
                lastError = QString::fromUtf8(single.what());
                failedIndices.append(positions[k]);
            }
        }
    }
    QJsonObject serverTimes;
    const QString id = idColumn(table);
    for (const QJsonObject& row : std::as_const(written))
        serverTimes.insert(row.value(id).toVariant().toString(), row.value(u"server_updated_at"_s));
    QJsonObject result{{u"success"_s, failedIndices.isEmpty()},
                       {u"count"_s, written.size()},
                       {u"server_timestamps"_s, serverTimes}};
    if (!failedIndices.isEmpty()) {
        result.insert(u"failed_indices"_s, failedIndices);
        result.insert(u"error"_s, lastError.isEmpty() ? u"rows refused"_s : lastError);
    }
    return result;
}

QJsonObject BatchSyncFunction::download(const QString& userId, const QString& table, const QJsonObject& request)
{
    const qint64 since = qint64(request.value(u"since"_s).toDouble());
    const int limit = qBound(1, request.value(u"limit"_s).toInt(500), 1000);
    const TableQuery query = TableQuery::parse(
        u"server_updated_at=gt.%1&order=server_updated_at.asc,id.asc&limit=%2"_s.arg(since).arg(limit + 1));
    QList<QJsonObject> rows = m_tables.select(StandinCaller::user(userId), table, query);
    const bool more = rows.size() > limit;
    QJsonArray records;
    for (qsizetype i = 0; i < std::min<qsizetype>(rows.size(), limit); ++i)
        records.append(rows[i]);
    return {{u"success"_s, true}, {u"records"_s, records}, {u"has_more"_s, more}};
}

} // namespace orvane::test
