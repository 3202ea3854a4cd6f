#pragma once

#include "cloud/account/profile_service.h"
#include "core/records/user_profile.h"
#include "ui/state/async_provider.h"

#include <chrono>
#include <memory>
#include <optional>

namespace orvane {

class BackendClient;
class Timer;

// The signed-in user's row of the backend table "profiles", or nothing. Loads again whenever the signed-in
// user changes (sign-in, sign-out, the session restored at start) and when invalidated. Nobody signed in, a
// missing row or a client that is not ready yet give nothing, never an error: the title bar then simply shows
// no user menu. A read that fails while a session is kept (no network, backend unreachable) still shows the
// user as signed in, with the last profile read for them or, before any, one that holds only their id; it is
// read again every kRetry until it succeeds, and at once when the session's token is refreshed.
//
// Only a profile that was read may be edited: an edit writes every field of the row, so one made over the id
// alone would blank the user's names and avatar and turn their cloud backup off.
class UserProfileState final : public AsyncProvider<std::optional<UserProfile>> {
    Q_OBJECT
public:
    explicit UserProfileState(BackendClient& client, QObject* parent = nullptr);
    ~UserProfileState() override;

    static constexpr std::chrono::milliseconds kRetry{30'000};

    // Whether the profile held is one read from the backend for its user, now or before; false while nothing
    // but the user's id is known.
    bool holdsReadProfile() const;

protected:
    QCoro::Task<std::optional<UserProfile>> build() override;

private:
    std::optional<UserProfile> keptAfterFailure(const QString& userId, const QString& error);

    BackendClient& m_client;
    ProfileService m_profiles;
    QString m_userId;
    std::optional<UserProfile> m_lastRead; // the last profile read for m_userId
    std::unique_ptr<Timer> m_retry;
    bool m_readFailing = false;
};

} // namespace orvane
