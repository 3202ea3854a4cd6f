#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace orvane::synced {

// A server time as the backend stamps it: a whole number of milliseconds after the epoch, before the end of the span
// any real clock reads (kLatestPlausibleMs). Anything else (none, a text, a time in the year 9999) is no server time:
// it never moves a checkpoint and is never kept as a row's.
std::optional<qint64> usableServerTime(const QJsonValue& value);

// The usable server time of a row from an answer the backend gave at `answeredAtMs`, unless it is later than that
// answer: a time the backend had not reached yet. The answer's time counts whole seconds (an HTTP "Date"), so a row
// of the same second is not later.
std::optional<qint64> serverTimeAsOf(const QJsonValue& value, qint64 answeredAtMs);

// Why a row from the backend (a download page, a batch answer, a realtime change) is not the backend's row of
// `owner`, the user signed in under the session that asked for it or subscribed to it; "" when it is. Such a row
// names its record (the table's id and match columns), carries a usable server time no later than the answer it came
// in (serverTimeAsOf) and the owner's user_id. A removal reported by realtime often carries its key alone: its server
// time and owner are judged only when it carries them. The reason names columns, never values.
QString serverRowProblem(const QString& table, const QJsonObject& row, const QString& owner, bool reportedRemoval,
                         qint64 answeredAtMs);

} // namespace orvane::synced
