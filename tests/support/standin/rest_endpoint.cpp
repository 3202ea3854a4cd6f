#include "support/standin/rest_endpoint.h"

#include "support/standin/json_body.h"
#include "support/standin/standin_http_error.h"
#include "support/standin/table_store.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QUrl>

namespace orvane::test {

using namespace Qt::StringLiterals;

namespace {

struct Preferences {
    bool representation = false;
    TableStore::OnConflict onConflict = TableStore::OnConflict::Fail;
};

Preferences preferences(const StandinRequest& request)
{
    Preferences result;
    for (const auto& [name, value] : request.headers) {
        if (name.compare("prefer", Qt::CaseInsensitive) != 0)
            continue;
        for (const QByteArray& part : value.split(',')) {
            const QByteArray item = part.trimmed();
            if (item == "return=representation")
                result.representation = true;
            else if (item == "resolution=merge-duplicates")
                result.onConflict = TableStore::OnConflict::Merge;
            else if (item == "resolution=ignore-duplicates")
                result.onConflict = TableStore::OnConflict::Ignore;
        }
    }
    return result;
}

StandinHttpError invalidBody()
{
    return StandinHttpError::table(400, u"PGRST102"_s, u"Empty or invalid json"_s);
}

QList<QJsonObject> bodyRows(const QByteArray& body)
{
    const auto value = standin::parseJsonBody(body);
    if (!value || value->isUndefined())
        throw invalidBody();
    if (value->isObject())
        return {value->toObject()};
    if (!value->isArray())
        throw invalidBody();
    QList<QJsonObject> rows;
    for (const QJsonValue& item : value->toArray()) {
        if (!item.isObject())
            throw invalidBody();
        rows.append(item.toObject());
    }
    return rows;
}

StandinReply rowsReply(int status, const QList<QJsonObject>& rows, const TableQuery& query)
{
    QJsonArray array;
    for (const QJsonObject& row : rows)
        array.append(query.project(row));
    return StandinReply::json(status, array);
}

} // namespace

StandinReply invokeHandler(const StandinHandler& handler, const StandinCaller& caller, const QJsonValue& body)
{
    try {
        const HandlerReply reply = handler(caller.userId, body);
        return StandinReply::json(reply.status, reply.body);
    } catch (const StandinHttpError&) {
        throw;
    } catch (const std::exception& e) {
        return StandinReply::json(500, QJsonObject{{u"message"_s, QString::fromUtf8(e.what())}});
    }
}

RestEndpoint::RestEndpoint(TableStore& tables, const QHash<QString, StandinHandler>& procedures)
    : m_tables(tables), m_procedures(procedures)
{
}

StandinReply RestEndpoint::handle(const StandinRequest& request, const QString& subPath, const StandinCaller& caller)
{
    const QString decoded = QUrl::fromPercentEncoding(subPath.toUtf8());
    if (decoded.startsWith(u"rpc/"_s))
        return callProcedure(request, decoded.mid(4), caller);
    static const QRegularExpression identifier(u"^[A-Za-z_][A-Za-z0-9_]*$"_s);
    if (!identifier.match(decoded).hasMatch())
        throw StandinHttpError::table(404, u"42P01"_s, u"relation \"public.%1\" does not exist"_s.arg(decoded));

    const TableQuery query = TableQuery::parse(request.queryItems());
    const Preferences prefer = preferences(request);
    if (request.method == u"GET"_s)
        return rowsReply(200, m_tables.select(caller, decoded, query), query);
    if (request.method == u"POST"_s) {
        const auto written = m_tables.insert(caller, decoded, bodyRows(request.body), prefer.onConflict,
                                             query.onConflict());
        return prefer.representation ? rowsReply(201, written, query) : StandinReply::empty(201);
    }
    if (request.method == u"PATCH"_s) {
        const QList<QJsonObject> rows = bodyRows(request.body);
        if (rows.size() != 1 || request.body.trimmed().startsWith('['))
            throw invalidBody();
        const auto written = m_tables.update(caller, decoded, query, rows.first());
        return prefer.representation ? rowsReply(200, written, query) : StandinReply::empty(204);
    }
    if (request.method == u"DELETE"_s) {
        const auto removed = m_tables.remove(caller, decoded, query);
        return prefer.representation ? rowsReply(200, removed, query) : StandinReply::empty(204);
    }
    throw StandinHttpError::table(405, u"PGRST117"_s, u"Unsupported HTTP method: %1"_s.arg(request.method));
}

StandinReply RestEndpoint::callProcedure(const StandinRequest& request, const QString& name,
                                         const StandinCaller& caller)
{
    const auto handler = m_procedures.find(name);
    if (handler == m_procedures.end())
        throw StandinHttpError::table(404, u"PGRST202"_s,
                                      u"Could not find the function public.%1 in the schema cache"_s.arg(name));
    if (request.method != u"POST"_s)
        throw StandinHttpError::table(405, u"PGRST101"_s, u"Only POST calls a function"_s);
    auto body = standin::parseJsonBody(request.body);
    if (!body)
        throw invalidBody();
    return invokeHandler(*handler, caller, body->isUndefined() ? QJsonValue(QJsonObject{}) : *body);
}

} // namespace orvane::test
