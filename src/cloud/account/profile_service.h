#pragma once

#include "core/records/user_profile.h"

#include <QCoroTask>

#include <optional>

namespace orvane {

class BackendClient;
class Clock;

// The signed-in user's row of the backend table "profiles".
class ProfileService final {
public:
    ProfileService(BackendClient& client, const Clock& clock);

    // The signed-in user's id; empty when nobody is signed in.
    QString currentUserId() const;

    // The signed-in user's row; nothing when nobody is signed in or the row is missing. Backend failures reach
    // the caller.
    QCoro::Task<std::optional<UserProfile>> getCurrentUserProfile();

    // Reads the user's row; when there is none, creates it (cloud backup off, updated now) with an upsert on
    // "id". Throws AuthError "User not logged in" without a signed-in user; backend failures reach the caller.
    QCoro::Task<UserProfile> getOrCreateCurrentUserProfile();

    // Writes the texts (an empty one as null), the backup flag and the update time. Throws AuthError "User not
    // logged in" without a signed-in user; backend failures reach the caller.
    QCoro::Task<> updateCurrentUserProfile(QString username, QString fullName, QString avatarUrl,
                                           bool cloudBackupEnabled);

private:
    QString requireUserId() const;

    BackendClient& m_client;
    const Clock& m_clock;
};

} // namespace orvane
