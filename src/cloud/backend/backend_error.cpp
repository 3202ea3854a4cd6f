#include "cloud/backend/backend_error.h"

#include "cloud/backend/http_response.h"

#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {
constexpr int kMaxBodyMessage = 300;
}

BackendError::BackendError(int status, const QString& message, const QByteArray& body)
    : std::runtime_error(message.toStdString()), m_status(status), m_message(message), m_body(body)
{
}

AccountHeldError::AccountHeldError()
    : BackendError(0, u"Held until the account of the local data is settled"_s)
{
}

BackendError BackendError::fromResponse(const HttpResponse& response)
{
    BackendError error(response.status, messageFromBody(response), response.body);
    if (response.asksToWait())
        error.m_retryAfter = response.retryAfter;
    return error;
}

QString BackendError::messageFromBody(const HttpResponse& response)
{
    const int status = response.status;
    const QByteArray& body = response.body;
    const QJsonValue json = HttpResponse::parseJson(body);
    if (json.isString() && !json.toString().isEmpty())
        return json.toString().left(kMaxBodyMessage);
    const QJsonObject object = json.toObject();
    for (const char* field : {"message", "msg", "error_description", "error"}) {
        const QJsonValue value = object.value(QLatin1String(field));
        if (value.isString() && !value.toString().isEmpty())
            return value.toString();
    }
    const QByteArray mediaType = response.mediaType();
    const QString text = QString::fromUtf8(body).trimmed();
    const bool plain = mediaType.isEmpty() || mediaType == "text/plain";
    if (plain && !text.isEmpty() && !text.startsWith(u'<'))
        return text.left(kMaxBodyMessage);
    return u"HTTP %1"_s.arg(status);
}

} // namespace orvane
