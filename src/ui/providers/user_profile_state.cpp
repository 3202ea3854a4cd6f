#include "ui/providers/user_profile_state.h"

#include "cloud/backend/backend_client.h"

namespace orvane {

UserProfileState::UserProfileState(BackendClient& client, QObject* parent)
    : AsyncProvider(parent), m_client(client), m_userId(client.currentUserId())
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
    const QString userId = m_client.currentUserId();
    if (userId.isEmpty())
        co_return std::nullopt;
    try {
        const QJsonArray rows = co_await m_client.rest().select(QStringLiteral("profiles"),
                                                                Query().eq(QStringLiteral("id"), userId).limit(1));
        if (rows.isEmpty())
            co_return std::nullopt;
        co_return UserProfile::fromJson(rows.first().toObject());
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

} // namespace orvane
