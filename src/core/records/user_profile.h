#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace orvane {

// The signed-in user's row of the backend table "profiles"; never stored locally.
struct UserProfile {
    QString id;
    QDateTime updatedAt;
    std::optional<QString> username;
    std::optional<QString> fullName;
    std::optional<QString> avatarUrl;
    bool cloudBackupEnabled = false;

    // Raises std::runtime_error on a row without a text id, a malformed updated_at or a non-text name field.
    static UserProfile fromJson(const QJsonObject& row);
    QJsonObject toJson() const;

    bool operator==(const UserProfile&) const = default;
};

} // namespace orvane
