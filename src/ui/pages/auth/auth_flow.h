#pragma once

#include "ui/pages/auth/credentials_check.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

namespace orvane {

class BackendClient;
class Clock;
class ProviderBase;
class Timer;

// The sign-in and sign-up conversation behind the sign-in page and the first-run cloud step: validates the
// form, sends one request at a time (the e-mail trimmed, the password as typed), turns failures into the
// prefixed message, shows the waiting state after a sign-up that needs the address confirmed, and, once a
// signed-in session arrives (from the authentication state, or found on return to the foreground while
// waiting), makes sure the user has a profile row and reports `authenticated` once. Without a client, or with
// one that has no backend configured, it refuses every submission. The profile state (when given) loads again
// once the row is ensured, so every view of the account shows the user signed in at once.
class AuthFlow final : public QObject {
    Q_OBJECT
public:
    AuthFlow(BackendClient* client, const Clock& clock, ProviderBase* profile, QObject* parent = nullptr);
    ~AuthFlow() override;

    // Starts following the authentication state; the latest event comes at once, so a sign-in that already
    // happened completes the flow straight away.
    void start();

    bool isConfigured() const;
    bool isLoading() const { return m_loading; }
    const QString& error() const { return m_error; }
    bool isWaiting() const { return m_waiting; }
    const QString& waitingEmail() const { return m_waitingEmail; }
    AuthMode mode() const { return m_mode; }

    // The mode decides the prefix of a failure that arrives later.
    void setMode(AuthMode mode);
    // Validates and sends; does nothing while a request is under way. False when the form was refused.
    bool submit(const CredentialsCheck& form);
    void leaveWaiting();
    // On return to the foreground while waiting: half a second later, a session present completes the flow.
    void checkSessionOnResume();

    static constexpr int kResumeDelayMs = 500;

signals:
    void changed();
    // The signed-in user is known to the backend; profileEnsured is false when the profile call failed.
    void authenticated(bool profileEnsured);

private:
    QCoro::Task<> send(AuthMode mode, QString email, QString password);
    QCoro::Task<> complete();
    void setError(QString error);

    BackendClient* m_client;
    QPointer<ProviderBase> m_profile;
    const Clock& m_clock;
    std::unique_ptr<Timer> m_resumeTimer;
    AuthMode m_mode = AuthMode::SignIn;
    bool m_loading = false;
    bool m_waiting = false;
    bool m_completing = false;
    QString m_error;
    QString m_waitingEmail;
};

} // namespace orvane
