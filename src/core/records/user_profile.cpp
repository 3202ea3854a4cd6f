#include "core/records/user_profile.h"

#include "core/records/field_readers.h"

#include <QJsonValue>

#include <stdexcept>

namespace orvane {

UserProfile UserProfile::fromJson(const QJsonObject& row)
{
    const QVariantMap map = row.toVariantMap();
    UserProfile profile;
    profile.id = fields::requiredText(map, "id", "UserProfile");

    const QJsonValue updatedAt = row.value(QLatin1String("updated_at"));
    if (updatedAt.isUndefined() || updatedAt.isNull()) {
        profile.updatedAt = QDateTime::fromMSecsSinceEpoch(0);
    } else {
        const auto parsed = updatedAt.isString() ? fields::isoDateTime(updatedAt.toString()) : std::nullopt;
        if (!parsed)
            throw std::runtime_error("UserProfile.updated_at is not a date-time");
        profile.updatedAt = *parsed;
    }

    profile.username = fields::optionalText(map, "username", "UserProfile");
    profile.fullName = fields::optionalText(map, "full_name", "UserProfile");
    profile.avatarUrl = fields::optionalText(map, "avatar_url", "UserProfile");
    profile.cloudBackupEnabled = fields::flag(map.value(QStringLiteral("cloud_backup_enabled")));
    return profile;
}

QJsonObject UserProfile::toJson() const
{
    const auto text = [](const std::optional<QString>& value) { return value ? QJsonValue(*value) : QJsonValue(); };
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("updated_at"), fields::isoUtc(updatedAt)},
        {QStringLiteral("username"), text(username)},
        {QStringLiteral("full_name"), text(fullName)},
        {QStringLiteral("avatar_url"), text(avatarUrl)},
        {QStringLiteral("cloud_backup_enabled"), cloudBackupEnabled},
    };
}

} // namespace orvane
