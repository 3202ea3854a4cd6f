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

BackendError BackendError::fromResponse(int status, const QByteArray& body)
{
    return BackendError(status, messageFromBody(status, body), body);
}

QString BackendError::messageFromBody(int status, const QByteArray& body)
{
    const QJsonValue json = HttpResponse::parseJson(body);
    if (json.isString() && !json.toString().isEmpty())
        return json.toString().left(kMaxBodyMessage);
    const QJsonObject object = json.toObject();
    for (const char* field : {"message", "msg", "error_description", "error"}) {
        const QJsonValue value = object.value(QLatin1String(field));
        if (value.isString() && !value.toString().isEmpty())
            return value.toString();
    }
    const QString text = QString::fromUtf8(body).trimmed();
    if (!text.isEmpty())
        return text.left(kMaxBodyMessage);
    return u"HTTP %1"_s.arg(status);
}

} // namespace orvane
