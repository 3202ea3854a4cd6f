#include "ui/pages/auth/auth_flow.h"

#include "cloud/account/profile_service.h"
#include "cloud/backend/backend_client.h"
#include "core/clock.h"
#include "core/spawn.h"
#include "ui/pages/auth/auth_texts.h"
#include "ui/state/provider_base.h"
#include "ui/text/user_error_text.h"

#include <QDebug>
#include <QGuiApplication>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace orvane {

AuthFlow::AuthFlow(BackendClient* client, const Clock& clock, ProviderBase* profile, QObject* parent)
    : QObject(parent), m_client(client), m_profile(profile), m_clock(clock), m_resumeTimer(clock.createTimer())
{
    m_resumeTimer->setSingleShot(true);
    m_resumeTimer->setCallback([this] {
        if (m_client->auth().currentSession())
            spawn(complete(), u"auth_resume_check"_s);
    });
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            checkSessionOnResume();
    });
}

AuthFlow::~AuthFlow() = default;

void AuthFlow::start()
{
    if (!isConfigured())
        return;
    m_client->auth().listen(this, [this](const AuthEvent& event) {
        if (event.kind == AuthEvent::Kind::SignedIn && event.session)
            spawn(complete(), u"auth_signed_in"_s);
    });
}

bool AuthFlow::isConfigured() const
{
    return m_client && m_client->isConfigured();
}

void AuthFlow::setMode(AuthMode mode)
{
    m_mode = mode;
    emit changed();
}

bool AuthFlow::submit(const CredentialsCheck& form)
{
    if (m_loading || !isConfigured())
        return false;
    m_mode = form.mode;
    if (const std::optional<Bi> refused = form.firstError()) {
        setError(t(*refused));
        return false;
    }
    m_loading = true;
    m_error.clear();
    emit changed();
    spawn(send(form.mode, form.trimmedEmail(), form.password), u"auth_submit"_s);
    return true;
}

QCoro::Task<> AuthFlow::send(AuthMode mode, QString email, QString password)
{
    QPointer<AuthFlow> self(this);
    BackendAuth& auth = m_client->auth();
    std::optional<QString> failure;
    bool needsConfirmation = false;
    try {
        if (mode == AuthMode::SignIn) {
            co_await auth.signInWithPassword(email, password);
        } else {
            const SignUpResult result = co_await auth.signUp(email, password);
            needsConfirmation = !result.session.has_value();
        }
    } catch (const std::exception& e) {
        failure = userErrorText(e);
    }
    if (!self)
        co_return;
    m_loading = false;
    if (failure) {
        // The prefix follows the mode in force when the answer arrives.
        setError(t(m_mode == AuthMode::SignIn ? authtext::kLoginFailed : authtext::kRegistrationFailed) + *failure);
        co_return;
    }
    if (needsConfirmation) {
        m_waiting = true;
        m_waitingEmail = email;
    }
    emit changed();
}

void AuthFlow::leaveWaiting()
{
    m_waiting = false;
    emit changed();
}

void AuthFlow::checkSessionOnResume()
{
    if (m_waiting && isConfigured())
        m_resumeTimer->start(std::chrono::milliseconds(kResumeDelayMs));
}

QCoro::Task<> AuthFlow::complete()
{
    // The state stream and the resume check may both report one sign-in: only the first counts.
    if (m_completing)
        co_return;
    m_completing = true;
    QPointer<AuthFlow> self(this);
    ProfileService profiles(*m_client, m_clock);
    bool ensured = false;
    try {
        co_await profiles.getOrCreateCurrentUserProfile();
        ensured = true;
    } catch (const std::exception& e) {
        qDebug().noquote() << "Failed to create profile:" << QString::fromUtf8(e.what());
    }
    if (!self)
        co_return;
    if (ensured && m_profile)
        m_profile->invalidate();
    emit authenticated(ensured);
}

void AuthFlow::setError(QString error)
{
    m_error = std::move(error);
    emit changed();
}

} // namespace orvane
