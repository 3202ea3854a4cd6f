#include "cloud/backend/auth_session.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

qint64 integerOf(const QJsonValue& value)
{
    if (value.isDouble())
        return qint64(value.toDouble());
    if (value.isString())
        return value.toString().toLongLong();
    return 0;
}

} // namespace

AuthUser AuthUser::fromJson(const QJsonObject& json)
{
    AuthUser user;
    user.id = json.value(u"id").toString();
    user.email = json.value(u"email").toString();
    user.createdAt = json.value(u"created_at").toString();
    user.userMetadata = json.value(u"user_metadata").toObject();
    user.raw = json;
    return user;
}

std::optional<AuthSession> AuthSession::fromResponse(const QJsonObject& json, qint64 nowMs)
{
    AuthSession session;
    session.accessToken = json.value(u"access_token").toString();
    session.refreshToken = json.value(u"refresh_token").toString();
    if (session.accessToken.isEmpty() || session.refreshToken.isEmpty())
        return std::nullopt;
    session.tokenType = json.value(u"token_type").toString(u"bearer"_s);
    const qint64 expiresIn = integerOf(json.value(u"expires_in"));
    session.expiresAt = expiresIn > 0 ? nowMs / 1000 + expiresIn : integerOf(json.value(u"expires_at"));
    session.user = AuthUser::fromJson(json.value(u"user").toObject());
    if (session.user.id.isEmpty())
        return std::nullopt;
    return session;
}

QByteArray AuthSession::serialize() const
{
    const QJsonObject json{
        {u"access_token"_s, accessToken},
        {u"refresh_token"_s, refreshToken},
        {u"token_type"_s, tokenType},
        {u"expires_at"_s, expiresAt},
        {u"user"_s, user.raw},
    };
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

std::optional<AuthSession> AuthSession::deserialize(const QByteArray& data)
{
    const QJsonDocument document = QJsonDocument::fromJson(data);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject json = document.object();
    std::optional<AuthSession> session = fromResponse(json, 0);
    if (!session || session->expiresAt <= 0)
        return std::nullopt;
    return session;
}

} // namespace orvane
