#pragma once

#include "cloud/backend/query.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

namespace orvane {

class AccessTokenSource;
class HttpTransport;

// The backend's tables under /rest/v1 and its remote procedures, as the signed-in user (or anonymously).
// Every call throws BackendError with the backend's message when it fails. Writes return the written rows.
class RestClient final {
public:
    RestClient(HttpTransport& http, AccessTokenSource& tokens);

    QCoro::Task<QJsonArray> select(QString table, Query query = {});
    // One row (an object) or several (an array).
    QCoro::Task<QJsonArray> insert(QString table, QJsonValue rows);
    // Inserts, or merges into the row with the same values in the conflict columns. With `returning`, the
    // written rows come back reduced to those columns (a bulk upload needs only their keys and server times).
    QCoro::Task<QJsonArray> upsert(QString table, QJsonValue rows, QStringList onConflict,
                                   QStringList returning = {});
    // Update and delete need at least one filter: a call without one would touch every row of the user.
    QCoro::Task<QJsonArray> update(QString table, QJsonObject values, Query filters);
    QCoro::Task<QJsonArray> remove(QString table, Query filters);

    QCoro::Task<QJsonValue> rpc(QString name, QJsonObject arguments);

private:
    QCoro::Task<QJsonArray> write(QByteArray method, QString table, QString query, QJsonValue body,
                                  QByteArray prefer);

    HttpTransport& m_http;
    AccessTokenSource& m_tokens;
};

} // namespace orvane
