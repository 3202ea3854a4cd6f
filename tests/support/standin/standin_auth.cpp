#include "support/standin/standin_auth.h"

#include "support/standin/standin_clock.h"
#include "support/standin/standin_http_error.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUuid>

namespace orvane::test {

using namespace Qt::StringLiterals;

namespace {

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return bytes;
}

QString iso(const QDateTime& time)
{
    return time.isValid() ? time.toUTC().toString(Qt::ISODateWithMs) : QString();
}

QJsonValue isoOrNull(const QDateTime& time)
{
    return time.isValid() ? QJsonValue(iso(time)) : QJsonValue(QJsonValue::Null);
}

QJsonObject jsonBody(const StandinRequest& request)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(request.body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw StandinHttpError::auth(400, u"bad_json"_s, u"Could not parse request body as JSON"_s);
    return document.object();
}

} // namespace

StandinAuth::StandinAuth(const StandinClock& clock, QByteArray signingSecret)
    : m_clock(clock), m_jwt(std::move(signingSecret))
{
}

QByteArray StandinAuth::hashPassword(const QByteArray& salt, const QString& password)
{
    return QCryptographicHash::hash(salt + password.toUtf8(), QCryptographicHash::Sha256);
}

qsizetype StandinAuth::indexOf(const QString& email) const
{
    for (qsizetype i = 0; i < m_users.size(); ++i) {
        if (m_users[i].email.compare(email.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString StandinAuth::createUser(const QString& email, const QString& password, const QJsonObject& metadata,
                                bool confirmed)
{
    static const QRegularExpression address(u"^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"_s);
    if (!address.match(email.trimmed()).hasMatch())
        throw StandinHttpError::auth(400, u"validation_failed"_s,
                                     u"Unable to validate email address: invalid format"_s);
    if (password.size() < 6)
        throw StandinHttpError::auth(422, u"weak_password"_s, u"Password should be at least 6 characters."_s);
    if (indexOf(email) >= 0)
        throw StandinHttpError::auth(422, u"user_already_exists"_s, u"User already registered"_s);
    User user;
    user.id = newId();
    user.email = email.trimmed().toLower();
    user.salt = randomBytes(16);
    user.passwordHash = hashPassword(user.salt, password);
    user.metadata = metadata;
    user.createdAt = m_clock.now();
    if (confirmed)
        user.confirmedAt = user.createdAt;
    else
        user.confirmationSentAt = user.createdAt;
    m_users.append(user);
    return user.id;
}

bool StandinAuth::confirmUser(const QString& email)
{
    const qsizetype i = indexOf(email);
    if (i < 0)
        return false;
    if (!m_users[i].confirmedAt.isValid())
        m_users[i].confirmedAt = m_clock.now();
    return true;
}

QString StandinAuth::userId(const QString& email) const
{
    const qsizetype i = indexOf(email);
    return i >= 0 ? m_users[i].id : QString();
}

QJsonObject StandinAuth::createSession(const QString& userId)
{
    const QString sessionId = newId();
    m_sessions.insert(sessionId, Session{userId, false});
    return issue(sessionId);
}

QJsonObject StandinAuth::issue(const QString& sessionId)
{
    const Session& session = m_sessions[sessionId];
    const User* user = nullptr;
    for (const User& u : m_users) {
        if (u.id == session.userId)
            user = &u;
    }
    const qint64 now = m_clock.nowSecs();
    const qint64 expiresAt = now + m_lifetime.count();
    const QJsonObject claims{{u"sub"_s, session.userId},
                             {u"email"_s, user ? user->email : QString()},
                             {u"role"_s, u"authenticated"_s},
                             {u"aud"_s, u"authenticated"_s},
                             {u"session_id"_s, sessionId},
                             {u"iat"_s, now},
                             {u"exp"_s, expiresAt}};
    const QString refreshToken = QString::fromLatin1(
        randomBytes(24).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    m_refreshTokens.insert(refreshToken, RefreshToken{sessionId, false});
    return QJsonObject{{u"access_token"_s, m_jwt.sign(claims)},
                       {u"token_type"_s, u"bearer"_s},
                       {u"expires_in"_s, qint64(m_lifetime.count())},
                       {u"expires_at"_s, expiresAt},
                       {u"refresh_token"_s, refreshToken},
                       {u"user"_s, user ? userJson(*user) : QJsonObject{}}};
}

QJsonObject StandinAuth::userJson(const User& user) const
{
    return QJsonObject{{u"id"_s, user.id},
                       {u"aud"_s, u"authenticated"_s},
                       {u"role"_s, u"authenticated"_s},
                       {u"email"_s, user.email},
                       {u"email_confirmed_at"_s, isoOrNull(user.confirmedAt)},
                       {u"confirmation_sent_at"_s, isoOrNull(user.confirmationSentAt)},
                       {u"created_at"_s, iso(user.createdAt)},
                       {u"updated_at"_s, iso(user.createdAt)},
                       {u"app_metadata"_s, QJsonObject{{u"provider"_s, u"email"_s},
                                                       {u"providers"_s, QJsonArray{u"email"_s}}}},
                       {u"user_metadata"_s, user.metadata},
                       {u"identities"_s, QJsonArray{}}};
}

JwtCodec::Verified StandinAuth::verify(const QString& accessToken) const
{
    JwtCodec::Verified verified = m_jwt.verify(accessToken, m_clock.nowSecs());
    if (verified.claims && verified.claims->value(u"sub"_s).toString().isEmpty())
        return {std::nullopt, u"invalid JWT: token has no subject"_s};
    return verified;
}

StandinReply StandinAuth::handle(const StandinRequest& request, const QString& subPath, const StandinCaller& caller)
{
    if (request.method == u"POST"_s && subPath == u"/token"_s) {
        const QString grant = request.queryValue(u"grant_type"_s);
        if (grant == u"password"_s)
            return passwordGrant(jsonBody(request));
        if (grant == u"refresh_token"_s)
            return refreshGrant(jsonBody(request));
        throw StandinHttpError::auth(400, u"validation_failed"_s, u"unsupported_grant_type"_s);
    }
    if (request.method == u"POST"_s && subPath == u"/signup"_s)
        return signUp(jsonBody(request));
    if (request.method == u"POST"_s && subPath == u"/logout"_s)
        return signOut(caller, request.queryValue(u"scope"_s));
    if (request.method == u"GET"_s && subPath == u"/user"_s)
        return currentUser(caller);
    throw StandinHttpError::auth(404, u"not_found"_s, u"Not found"_s);
}

StandinReply StandinAuth::passwordGrant(const QJsonObject& body)
{
    const qsizetype i = indexOf(body.value(u"email"_s).toString());
    const QString password = body.value(u"password"_s).toString();
    if (i < 0 || hashPassword(m_users[i].salt, password) != m_users[i].passwordHash)
        throw StandinHttpError::grant(u"Invalid login credentials"_s);
    if (!m_users[i].confirmedAt.isValid())
        throw StandinHttpError::grant(u"Email not confirmed"_s);
    return StandinReply::json(200, createSession(m_users[i].id));
}

void StandinAuth::forgetUsers()
{
    m_users.clear();
    m_sessions.clear();
    m_refreshTokens.clear();
}

StandinReply StandinAuth::refreshGrant(const QJsonObject& body)
{
    const QString token = body.value(u"refresh_token"_s).toString();
    const auto it = m_refreshTokens.find(token);
    if (it == m_refreshTokens.end())
        throw StandinHttpError::grant(u"Invalid Refresh Token: Refresh Token Not Found"_s);
    if (it->used || m_sessions.value(it->sessionId).revoked)
        throw StandinHttpError::grant(u"Invalid Refresh Token: Already Used"_s);
    it->used = true;
    return StandinReply::json(200, issue(it->sessionId));
}

StandinReply StandinAuth::signUp(const QJsonObject& body)
{
    const QString id = createUser(body.value(u"email"_s).toString(), body.value(u"password"_s).toString(),
                                  body.value(u"data"_s).toObject(), m_autoConfirm);
    if (m_autoConfirm)
        return StandinReply::json(200, createSession(id));
    return StandinReply::json(200, userJson(m_users[indexOf(body.value(u"email"_s).toString())]));
}

StandinReply StandinAuth::signOut(const StandinCaller& caller, const QString& scope)
{
    if (caller.userId.isEmpty())
        throw StandinHttpError::auth(401, u"no_authorization"_s, u"This endpoint requires a Bearer token"_s);
    const QString effective = scope.isEmpty() ? u"global"_s : scope;
    for (auto it = m_sessions.begin(); it != m_sessions.end(); ++it) {
        if (it->userId != caller.userId)
            continue;
        const bool current = it.key() == caller.sessionId;
        if (effective == u"global"_s || (effective == u"local"_s && current) || (effective == u"others"_s && !current))
            it->revoked = true;
    }
    return StandinReply::empty(204);
}

StandinReply StandinAuth::currentUser(const StandinCaller& caller) const
{
    if (caller.userId.isEmpty())
        throw StandinHttpError::auth(401, u"no_authorization"_s, u"This endpoint requires a Bearer token"_s);
    if (m_sessions.value(caller.sessionId).revoked || !m_sessions.contains(caller.sessionId))
        throw StandinHttpError::auth(401, u"session_not_found"_s,
                                     u"Session from session_id claim in JWT does not exist"_s);
    for (const User& user : m_users) {
        if (user.id == caller.userId)
            return StandinReply::json(200, userJson(user));
    }
    throw StandinHttpError::auth(401, u"user_not_found"_s, u"User from sub claim in JWT does not exist"_s);
}

} // namespace orvane::test
