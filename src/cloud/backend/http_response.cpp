#include "cloud/backend/http_response.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QStringList>
#include <QTimeZone>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace orvane {

QByteArray HttpResponse::mediaType() const
{
    return contentType.split(';').first().trimmed().toLower();
}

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

std::optional<std::chrono::milliseconds> HttpResponse::parseRetryAfter(const QByteArray& value, qint64 nowMs)
{
    const QByteArray text = value.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool isNumber = false;
    const qint64 seconds = text.toLongLong(&isNumber);
    if (isNumber) {
        constexpr qint64 kYear = 365LL * 24 * 3600; // a larger value only says "much later"
        return seconds >= 0 ? std::optional(std::chrono::milliseconds(std::min(seconds, kYear) * 1000))
                            : std::nullopt;
    }
    const std::optional<qint64> at = parseHttpDate(text);
    if (!at)
        return std::nullopt;
    return std::chrono::milliseconds(std::max<qint64>(0, *at - nowMs));
}

std::optional<qint64> HttpResponse::parseHttpDate(const QByteArray& value)
{
    // Read as UTC throughout (never through the local time zone).
    const QStringList parts = QString::fromLatin1(value.trimmed()).split(u' ', Qt::SkipEmptyParts);
    if (parts.size() != 6 || parts[5] != u"GMT")
        return std::nullopt;
    const QDate date = QLocale::c().toDate(parts.mid(1, 3).join(u' '), u"d MMM yyyy"_s);
    const QTime time = QTime::fromString(parts[4], u"HH:mm:ss"_s);
    const QDateTime at(date, time, QTimeZone::utc());
    if (!at.isValid())
        return std::nullopt;
    return at.toMSecsSinceEpoch();
}

} // namespace orvane
