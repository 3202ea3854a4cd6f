#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace orvane {

using namespace Qt::StringLiterals;

// One in-app notification (daily summary, goal achieved, …); kept locally only.
struct AppNotification {
    std::optional<QString> id; // none until stored
    QString type = u"custom"_s;
    QString title;
    QString body;
    std::optional<QString> payload;
    bool isRead = false;
    QDateTime createdAt;
    std::optional<QDateTime> scheduledAt;

    // Raises std::runtime_error when id, type, title, body or payload holds something other than text.
    static AppNotification fromMap(const QVariantMap& row);
    QVariantMap toMap() const; // id only when set; times in milliseconds, is_read as 1 or 0

    friend bool operator==(const AppNotification&, const AppNotification&) = default;
};

} // namespace orvane
