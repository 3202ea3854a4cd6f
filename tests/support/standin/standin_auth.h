#pragma once

#include "support/standin/jwt_codec.h"
#include "support/standin/standin_caller.h"
#include "support/standin/standin_reply.h"
#include "support/standin/standin_request.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>

namespace orvane::test {

class StandinClock;

// The auth service: e-mail and password users, sessions with rotating refresh tokens, and HS256 access tokens
// whose "sub" is the user id. Answers the requests under /auth/v1 and tells the other services who a bearer
// token belongs to.
class StandinAuth final {
public:
    StandinAuth(const StandinClock& clock, QByteArray signingSecret);

    void setAutoConfirm(bool autoConfirm) { m_autoConfirm = autoConfirm; }
    void setAccessTokenLifetime(std::chrono::seconds lifetime) { m_lifetime = lifetime; }

    // Returns the new user's id; throws StandinHttpError when the address is taken or the input is refused.
    QString createUser(const QString& email, const QString& password, const QJsonObject& metadata, bool confirmed);
    bool confirmUser(const QString& email);
    // Every user, session and refresh token is gone, as after a backend that lost its users.
    void forgetUsers();
    QString userId(const QString& email) const; // empty when unknown
    // A new session for a user, as the token grant answers it.
    QJsonObject createSession(const QString& userId);
    QString signToken(const QJsonObject& claims) const { return m_jwt.sign(claims); }

    // The claims of a good token, or the reason it is refused.
    JwtCodec::Verified verify(const QString& accessToken) const;

    // A request under /auth/v1; subPath is what follows that prefix, e.g. "/token".
    StandinReply handle(const StandinRequest& request, const QString& subPath, const StandinCaller& caller);

private:
    struct User {
        QString id;
        QString email;
        QByteArray salt;
        QByteArray passwordHash;
        QJsonObject metadata;
        QDateTime createdAt;
        QDateTime confirmationSentAt;
        QDateTime confirmedAt;
    };
    struct Session {
        QString userId;
        bool revoked = false;
    };
    struct RefreshToken {
        QString sessionId;
        bool used = false;
    };

    StandinReply passwordGrant(const QJsonObject& body);
    StandinReply refreshGrant(const QJsonObject& body);
    StandinReply signUp(const QJsonObject& body);
    StandinReply signOut(const StandinCaller& caller, const QString& scope);
    StandinReply currentUser(const StandinCaller& caller) const;
    QJsonObject issue(const QString& sessionId);
    QJsonObject userJson(const User& user) const;
    qsizetype indexOf(const QString& email) const;
    static QByteArray hashPassword(const QByteArray& salt, const QString& password);

    const StandinClock& m_clock;
    JwtCodec m_jwt;
    bool m_autoConfirm = false;
    std::chrono::seconds m_lifetime{3600};
    QList<User> m_users;
    QHash<QString, Session> m_sessions;
    QHash<QString, RefreshToken> m_refreshTokens;
};

} // namespace orvane::test
