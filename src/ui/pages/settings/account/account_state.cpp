#include "ui/pages/settings/account/account_state.h"

#include "cloud/account/clearing_sign_out.h"
#include "cloud/account/profile_service.h"
#include "cloud/backend/backend_client.h"
#include "cloud/sync/sync_service.h"
#include "core/clock.h"
#include "store/database_worker.h"
#include "ui/pages/settings/account/account_texts.h"
#include "ui/pages/settings/account/avatar_image.h"
#include "ui/providers/user_profile_state.h"

#include <QPointer>

#include <stdexcept>

namespace orvane {

using namespace Qt::StringLiterals;

AccountState::AccountState(AccountContext context, QObject* parent) : QObject(parent), m_context(std::move(context)) {}

AccountState::ProfileState* AccountState::profileState() const
{
    return dynamic_cast<ProfileState*>(m_context.userProfile ? m_context.userProfile() : nullptr);
}

std::optional<UserProfile> AccountState::profile() const
{
    const ProfileState* state = profileState();
    if (!state || !state->state().hasValue())
        return std::nullopt;
    return *state->state().value();
}

std::optional<UserProfile> AccountState::editableProfile() const
{
    // Other states (a fixed profile shown for screenshots) hold only profiles they were given.
    const auto* live = dynamic_cast<const UserProfileState*>(profileState());
    if (live && !live->holdsReadProfile())
        return std::nullopt;
    return profile();
}

QCoro::Task<> AccountState::updateProfile(std::optional<QString> avatarUrl, QString fullName, QString username)
{
    const std::optional<UserProfile> current = profile();
    BackendClient* client = m_context.backendClient();
    if (!current || !client)
        co_return;
    if (!editableProfile())
        throw std::runtime_error(t(text::account::kProfileNotLoaded).toStdString());
    ProfileService profiles(*client, m_context.clock);
    const QString avatar = avatarUrl ? *avatarUrl : current->avatarUrl.value_or(QString());
    co_await profiles.updateCurrentUserProfile(username, fullName, avatar, current->cloudBackupEnabled);
    if (ProfileState* state = profileState())
        state->invalidate();
}

QCoro::Task<QString> AccountState::uploadAvatar(AvatarImage avatar)
{
    BackendClient* client = m_context.backendClient();
    const QString userId = client ? client->currentUserId() : QString();
    if (userId.isEmpty())
        throw std::runtime_error("Not logged in");
    const QString bucket = QString::fromLatin1(kAvatarBucket);
    const QString path = userId + u"/avatar."_s + avatar.extension;
    const Clock& clock = m_context.clock; // the state may go while the upload runs
    co_await client->storage().upload(bucket, path, avatar.bytes, avatar.contentType, true);
    co_return client->storage().publicUrl(bucket, path) + u"?t="_s + QString::number(clock.nowMs());
}

QCoro::Task<LogoutCheck> AccountState::checkBeforeLogout()
{
    return checkLocalData(m_context.syncService(), true);
}

QCoro::Task<LogoutCheck> AccountState::checkLocalData(QPointer<SyncService> sync, bool uploadFirst)
{
    LogoutCheck check;
    if (!sync)
        co_return check;
    const bool on = co_await sync->isCloudSyncEnabled();
    if (!sync)
        co_return LogoutCheck{};
    check.sync = on ? LogoutCheck::Sync::On : LogoutCheck::Sync::Off;
    if (on && uploadFirst)
        co_await sync->syncWithin(kLogoutUploadLimit);
    if (!sync)
        co_return LogoutCheck{};
    check.pendingRows = co_await sync->engine().pendingUploadCount();
    co_return check;
}

QCoro::Task<> AccountState::logout()
{
    QPointer self(this);
    const AccountContext context = m_context; // kept by this call: the state may go meanwhile
    BackendClient* client = context.backendClient();
    if (!client)
        throw std::runtime_error("Not logged in");
    const ClearingSignOut signOut{*client, context.store, context.markUserSignOut, {}};
    co_await signOut.run();
    if (!self)
        co_return;
    if (ProfileState* state = profileState())
        state->invalidate();
}

} // namespace orvane
