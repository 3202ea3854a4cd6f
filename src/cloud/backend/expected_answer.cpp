#include "cloud/backend/expected_answer.h"

#include "cloud/backend/bulky_json.h"

#include <QJsonArray>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

bool isJsonMediaType(const QByteArray& mediaType)
{
    return mediaType == "application/json" || (mediaType.startsWith("application/") && mediaType.endsWith("+json"));
}

bool hasShape(const QJsonValue& json, ExpectedAnswer expected)
{
    switch (expected) {
    case ExpectedAnswer::Json:
    case ExpectedAnswer::JsonOrNothing:
        return !json.isUndefined();
    case ExpectedAnswer::Object:
        return json.isObject();
    case ExpectedAnswer::Rows: {
        if (!json.isArray())
            return false;
        const QJsonArray rows = json.toArray();
        return std::all_of(rows.constBegin(), rows.constEnd(), [](const QJsonValue& row) { return row.isObject(); });
    }
    case ExpectedAnswer::Nothing:
        return false;
    }
    return false;
}

QString expectedText(ExpectedAnswer expected)
{
    switch (expected) {
    case ExpectedAnswer::Json:
        return u"JSON"_s;
    case ExpectedAnswer::Object:
        return u"an object"_s;
    case ExpectedAnswer::Rows:
        return u"rows"_s;
    case ExpectedAnswer::JsonOrNothing:
        return u"JSON or nothing"_s;
    case ExpectedAnswer::Nothing:
        return u"nothing"_s;
    }
    return {};
}

QString unexpectedAnswerText(const HttpResponse& response, ExpectedAnswer expected)
{
    const QByteArray mediaType = response.mediaType();
    QString text = u"the backend's answer was not data: HTTP %1, %2"_s.arg(response.status).arg(
        mediaType.isEmpty() ? u"no content type"_s : QString::fromLatin1(mediaType));
    if (isJsonMediaType(mediaType))
        text += u" (not %1)"_s.arg(expectedText(expected));
    return text;
}

} // namespace

UnexpectedAnswerError::UnexpectedAnswerError(const HttpResponse& response, ExpectedAnswer expected)
    : BackendError(0, unexpectedAnswerText(response, expected), response.body)
{
}

QCoro::Task<QJsonValue> checkedAnswer(HttpResponse response, ExpectedAnswer expected)
{
    if (response.body.trimmed().isEmpty()) {
        if (expected == ExpectedAnswer::Nothing || expected == ExpectedAnswer::JsonOrNothing)
            co_return QJsonValue(QJsonValue::Undefined);
        throw UnexpectedAnswerError(response, expected);
    }
    if (expected == ExpectedAnswer::Nothing || !isJsonMediaType(response.mediaType()))
        throw UnexpectedAnswerError(response, expected);
    QJsonValue json = co_await bulkyJson::decoded(response.body);
    if (!hasShape(json, expected))
        throw UnexpectedAnswerError(response, expected);
    co_return json;
}

} // namespace orvane
