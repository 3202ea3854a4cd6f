#include "core/records/app_limit_rule.h"

#include "core/records/field_readers.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace orvane {

qint64 AppLimitRule::parseInt(const QVariant& value)
{
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const double d = value.toDouble();
        return std::isfinite(d) ? static_cast<qint64>(std::trunc(d)) : 0;
    }
    return fields::integerOr(value, 0);
}

QDateTime AppLimitRule::parseUpdatedAt(const QVariant& value)
{
    const QDateTime epoch = QDateTime::fromMSecsSinceEpoch(0);
    if (fields::isText(value))
        return fields::isoDateTime(value.toString()).value_or(epoch);
    if (fields::isInteger(value)) {
        const qint64 number = value.toLongLong();
        return QDateTime::fromMSecsSinceEpoch(number <= 2'000'000'000 ? number * 1000 : number);
    }
    return epoch;
}

AppLimitRule AppLimitRule::fromMap(const QVariantMap& row)
{
    constexpr const char* kRecord = "AppLimitRule";
    const auto value = [&row](const char* key) { return row.value(QLatin1String(key)); };
    AppLimitRule rule;
    rule.id = fields::optionalText(row, "id", kRecord);
    rule.appKey = fields::requiredText(row, "app_key", kRecord);
    rule.deviceId = fields::optionalText(row, "device_id", kRecord);
    rule.categoryId = fields::optionalText(row, "category_id", kRecord);
    rule.isEnabled = fields::flag(value("is_enabled"));
    rule.dailyLimitMinutes = parseInt(value("daily_limit_minutes"));
    rule.isAutoClose = fields::flag(value("is_auto_close"));
    rule.isShowDialog = fields::flag(value("is_show_dialog"));
    rule.warningMinutes = parseInt(value("warning_minutes"));
    rule.startMinute = parseInt(value("start_minute"));
    rule.endMinute = parseInt(value("end_minute"));
    rule.updatedAt = parseUpdatedAt(value("updated_at"));
    return rule;
}

QVariantMap AppLimitRule::toMap() const
{
    return {
        {u"id"_s, fields::nullable(id)},
        {u"app_key"_s, appKey},
        {u"device_id"_s, fields::nullable(deviceId)},
        {u"category_id"_s, fields::nullable(categoryId)},
        {u"is_enabled"_s, isEnabled ? 1 : 0},
        {u"daily_limit_minutes"_s, dailyLimitMinutes},
        {u"is_auto_close"_s, isAutoClose ? 1 : 0},
        {u"is_show_dialog"_s, isShowDialog ? 1 : 0},
        {u"warning_minutes"_s, warningMinutes},
        {u"start_minute"_s, startMinute},
        {u"end_minute"_s, endMinute},
        {u"updated_at"_s, updatedAt.toMSecsSinceEpoch()},
    };
}

} // namespace orvane
