#include "cloud/sync/server_row_check.h"

#include "cloud/sync/synced_table_catalogue.h"
#include "store/imported_row_check.h"

#include <cmath>

namespace orvane::synced {

using namespace Qt::StringLiterals;

namespace {

bool isMissing(const QJsonValue& value)
{
    return value.isUndefined() || value.isNull();
}

} // namespace

std::optional<qint64> usableServerTime(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double ms = value.toDouble();
    if (!(ms > 0) || ms >= double(kLatestPlausibleMs) || std::trunc(ms) != ms)
        return std::nullopt;
    return qint64(ms);
}

std::optional<qint64> serverTimeAsOf(const QJsonValue& value, qint64 answeredAtMs)
{
    constexpr qint64 kAnswerSecondMs = 999; // the rest of the second the answer's time was cut to
    const std::optional<qint64> time = usableServerTime(value);
    if (time && *time > answeredAtMs + kAnswerSecondMs)
        return std::nullopt;
    return time;
}

QString serverRowProblem(const QString& table, const QJsonObject& row, const QString& owner, bool reportedRemoval,
                         qint64 answeredAtMs)
{
    const TableIdentity& keys = identity(table);
    for (const QString& column : keys.matchColumns + QStringList{keys.idColumn}) {
        if (isMissing(row.value(column)))
            return u"a row without a value for "_s + column;
    }
    const QJsonValue stamp = row.value(u"server_updated_at"_s);
    if (!(reportedRemoval && isMissing(stamp)) && !usableServerTime(stamp))
        return u"a row without a usable server_updated_at"_s;
    if (!isMissing(stamp) && !serverTimeAsOf(stamp, answeredAtMs))
        return u"a row whose server_updated_at is later than the backend's answer"_s;
    const QJsonValue user = row.value(u"user_id"_s);
    if (!(reportedRemoval && isMissing(user)) && (owner.isEmpty() || user.toString() != owner))
        return u"a row whose user_id is not the signed-in user's"_s;
    return {};
}

} // namespace orvane::synced
