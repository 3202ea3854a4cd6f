#pragma once

#include "cloud/backend/access_token_source.h"
#include "cloud/backend/auth_event.h"
#include "cloud/backend/auth_session.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace orvane {

class Clock;
class HttpTransport;
class SecretStore;
class Timer;

// What a sign-up answers: a session when the address needs no confirmation, else only the new user.
struct SignUpResult {
    std::optional<AuthSession> session;
    AuthUser user;
};

// Password sign-in and sign-up, sign-out, the current user, and the session's life: restored from the secret
// store at start, kept there after every change, refreshed a minute before it expires (and first by any
// request that finds it expired). Every change is published as an AuthEvent; currentEvent() holds the latest
// so that a late listener starts from it.
class BackendAuth final : public QObject, public AccessTokenSource {
    Q_OBJECT
public:
    BackendAuth(HttpTransport& http, SecretStore& secrets, const Clock& clock, QObject* parent = nullptr);
    ~BackendAuth() override;

    // Reads the stored session (refreshing it when it has expired) and publishes the initial-session event.
    // Without a configured backend the initial state is signed out and nothing is read.
    QCoro::Task<> restoreSession();

    // Failures throw AuthError with the backend's message ("Invalid login credentials", ...).
    QCoro::Task<AuthSession> signInWithPassword(QString email, QString password);
    QCoro::Task<SignUpResult> signUp(QString email, QString password, QJsonObject data = {});
    // Ends the session here at once, then revokes it on the backend when reachable. Never fails.
    QCoro::Task<> signOut();
    // The user as the backend knows it now; a changed user is kept and published as user-updated.
    QCoro::Task<AuthUser> fetchUser();
    // Exchanges the refresh token. A refused token ends the session (signed-out event); an unreachable
    // backend keeps it and tries again later. A call while a refresh runs waits for it to end (or for this object
    // to end). Never fails.
    QCoro::Task<> refreshSession();

    // Throws BackendError "Request cancelled" when this object ends during the refresh it waits for.
    QCoro::Task<QString> accessToken() override;
    QString currentAccessToken() const override;

    const std::optional<AuthSession>& currentSession() const { return m_session; }
    QString currentUserId() const { return m_session ? m_session->user.id : QString(); }
    // Which session is in: a new number with every sign-in, sign-out and restored session; a refresh keeps it.
    quint64 sessionSerial() const { return m_sessionSerial; }
    // Nothing until restoreSession has run.
    const std::optional<AuthEvent>& currentEvent() const { return m_event; }
    // The user of the stored session that restoreSession ended because the backend refused its refresh (it
    // expired while the app was not running); none when the restore found no such session.
    const std::optional<AuthUser>& expiredAtRestore() const { return m_expiredAtRestore; }

    // Calls the listener with the latest event at once (when there is one), then with every later event,
    // until the context object is destroyed or the returned connection is broken.
    QMetaObject::Connection listen(QObject* context, std::function<void(const AuthEvent&)> listener);

    static constexpr qint64 kRefreshAheadMs = 60'000;   // the timer refreshes this long before expiry
    static constexpr qint64 kRequestMarginMs = 10'000;  // a request refreshes a token this close to expiry
    static constexpr qint64 kRetryMs = 30'000;          // after an unreachable backend

signals:
    void authStateChanged(const orvane::AuthEvent& event);
    // Another session is in (sessionSerial() changed), told at once, before its event is published.
    void sessionChanged();
    void refreshFinished();

private:
    QCoro::Task<AuthSession> requestSession(QString query, QJsonObject body);
    QCoro::Task<> adoptSession(AuthSession session, AuthEvent::Kind kind);
    QCoro::Task<> dropSession(AuthEvent::Kind kind);
    void beginSession(std::optional<AuthSession> session); // a new session, or none
    QCoro::Task<> persist();
    QCoro::Task<> revoke(QString accessToken);
    void publish(AuthEvent::Kind kind);
    void armRefreshTimer();

    HttpTransport& m_http;
    SecretStore& m_secrets;
    const Clock& m_clock;
    std::unique_ptr<Timer> m_refreshTimer;
    std::optional<AuthSession> m_session;
    std::optional<AuthEvent> m_event;
    std::optional<AuthUser> m_expiredAtRestore;
    quint64 m_sessionSerial = 0;
    bool m_refreshing = false;
    bool m_restoring = false;
};

} // namespace orvane
