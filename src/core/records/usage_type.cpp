#include "core/records/usage_type.h"

#include "core/records/field_readers.h"

namespace orvane {

UsageType UsageType::fromMap(const QVariantMap& map)
{
    UsageType type;
    type.id = fields::requiredText(map, "id", "UsageType");
    type.label = fields::requiredText(map, "label", "UsageType");
    type.description = fields::optionalText(map, "description", "UsageType");
    type.color = fields::optionalText(map, "color", "UsageType");
    type.icon = fields::optionalText(map, "icon", "UsageType").value_or(QStringLiteral("category"));
    type.createdAt = fields::dateTimeOr0(map.value(QStringLiteral("created_at")));
    type.updatedAt = fields::dateTimeOr0(map.value(QStringLiteral("updated_at")));
    return type;
}

QVariantMap UsageType::toMap() const
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("label"), label},
            {QStringLiteral("description"), fields::nullable(description)},
            {QStringLiteral("color"), fields::nullable(color)},
            {QStringLiteral("icon"), icon},
            {QStringLiteral("created_at"), createdAt.toMSecsSinceEpoch()},
            {QStringLiteral("updated_at"), updatedAt.toMSecsSinceEpoch()}};
}

QString UsageType::idForLabel(const QString& label)
{
    QString id = label.toLower();
    id.replace(u' ', u'_');
    return id;
}

} // namespace orvane
