#pragma once

#include "cloud/account/profile_service.h"
#include "core/records/user_profile.h"
#include "ui/state/async_provider.h"

#include <optional>

namespace orvane {

class BackendClient;

// The signed-in user's row of the backend table "profiles", or nothing. Loads again whenever the signed-in
// user changes (sign-in, sign-out, the session restored at start) and when invalidated. Nobody signed in, a
// missing row, no network or a client that is not ready yet all give nothing, never an error: the title
// bar then simply shows no user menu.
class UserProfileState final : public AsyncProvider<std::optional<UserProfile>> {
    Q_OBJECT
public:
    explicit UserProfileState(BackendClient& client, QObject* parent = nullptr);

protected:
    QCoro::Task<std::optional<UserProfile>> build() override;

private:
    BackendClient& m_client;
    ProfileService m_profiles;
    QString m_userId;
};

} // namespace orvane
