#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

namespace orvane::test::standin {

// How the stand-in compares stored JSON values the way the database would compare its column types: numbers
// numerically, booleans as booleans, texts that are both timestamps as instants, other texts by code point.

// The stored value against an operand written as text: <0, 0, >0; nullopt when the stored value is null
// (SQL NULL matches no comparison). Throws StandinHttpError (22P02) when the operand does not fit a number or
// boolean column.
std::optional<int> compareToText(const QJsonValue& stored, const QString& operand);

// Two non-null stored values, for ordering.
int compareValues(const QJsonValue& a, const QJsonValue& b);

// SQL LIKE with "%" or "*" for any run, "_" for one character and "\" escaping the next character.
bool likeMatches(const QString& text, const QString& pattern, bool caseInsensitive);

// A JSON value as the text the database would show for it (null: empty).
QString valueText(const QJsonValue& value);

// A text read as a timestamp (ISO 8601, "T" or a space, optional zone; none means UTC), in ms since the epoch.
std::optional<qint64> parseTimestamp(const QString& text);

} // namespace orvane::test::standin
