#include "cloud/backend/backend_auth.h"

#include "cloud/backend/backend_error.h"
#include "cloud/backend/http_transport.h"
#include "cloud/backend/secret_store.h"
#include "core/app_log_service.h"
#include "core/clock.h"
#include "core/spawn.h"
#include "core/wake_up.h"

#include <QJsonDocument>
#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

const QString kSessionKey = u"session"_s;
constexpr qint64 kMinTimerMs = 1'000;
constexpr std::chrono::milliseconds kSignOutTimeout{10'000};

void logAuth(const QString& message, const QString& error = {})
{
    if (error.isEmpty())
        AppLogService::add(message, u"auth"_s);
    else
        AppLogService::add(message, u"auth"_s, {{u"error"_s, error}});
}

HttpRequest jsonPost(QString path, QString query, const QJsonObject& body)
{
    HttpRequest request;
    request.method = "POST";
    request.path = std::move(path);
    request.query = std::move(query);
    request.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    request.contentType = "application/json";
    request.expected = ExpectedAnswer::Object;
    return request;
}

AuthError authErrorFrom(const HttpResponse& response)
{
    return AuthError(BackendError::messageFromBody(response), response.status, response.body);
}

// A client error turns the refresh token down (used, revoked or unknown); a timeout or a rate limit says
// nothing about the token, like a network failure or a server error.
bool refusesRefreshToken(int status)
{
    return status >= 400 && status < 500 && status != 408 && status != 429;
}

} // namespace

BackendAuth::BackendAuth(HttpTransport& http, SecretStore& secrets, const Clock& clock, QObject* parent)
    : QObject(parent), m_http(http), m_secrets(secrets), m_clock(clock), m_refreshTimer(clock.createTimer())
{
    m_refreshTimer->setSingleShot(true);
    m_refreshTimer->setCallback([this] { spawn(refreshSession(), u"auth.refreshSession"_s); });
}

BackendAuth::~BackendAuth() = default;

QCoro::Task<> BackendAuth::restoreSession()
{
    if (!m_http.config().isConfigured()) {
        publish(AuthEvent::Kind::InitialSession); // fully local: nobody is signed in
        co_return;
    }
    QPointer self(this);
    m_restoring = true;
    std::optional<QByteArray> stored;
    try {
        stored = co_await m_secrets.read(kSessionKey);
    } catch (const std::exception& e) {
        logAuth(u"Stored session could not be read"_s, QString::fromUtf8(e.what()));
    }
    if (!self)
        co_return;
    if (stored) {
        if (std::optional<AuthSession> session = AuthSession::deserialize(*stored)) {
            beginSession(std::move(session));
            if (m_session->expiresWithin(m_clock.nowMs(), kRequestMarginMs))
                co_await refreshSession();
            else
                armRefreshTimer();
        } else {
            logAuth(u"Stored session discarded"_s);
            try {
                co_await m_secrets.remove(kSessionKey);
            } catch (const std::exception& e) {
                logAuth(u"Stored session could not be removed"_s, QString::fromUtf8(e.what()));
            }
        }
    }
    if (!self)
        co_return;
    m_restoring = false;
    publish(AuthEvent::Kind::InitialSession);
}

QCoro::Task<AuthSession> BackendAuth::requestSession(QString query, QJsonObject body)
{
    const HttpResponse response =
        co_await m_http.send(jsonPost(u"/auth/v1/token"_s, std::move(query), body));
    if (!response.isSuccess())
        throw authErrorFrom(response);
    std::optional<AuthSession> session = AuthSession::fromResponse(response.data.toObject(), m_clock.nowMs());
    if (!session)
        throw AuthError(u"The backend answered without a session"_s, response.status);
    co_return *session;
}

QCoro::Task<AuthSession> BackendAuth::signInWithPassword(QString email, QString password)
{
    const QJsonObject credentials{{u"email"_s, email}, {u"password"_s, password}};
    AuthSession session = co_await requestSession(u"grant_type=password"_s, credentials);
    co_await adoptSession(session, AuthEvent::Kind::SignedIn);
    co_return session;
}

QCoro::Task<SignUpResult> BackendAuth::signUp(QString email, QString password, QJsonObject data)
{
    const QJsonObject body{
        {u"email"_s, email}, {u"password"_s, password}, {u"data"_s, data}};
    const HttpResponse response = co_await m_http.send(jsonPost(u"/auth/v1/signup"_s, {}, body));
    if (!response.isSuccess())
        throw authErrorFrom(response);
    const QJsonObject json = response.data.toObject();
    SignUpResult result;
    if (json.contains(u"access_token")) {
        result.session = AuthSession::fromResponse(json, m_clock.nowMs());
        if (!result.session)
            throw AuthError(u"The backend answered without a session"_s, response.status);
        result.user = result.session->user;
        co_await adoptSession(*result.session, AuthEvent::Kind::SignedIn);
        co_return result;
    }
    // Confirmation pending: the answer is the bare user (some servers wrap it in "user").
    result.user = AuthUser::fromJson(json.contains(u"id") ? json : json.value(u"user").toObject());
    co_return result;
}

QCoro::Task<> BackendAuth::signOut()
{
    const QString token = currentAccessToken();
    co_await dropSession(AuthEvent::Kind::SignedOut);
    if (!token.isEmpty())
        spawn(revoke(token), u"auth.signOut"_s);
}

QCoro::Task<> BackendAuth::revoke(QString accessToken)
{
    HttpRequest request = jsonPost(u"/auth/v1/logout"_s, {}, {});
    request.bearer = accessToken;
    request.timeout = kSignOutTimeout;
    request.expected = ExpectedAnswer::Nothing;
    try {
        const HttpResponse response = co_await m_http.send(request);
        if (!response.isSuccess())
            logAuth(u"Sign-out request refused"_s, authErrorFrom(response).message());
    } catch (const std::exception& e) {
        logAuth(u"Sign-out request failed"_s, QString::fromUtf8(e.what()));
    }
}

QCoro::Task<AuthUser> BackendAuth::fetchUser()
{
    QPointer self(this);
    HttpRequest request;
    request.path = u"/auth/v1/user"_s;
    request.expected = ExpectedAnswer::Object;
    request.bearer = co_await accessToken();
    if (request.bearer.isEmpty())
        throw AuthError(u"User not logged in"_s);
    const HttpResponse response = co_await m_http.send(request);
    if (!response.isSuccess())
        throw authErrorFrom(response);
    const AuthUser user = AuthUser::fromJson(response.data.toObject());
    if (self && m_session && m_session->user.id == user.id && m_session->user.raw != user.raw) {
        m_session->user = user;
        co_await persist();
        if (self)
            publish(AuthEvent::Kind::UserUpdated);
    }
    co_return user;
}

QCoro::Task<> BackendAuth::refreshSession()
{
    if (!m_session)
        co_return;
    if (m_refreshing) {
        co_await nextSignal(this, &BackendAuth::refreshFinished);
        co_return;
    }
    QPointer self(this);
    m_refreshing = true;
    m_refreshTimer->stop();
    const quint64 session = m_sessionSerial;
    enum class Outcome { Refreshed, Refused, Unreachable };
    Outcome outcome = Outcome::Unreachable;
    std::optional<AuthSession> fresh;
    QString error;
    try {
        const QJsonObject body{{u"refresh_token"_s, m_session->refreshToken}};
        fresh = co_await requestSession(u"grant_type=refresh_token"_s, body);
        outcome = Outcome::Refreshed;
    } catch (const BackendError& e) {
        error = e.message();
        outcome = refusesRefreshToken(e.status()) ? Outcome::Refused : Outcome::Unreachable;
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    if (!self)
        co_return;
    if (session == m_sessionSerial) { // nobody signed in or out meanwhile
        switch (outcome) {
        case Outcome::Refreshed:
            co_await adoptSession(*fresh, AuthEvent::Kind::TokenRefreshed);
            break;
        case Outcome::Refused:
            logAuth(u"Session refresh refused, signing out"_s, error);
            if (m_restoring) // its signed-out event is not published: the initial state is told instead
                m_expiredAtRestore = m_session->user;
            co_await dropSession(AuthEvent::Kind::SignedOut);
            break;
        case Outcome::Unreachable:
            logAuth(u"Session refresh failed"_s, error);
            m_refreshTimer->start(std::chrono::milliseconds(kRetryMs));
            break;
        }
    }
    if (!self)
        co_return;
    m_refreshing = false;
    emit refreshFinished();
}

QCoro::Task<QString> BackendAuth::accessToken()
{
    if (m_session && m_session->expiresWithin(m_clock.nowMs(), kRequestMarginMs)) {
        QPointer self(this);
        co_await refreshSession();
        if (!self) // the client ended meanwhile, and with it the request's transport
            throw BackendError(0, u"Request cancelled"_s);
    }
    co_return currentAccessToken();
}

QString BackendAuth::currentAccessToken() const
{
    return m_session ? m_session->accessToken : QString();
}

QMetaObject::Connection BackendAuth::listen(QObject* context, std::function<void(const AuthEvent&)> listener)
{
    if (m_event)
        listener(*m_event);
    return connect(this, &BackendAuth::authStateChanged, context, std::move(listener));
}

QCoro::Task<> BackendAuth::adoptSession(AuthSession session, AuthEvent::Kind kind)
{
    QPointer self(this);
    if (kind == AuthEvent::Kind::TokenRefreshed)
        m_session = std::move(session);
    else
        beginSession(std::move(session));
    armRefreshTimer();
    co_await persist();
    if (self)
        publish(kind);
}

QCoro::Task<> BackendAuth::dropSession(AuthEvent::Kind kind)
{
    QPointer self(this);
    m_refreshTimer->stop();
    beginSession(std::nullopt);
    try {
        co_await m_secrets.remove(kSessionKey);
    } catch (const std::exception& e) {
        logAuth(u"Stored session could not be removed"_s, QString::fromUtf8(e.what()));
    }
    if (self)
        publish(kind);
}

void BackendAuth::beginSession(std::optional<AuthSession> session)
{
    m_session = std::move(session);
    ++m_sessionSerial;
    emit sessionChanged();
}

QCoro::Task<> BackendAuth::persist()
{
    if (!m_session)
        co_return;
    try {
        co_await m_secrets.write(kSessionKey, m_session->serialize());
    } catch (const std::exception& e) {
        logAuth(u"Session could not be stored"_s, QString::fromUtf8(e.what()));
    }
}

void BackendAuth::publish(AuthEvent::Kind kind)
{
    // While restoring, a refresh of the stored session is part of the initial state, not an event of its own.
    if (m_restoring && kind != AuthEvent::Kind::InitialSession)
        return;
    m_event = AuthEvent{kind, m_session};
    emit authStateChanged(*m_event);
}

void BackendAuth::armRefreshTimer()
{
    if (!m_session) {
        m_refreshTimer->stop();
        return;
    }
    // A minute ahead, or half the remaining time for short-lived tokens, so that a refresh never chases itself.
    const qint64 remaining = m_session->expiresAtMs() - m_clock.nowMs();
    const qint64 ahead = std::clamp<qint64>(remaining / 2, 0, kRefreshAheadMs);
    m_refreshTimer->start(std::chrono::milliseconds(std::max(remaining - ahead, kMinTimerMs)));
}

} // namespace orvane
