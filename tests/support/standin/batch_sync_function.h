#pragma once

#include "support/standin/standin_reply.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <functional>

namespace orvane::test {

class TableStore;

// The hosted function "batch-sync" over the twelve synced tables, as the signed-in user: "upload" maps a table
// to rows that are upserted on the table's conflict columns (one write; when it fails, row by row, and the
// positions of the rows not written come back in "failed_indices"; "server_timestamps" maps each written row's
// id-column value to its new server time); "download" maps a table to {"since", "limit"} and gets the user's
// rows changed after "since", oldest first, at most "limit", with "has_more".
class BatchSyncFunction final {
public:
    // Rows for which this answers true are refused (a test's partial failure).
    using RowFailure = std::function<bool(const QString& table, const QJsonObject& row)>;

    explicit BatchSyncFunction(TableStore& tables) : m_tables(tables) {}

    HandlerReply handle(const QString& userId, const QJsonValue& body);
    void setRowFailure(RowFailure failure) { m_rowFailure = std::move(failure); }

    // The backend's upsert conflict columns and the column its answers key server times by.
    static QStringList conflictColumns(const QString& table);
    static QString idColumn(const QString& table);

private:
    QJsonObject upload(const QString& userId, const QString& table, const QJsonArray& rows);
    QJsonObject download(const QString& userId, const QString& table, const QJsonObject& request);

    TableStore& m_tables;
    RowFailure m_rowFailure;
};

} // namespace orvane::test
