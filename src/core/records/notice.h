#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane {

enum class NoticeType { forcedUpgrade, whatsNew, tip, maintenance, announcement };

// "NoticeType." followed by the member name.
QString noticeTypeName(NoticeType type);
// The backend's type text; any unknown text is an announcement.
NoticeType noticeTypeFromBackend(const QString& type);

// A row of the backend table "notices"; notices made by the shell itself use ids beginning with "_".
struct Notice {
    QString id;
    NoticeType type = NoticeType::announcement;
    QString title;
    QString body;
    std::optional<QString> actionUrl;
    std::optional<QString> actionLabel;
    std::optional<QString> imageUrl;
    bool isDismissible = true;
    std::optional<QStringList> targetPlatforms; // none or empty: every platform
    std::optional<QString> targetMinVersion;
    std::optional<QString> targetMaxVersion;

    // Raises std::runtime_error when a required text is missing or a field has the wrong type.
    static Notice fromJson(const QJsonObject& row);

    // A list, or a text holding a JSON array, as texts; anything else gives none.
    static std::optional<QStringList> parseJsonList(const QJsonValue& value);
};

} // namespace orvane
