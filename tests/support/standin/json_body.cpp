#include "support/standin/json_body.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace orvane::test::standin {

std::optional<QJsonValue> parseJsonBody(const QByteArray& body)
{
    if (body.trimmed().isEmpty())
        return QJsonValue(QJsonValue::Undefined);
    // Wrapped in an array so that scalars parse too.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson('[' + body + ']', &error);
    if (error.error != QJsonParseError::NoError || document.array().size() != 1)
        return std::nullopt;
    return document.array().first();
}

} // namespace orvane::test::standin
