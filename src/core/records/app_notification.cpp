#include "core/records/app_notification.h"

#include "core/records/field_readers.h"

using namespace Qt::StringLiterals;

namespace orvane {

AppNotification AppNotification::fromMap(const QVariantMap& row)
{
    constexpr const char* kRecord = "AppNotification";
    AppNotification n;
    n.id = fields::optionalText(row, "id", kRecord);
    n.type = fields::optionalText(row, "type", kRecord).value_or(u"custom"_s);
    n.title = fields::optionalText(row, "title", kRecord).value_or(QString());
    n.body = fields::optionalText(row, "body", kRecord).value_or(QString());
    n.payload = fields::optionalText(row, "payload", kRecord);
    n.isRead = fields::flag(row.value(u"is_read"_s));
    n.createdAt = fields::dateTimeOr0(row.value(u"created_at"_s));
    n.scheduledAt = fields::dateTime(row.value(u"scheduled_at"_s));
    return n;
}

QVariantMap AppNotification::toMap() const
{
    QVariantMap map{
        {u"type"_s, type},
        {u"title"_s, title},
        {u"body"_s, body},
        {u"payload"_s, fields::nullable(payload)},
        {u"is_read"_s, isRead ? 1 : 0},
        {u"created_at"_s, createdAt.toMSecsSinceEpoch()},
        {u"scheduled_at"_s, fields::msOrNull(scheduledAt)},
    };
    if (id)
        map.insert(u"id"_s, *id);
    return map;
}

} // namespace orvane
