#include "cloud/backend/functions_client.h"

#include "cloud/backend/bearer_gate.h"
#include "cloud/backend/bulky_json.h"
#include "cloud/backend/http_transport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

QString functionPath(const QString& name)
{
    static const QRegularExpression slug(u"^[A-Za-z0-9_-]+$"_s);
    if (!slug.match(name).hasMatch())
        throw std::invalid_argument("function names are letters, digits, '_' and '-'");
    return u"/functions/v1/"_s + name;
}

QByteArray encode(const QJsonValue& body)
{
    if (body.isObject())
        return QJsonDocument(body.toObject()).toJson(QJsonDocument::Compact);
    if (body.isArray())
        return QJsonDocument(body.toArray()).toJson(QJsonDocument::Compact);
    // A scalar: encode it inside an array and cut the brackets off.
    const QByteArray wrapped = QJsonDocument(QJsonArray{body}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

} // namespace

FunctionsClient::FunctionsClient(BearerGate& gate, AccessTokenSource& tokens) : m_gate(gate), m_tokens(tokens) {}

QCoro::Task<FunctionResponse> FunctionsClient::invoke(QString name, QJsonValue body,
                                                      std::chrono::milliseconds timeout,
                                                      std::optional<DataGeneration::Stamp> work,
                                                      ExpectedAnswer expected)
{
    const CallStamp call = m_gate.stamp(std::move(work));
    HttpRequest request;
    request.method = "POST";
    request.path = functionPath(name);
    if (!body.isUndefined()) {
        request.body = co_await bulkyJson::encoded(body, encode);
        request.contentType = "application/json";
    }
    request.timeout = timeout;
    request.expected = expected;
    const HttpResponse response = co_await m_gate.send(m_tokens, call, std::move(request));
    co_return FunctionResponse{response.status, response.data, response.body, response.answeredAtMs};
}

} // namespace orvane
