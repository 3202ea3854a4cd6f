#include "ui/providers/user_profile_state.h"

#include "cloud/backend/backend_client.h"

namespace orvane {

UserProfileState::UserProfileState(BackendClient& client, QObject* parent)
    : AsyncProvider(parent), m_client(client), m_profiles(client, client.clock()), m_userId(client.currentUserId())
{
    m_client.auth().listen(this, [this](const AuthEvent& event) {
        if (event.userId() == m_userId)
            return; // a refreshed token changes nothing here
        m_userId = event.userId();
        invalidate();
    });
    invalidate();
}

QCoro::Task<std::optional<UserProfile>> UserProfileState::build()
{
    try {
        co_return co_await m_profiles.getCurrentUserProfile();
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

} // namespace orvane
