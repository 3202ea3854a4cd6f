#include "core/records/goal.h"

#include "core/records/field_readers.h"

using namespace Qt::StringLiterals;

namespace orvane {

Goal Goal::fromMap(const QVariantMap& row)
{
    constexpr const char* kRecord = "Goal";
    const auto value = [&row](const char* key) { return row.value(QLatin1String(key)); };
    const auto text = [&row](const char* key) { return fields::optionalText(row, key, kRecord); };
    text("user_id");
    Goal g;
    g.id = fields::anyText(value("id"));
    g.title = fields::requiredText(row, "title", kRecord);
    g.description = text("description");
    g.targetType = text("target_type").value_or(u"increase"_s);
    g.metricType = text("metric_type").value_or(u"category"_s);
    g.metricKey = text("metric_key");
    g.targetMinutes = fields::integerOr(value("target_minutes"), 60);
    g.period = text("period").value_or(u"daily"_s);
    g.isActive = fields::flag(value("is_active"));
    g.currentStreak = fields::integerOr(value("current_streak"), 0);
    g.longestStreak = fields::integerOr(value("longest_streak"), 0);
    g.sortOrder = fields::integerOr(value("sort_order"), 0);
    g.createdAt = fields::dateTimeOr0(value("created_at"));
    g.updatedAt = fields::dateTime(value("updated_at"));
    g.lastAchievedAt = fields::dateTime(value("last_achieved_at"));
    return g;
}

QVariantMap Goal::toMap() const
{
    return {
        {u"id"_s, fields::nullable(id)},
        {u"title"_s, title},
        {u"description"_s, fields::nullable(description)},
        {u"target_type"_s, targetType},
        {u"metric_type"_s, metricType},
        {u"metric_key"_s, fields::nullable(metricKey)},
        {u"target_minutes"_s, targetMinutes},
        {u"period"_s, period},
        {u"is_active"_s, isActive ? 1 : 0},
        {u"current_streak"_s, currentStreak},
        {u"longest_streak"_s, longestStreak},
        {u"sort_order"_s, sortOrder},
        {u"created_at"_s, createdAt.toMSecsSinceEpoch()},
        {u"updated_at"_s, fields::msOrNull(updatedAt)},
        {u"last_achieved_at"_s, fields::msOrNull(lastAchievedAt)},
    };
}

} // namespace orvane
