#include "core/records/app_notification.h"

#include "core/records/field_readers.h"

namespace orvane {

AppNotification AppNotification::fromMap(const QVariantMap& row)
{
    constexpr const char* kRecord = "AppNotification";
    AppNotification n;
    n.id = fields::optionalText(row, "id", kRecord);
    n.type = fields::optionalText(row, "type", kRecord).value_or(QStringLiteral("custom"));
    n.title = fields::optionalText(row, "title", kRecord).value_or(QString());
    n.body = fields::optionalText(row, "body", kRecord).value_or(QString());
    n.payload = fields::optionalText(row, "payload", kRecord);
    n.isRead = fields::flag(row.value(QStringLiteral("is_read")));
    n.createdAt = fields::dateTimeOr0(row.value(QStringLiteral("created_at")));
    n.scheduledAt = fields::dateTime(row.value(QStringLiteral("scheduled_at")));
    return n;
}

QVariantMap AppNotification::toMap() const
{
    QVariantMap map{
        {QStringLiteral("type"), type},
        {QStringLiteral("title"), title},
        {QStringLiteral("body"), body},
        {QStringLiteral("payload"), fields::nullable(payload)},
        {QStringLiteral("is_read"), isRead ? 1 : 0},
        {QStringLiteral("created_at"), createdAt.toMSecsSinceEpoch()},
        {QStringLiteral("scheduled_at"), fields::msOrNull(scheduledAt)},
    };
    if (id)
        map.insert(QStringLiteral("id"), *id);
    return map;
}

} // namespace orvane
