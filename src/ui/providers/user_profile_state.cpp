#include "ui/providers/user_profile_state.h"

#include "cloud/backend/backend_client.h"
#include "core/app_log_service.h"
#include "core/clock.h"

#include <QPointer>

namespace orvane {

using namespace Qt::StringLiterals;

UserProfileState::UserProfileState(BackendClient& client, QObject* parent)
    : AsyncProvider(parent), m_client(client), m_profiles(client, client.clock()), m_userId(client.currentUserId()),
      m_retry(client.clock().createTimer())
{
    m_retry->setSingleShot(true);
    m_retry->setCallback([this] { refresh(); });
    m_client.auth().listen(this, [this](const AuthEvent& event) {
        if (event.userId() == m_userId) {
            // A refreshed token means the backend answers again: a failed read need not wait for its retry.
            if (event.kind == AuthEvent::Kind::TokenRefreshed && m_readFailing) {
                m_retry->stop();
                refresh();
            }
            return;
        }
        m_userId = event.userId();
        m_lastRead.reset();
        m_readFailing = false;
        m_retry->stop();
        invalidate();
    });
    invalidate();
}

UserProfileState::~UserProfileState() = default;

bool UserProfileState::holdsReadProfile() const
{
    const std::optional<std::optional<UserProfile>>& held = state().value();
    return held && *held && m_lastRead == *held;
}

QCoro::Task<std::optional<UserProfile>> UserProfileState::build()
{
    QPointer self(this);
    const QString userId = m_client.currentUserId();
    QString error;
    try {
        std::optional<UserProfile> profile = co_await m_profiles.getCurrentUserProfile();
        if (self && userId == m_userId) {
            m_retry->stop();
            m_readFailing = false;
            m_lastRead = profile;
        }
        co_return profile;
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    if (!self)
        co_return std::nullopt;
    co_return keptAfterFailure(userId, error);
}

std::optional<UserProfile> UserProfileState::keptAfterFailure(const QString& userId, const QString& error)
{
    if (userId.isEmpty() || userId != m_client.currentUserId())
        return std::nullopt; // signed out meanwhile
    if (!m_readFailing)
        AppLogService::add(u"Profile could not be read, kept signed in"_s, u"auth"_s, {{u"error"_s, error}});
    m_readFailing = true;
    m_retry->start(kRetry);
    if (m_lastRead && m_lastRead->id == userId)
        return m_lastRead;
    UserProfile shown;
    shown.id = userId;
    return shown;
}

} // namespace orvane
