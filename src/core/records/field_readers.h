#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace orvane::fields {

// Lenient readers shared by the records: database rows arrive with integers and texts, backend JSON with
// integers, texts and booleans, and older rows sometimes hold numbers as text.

bool isNull(const QVariant& value);
bool isText(const QVariant& value);
bool isInteger(const QVariant& value);

// An integer unchanged, a whole floating-point number within the 64-bit range, or a text spelling a decimal
// integer; otherwise none.
std::optional<qint64> integer(const QVariant& value);
qint64 integerOr(const QVariant& value, qint64 fallback);

// true, 1, "1" and "true" in any case are true; everything else, null included, is false.
bool flag(const QVariant& value);

// Milliseconds since the epoch as a local date-time; null or absent gives none, an unreadable value the epoch.
std::optional<QDateTime> dateTime(const QVariant& value);
QDateTime dateTimeOr0(const QVariant& value);
// An ISO-8601 date-time text (a space may stand for the "T"); none when it does not parse.
std::optional<QDateTime> isoDateTime(const QString& text);
// The instant in UTC with milliseconds and a trailing "Z".
QString isoUtc(const QDateTime& time);

// A text or null. Any other type raises std::runtime_error naming the record and the key.
std::optional<QString> optionalText(const QVariantMap& map, const char* key, const char* record);
// A text; null or another type raises.
QString requiredText(const QVariantMap& map, const char* key, const char* record);
// Any non-null value turned into its text; null stays none.
std::optional<QString> anyText(const QVariant& value);

QVariant nullable(const std::optional<QString>& text);
QVariant nullable(const std::optional<qint64>& number);
QVariant msOrNull(const std::optional<QDateTime>& time);

} // namespace orvane::fields
