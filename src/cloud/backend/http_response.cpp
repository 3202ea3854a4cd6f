#include "cloud/backend/http_response.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace orvane {

QJsonValue HttpResponse::parseJson(const QByteArray& body)
{
    if (body.trimmed().isEmpty())
        return QJsonValue(QJsonValue::Undefined);
    // QJsonDocument takes only objects and arrays at the top; wrapping also admits scalars.
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson('[' + body + ']', &error);
    if (error.error != QJsonParseError::NoError || document.array().size() != 1)
        return QJsonValue(QJsonValue::Undefined);
    return document.array().first();
}

} // namespace orvane
