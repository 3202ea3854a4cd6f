#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace orvane {

// The backend's user of a session.
struct AuthUser {
    QString id;
    QString email;
    QString createdAt;
    QJsonObject userMetadata;
    QJsonObject raw; // the user object as the backend sent it

    static AuthUser fromJson(const QJsonObject& json);
};

// A signed-in session. The tokens are secrets: they go only into request headers and the secret store,
// never into a log line, an error report or a label.
struct AuthSession {
    QString accessToken;
    QString refreshToken;
    QString tokenType;
    qint64 expiresAt = 0; // seconds since the epoch
    AuthUser user;

    // Reads the backend's session answer. The expiry is expires_in counted from nowMs (the local clock, so a
    // skewed system clock cannot make every fresh token look expired), else expires_at.
    // No access or refresh token, or no user id, gives nothing.
    static std::optional<AuthSession> fromResponse(const QJsonObject& json, qint64 nowMs);

    // The form kept in the secret store, and its reverse (nothing for damaged or incomplete data).
    QByteArray serialize() const;
    static std::optional<AuthSession> deserialize(const QByteArray& data);

    qint64 expiresAtMs() const { return expiresAt * 1000; }
    // True when the token has expired or will within marginMs.
    bool expiresWithin(qint64 nowMs, qint64 marginMs) const { return nowMs + marginMs >= expiresAtMs(); }
};

} // namespace orvane
