#include "core/records/goal.h"

#include "core/records/field_readers.h"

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
    g.targetType = text("target_type").value_or(QStringLiteral("increase"));
    g.metricType = text("metric_type").value_or(QStringLiteral("category"));
    g.metricKey = text("metric_key");
    g.targetMinutes = fields::integerOr(value("target_minutes"), 60);
    g.period = text("period").value_or(QStringLiteral("daily"));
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
        {QStringLiteral("id"), fields::nullable(id)},
        {QStringLiteral("title"), title},
        {QStringLiteral("description"), fields::nullable(description)},
        {QStringLiteral("target_type"), targetType},
        {QStringLiteral("metric_type"), metricType},
        {QStringLiteral("metric_key"), fields::nullable(metricKey)},
        {QStringLiteral("target_minutes"), targetMinutes},
        {QStringLiteral("period"), period},
        {QStringLiteral("is_active"), isActive ? 1 : 0},
        {QStringLiteral("current_streak"), currentStreak},
        {QStringLiteral("longest_streak"), longestStreak},
        {QStringLiteral("sort_order"), sortOrder},
        {QStringLiteral("created_at"), createdAt.toMSecsSinceEpoch()},
        {QStringLiteral("updated_at"), fields::msOrNull(updatedAt)},
        {QStringLiteral("last_achieved_at"), fields::msOrNull(lastAchievedAt)},
    };
}

} // namespace orvane
