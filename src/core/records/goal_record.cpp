#include "core/records/goal_record.h"

#include "core/records/field_readers.h"

using namespace Qt::StringLiterals;

namespace orvane {

GoalRecord GoalRecord::fromMap(const QVariantMap& row)
{
    const auto value = [&row](const char* key) { return row.value(QLatin1String(key)); };
    GoalRecord r;
    r.id = fields::anyText(value("id"));
    r.userId = fields::optionalText(row, "user_id", "GoalRecord");
    r.goalId = fields::anyText(value("goal_id")).value_or(QString());
    r.date = fields::dateTimeOr0(value("date"));
    r.actualMinutes = fields::integerOr(value("actual_minutes"), 0);
    r.targetMinutes = fields::integerOr(value("target_minutes"), 0);
    r.isAchieved = fields::flag(value("is_achieved"));
    r.createdAt = fields::dateTimeOr0(value("created_at"));
    return r;
}

QVariantMap GoalRecord::toMap() const
{
    return {
        {u"id"_s, fields::nullable(id)},
        {u"goal_id"_s, goalId},
        {u"date"_s, date.toMSecsSinceEpoch()},
        {u"actual_minutes"_s, actualMinutes},
        {u"target_minutes"_s, targetMinutes},
        {u"is_achieved"_s, isAchieved ? 1 : 0},
        {u"created_at"_s, createdAt.toMSecsSinceEpoch()},
    };
}

GoalRecord GoalRecord::copyWith(qint64 newActualMinutes, std::optional<qint64> newTargetMinutes,
                                std::optional<bool> newIsAchieved) const
{
    GoalRecord copy = *this;
    copy.actualMinutes = newActualMinutes;
    if (newTargetMinutes)
        copy.targetMinutes = *newTargetMinutes;
    if (newIsAchieved)
        copy.isAchieved = *newIsAchieved;
    return copy;
}

} // namespace orvane
