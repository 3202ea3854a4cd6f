#include "core/records/user_profile.h"

#include "core/records/field_readers.h"

#include <QJsonValue>

#include <stdexcept>

using namespace Qt::StringLiterals;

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
    profile.cloudBackupEnabled = fields::flag(map.value(u"cloud_backup_enabled"_s));
    return profile;
}

QJsonObject UserProfile::toJson() const
{
    const auto text = [](const std::optional<QString>& value) { return value ? QJsonValue(*value) : QJsonValue(); };
    return QJsonObject{
        {u"id"_s, id},
        {u"updated_at"_s, fields::isoUtc(updatedAt)},
        {u"username"_s, text(username)},
        {u"full_name"_s, text(fullName)},
        {u"avatar_url"_s, text(avatarUrl)},
        {u"cloud_backup_enabled"_s, cloudBackupEnabled},
    };
}

} // namespace orvane
