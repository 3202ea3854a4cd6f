#include "core/records/usage_type.h"

#include "core/records/field_readers.h"

using namespace Qt::StringLiterals;

namespace orvane {

UsageType UsageType::fromMap(const QVariantMap& map)
{
    UsageType type;
    type.id = fields::requiredText(map, "id", "UsageType");
    type.label = fields::requiredText(map, "label", "UsageType");
    type.description = fields::optionalText(map, "description", "UsageType");
    type.color = fields::optionalText(map, "color", "UsageType");
    type.icon = fields::optionalText(map, "icon", "UsageType").value_or(u"category"_s);
    type.createdAt = fields::dateTimeOr0(map.value(u"created_at"_s));
    type.updatedAt = fields::dateTimeOr0(map.value(u"updated_at"_s));
    return type;
}

QVariantMap UsageType::toMap() const
{
    return {{u"id"_s, id},
            {u"label"_s, label},
            {u"description"_s, fields::nullable(description)},
            {u"color"_s, fields::nullable(color)},
            {u"icon"_s, icon},
            {u"created_at"_s, createdAt.toMSecsSinceEpoch()},
            {u"updated_at"_s, updatedAt.toMSecsSinceEpoch()}};
}

QString UsageType::idForLabel(const QString& label)
{
    QString id = label.toLower();
    id.replace(u' ', u'_');
    return id;
}

} // namespace orvane
