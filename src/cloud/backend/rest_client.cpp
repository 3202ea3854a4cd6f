#include "cloud/backend/rest_client.h"

#include "cloud/backend/bearer_gate.h"
#include "cloud/backend/bulky_json.h"
#include "cloud/backend/http_transport.h"
#include "cloud/backend/identifier.h"

#include <QJsonDocument>
#include <QUrl>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

QString resourcePath(const QString& prefix, const QString& name)
{
    return prefix + requireIdentifier(name);
}

QByteArray jsonBody(const QJsonValue& value)
{
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    throw std::invalid_argument("a request body must be a JSON object or array");
}

// Checked column names as one percent-encoded "a,b,c".
QString identifierList(const QStringList& names)
{
    QStringList columns;
    for (const QString& name : names)
        columns << requireIdentifier(name.trimmed());
    return QString::fromLatin1(QUrl::toPercentEncoding(columns.join(u',')));
}

} // namespace

RestClient::RestClient(BearerGate& gate, AccessTokenSource& tokens, AccessTokenSource& heldTokens)
    : m_gate(gate), m_tokens(tokens), m_heldTokens(heldTokens)
{
}

QCoro::Task<QJsonArray> RestClient::select(QString table, Query query,
                                           std::optional<std::chrono::milliseconds> timeout, Work work)
{
    const HttpResponse response =
        co_await read(m_tokens, std::move(table), std::move(query), timeout, std::move(work));
    co_return response.data.toArray();
}

QCoro::Task<QJsonArray> RestClient::selectPublic(QString table, Query query)
{
    const HttpResponse response = co_await read(m_tokens, std::move(table), std::move(query), std::nullopt, {},
                                                BearerGate::Bearer::SessionOrKey);
    co_return response.data.toArray();
}

QCoro::Task<AnsweredRows> RestClient::download(QString table, Query query, Work work)
{
    const HttpResponse response =
        co_await read(m_heldTokens, std::move(table), std::move(query), std::nullopt, std::move(work));
    co_return AnsweredRows{response.data.toArray(), response.answeredAtMs};
}

QCoro::Task<HttpResponse> RestClient::read(AccessTokenSource& tokens, QString table, Query query,
                                           std::optional<std::chrono::milliseconds> timeout, Work work,
                                           BearerGate::Bearer bearer)
{
    const CallStamp call = m_gate.stamp(std::move(work));
    HttpRequest request;
    request.path = resourcePath(u"/rest/v1/"_s, table);
    request.query = query.toQueryString();
    if (timeout)
        request.timeout = *timeout;
    request.expected = ExpectedAnswer::Rows;
    co_return co_await m_gate.send(tokens, call, std::move(request), bearer);
}

QCoro::Task<QJsonArray> RestClient::insert(QString table, QJsonValue rows, Work work)
{
    co_return (co_await write("POST", std::move(table), {}, std::move(rows), "return=representation", std::move(work)))
        .rows;
}

QCoro::Task<QJsonArray> RestClient::upsert(QString table, QJsonValue rows, QStringList onConflict,
                                           QStringList returning, Work work)
{
    co_return (co_await upload(std::move(table), std::move(rows), std::move(onConflict), std::move(returning),
                               std::move(work)))
        .rows;
}

QCoro::Task<AnsweredRows> RestClient::upload(QString table, QJsonValue rows, QStringList onConflict,
                                             QStringList returning, Work work)
{
    QStringList parts;
    if (!onConflict.isEmpty())
        parts << u"on_conflict="_s + identifierList(onConflict);
    if (!returning.isEmpty())
        parts << u"select="_s + identifierList(returning);
    co_return co_await write("POST", std::move(table), parts.join(u'&'), std::move(rows),
                 "resolution=merge-duplicates,return=representation", std::move(work));
}

QCoro::Task<QJsonArray> RestClient::update(QString table, QJsonObject values, Query filters, Work work)
{
    if (!filters.hasFilters())
        throw std::invalid_argument("update needs at least one filter");
    co_return (co_await write("PATCH", std::move(table), filters.toQueryString(), values, "return=representation",
                              std::move(work)))
        .rows;
}

QCoro::Task<QJsonArray> RestClient::remove(QString table, Query filters, Work work)
{
    if (!filters.hasFilters())
        throw std::invalid_argument("delete needs at least one filter");
    co_return (co_await write("DELETE", std::move(table), filters.toQueryString(), QJsonValue::Undefined,
                              "return=representation", std::move(work)))
        .rows;
}

QCoro::Task<QJsonValue> RestClient::rpc(QString name, QJsonObject arguments, Work work)
{
    const CallStamp call = m_gate.stamp(std::move(work));
    HttpRequest request;
    request.method = "POST";
    request.path = resourcePath(u"/rest/v1/rpc/"_s, name);
    request.body = jsonBody(arguments);
    request.contentType = "application/json";
    request.expected = ExpectedAnswer::JsonOrNothing;
    const HttpResponse response = co_await m_gate.send(m_heldTokens, call, std::move(request),
                                                       BearerGate::Bearer::SessionOnly);
    co_return response.data;
}

QCoro::Task<AnsweredRows> RestClient::write(QByteArray method, QString table, QString query, QJsonValue body,
                                          QByteArray prefer, Work work)
{
    const CallStamp call = m_gate.stamp(std::move(work)); // before the body is encoded, which may take a while
    HttpRequest request;
    request.method = method;
    request.path = resourcePath(u"/rest/v1/"_s, table);
    request.query = query;
    if (!body.isUndefined()) {
        request.body = co_await bulkyJson::encoded(std::move(body), jsonBody);
        request.contentType = "application/json";
    }
    request.headers.append(std::pair<QByteArray, QByteArray>("Prefer", prefer));
    request.expected = ExpectedAnswer::Rows; // every write asks for its rows back
    const HttpResponse response = co_await m_gate.send(m_heldTokens, call, std::move(request),
                                                       BearerGate::Bearer::SessionOnly);
    co_return AnsweredRows{response.data.toArray(), response.answeredAtMs};
}

} // namespace orvane
