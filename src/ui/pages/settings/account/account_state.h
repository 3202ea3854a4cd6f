#pragma once

#include "core/records/user_profile.h"
#include "ui/pages/settings/account/account_context.h"
#include "ui/state/async_provider.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <optional>

namespace orvane {

class SyncService;
struct AvatarImage;

// What logging out would lose: whether cloud sync could take the local changes up, and how many local rows the
// backend may still lack after the last attempt (none known when the sync service is not there yet).
struct LogoutCheck {
    enum class Sync { On, Off, Unavailable };
    Sync sync = Sync::Unavailable;
    std::optional<qint64> pendingRows;

    bool nothingToLose() const { return pendingRows && *pendingRows == 0; }
};

// The account operations of the settings page over the signed-in user's profile state (the context's
// `userProfile`, a provider of the profile or nothing): editing the profile, uploading an avatar, and logging
// out. Failures of the profile operations reach the caller, which shows them.
class AccountState final : public QObject {
    Q_OBJECT
public:
    using ProfileState = AsyncProvider<std::optional<UserProfile>>;

    explicit AccountState(AccountContext context, QObject* parent = nullptr);

    ProfileState* profileState() const; // null when start-up has not made it (fully local app)
    std::optional<UserProfile> profile() const;
    // The profile an edit may start from: the one shown, once it was read from the backend. Nothing while only
    // the signed-in user's id is known (started offline): an edit writes every field and would blank the row.
    std::optional<UserProfile> editableProfile() const;

    // Writes the signed-in user's profile: the avatar address when one is given ("" removes the avatar), else
    // the current one; the backup flag stays. Then reads the profile again. Without a profile nothing happens;
    // with one that was not read yet it throws, writing nothing.
    QCoro::Task<> updateProfile(std::optional<QString> avatarUrl, QString fullName, QString username);
    // Stores the avatar as "<user id>/avatar.<ext>" in the bucket "avatars", replacing an earlier one, and
    // returns its public address with "?t=<now ms>" so that no cache serves the old picture. Throws "Not logged
    // in" without a signed-in user.
    QCoro::Task<QString> uploadAvatar(AvatarImage avatar);

    // With cloud sync on, runs a last full sync first; then counts what is still not uploaded.
    QCoro::Task<LogoutCheck> checkBeforeLogout();
    // Counts the local rows that were never uploaded; with uploadFirst (and cloud sync on) a full sync runs
    // before, waited for at most kLogoutUploadLimit: a backend that does not answer leaves the choice to the user. Without uploading, as when another account signed in over the local data, whose session must not
    // carry the former account's rows.
    static QCoro::Task<LogoutCheck> checkLocalData(QPointer<SyncService> sync, bool uploadFirst);
    // "Logout & Clear Data": signs out taking the local data with it (see ClearingSignOut), then reloads the
    // profile. A failure stops the sequence and reaches the caller; when clearing fails the user stays signed in.
    QCoro::Task<> logout();

    static constexpr const char* kAvatarBucket = "avatars";
    static constexpr std::chrono::seconds kLogoutUploadLimit{40};

private:
    AccountContext m_context;
};

} // namespace orvane
