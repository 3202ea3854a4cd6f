#include "cloud/account/profile_service.h"

#include "cloud/backend/backend_client.h"
#include "cloud/backend/backend_error.h"
#include "core/clock.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {
const QString kProfiles = u"profiles"_s;
const QString kId = u"id"_s;
const QStringList kConflictColumns{kId};
const QString kNotLoggedIn = u"User not logged in"_s;
} // namespace

ProfileService::ProfileService(BackendClient& client, const Clock& clock) : m_client(client), m_clock(clock) {}

QString ProfileService::currentUserId() const
{
    return m_client.currentUserId();
}

QString ProfileService::requireUserId() const
{
    const QString userId = m_client.currentUserId();
    if (userId.isEmpty())
        throw AuthError(kNotLoggedIn);
    return userId;
}

namespace {

QCoro::Task<std::optional<UserProfile>> readProfile(BackendClient& client, QString userId)
{
    const QJsonArray rows = co_await client.rest().select(kProfiles, Query().eq(kId, userId).limit(1));
    if (rows.isEmpty())
        co_return std::nullopt;
    co_return UserProfile::fromJson(rows.first().toObject());
}

} // namespace

QCoro::Task<std::optional<UserProfile>> ProfileService::getCurrentUserProfile()
{
    const QString userId = m_client.currentUserId();
    if (userId.isEmpty())
        co_return std::nullopt;
    co_return co_await readProfile(m_client, userId);
}

QCoro::Task<UserProfile> ProfileService::getOrCreateCurrentUserProfile()
{
    const QString userId = requireUserId();
    if (std::optional<UserProfile> existing = co_await readProfile(m_client, userId))
        co_return *existing;

    UserProfile created;
    created.id = userId;
    created.updatedAt = QDateTime::fromMSecsSinceEpoch(m_clock.nowMs(), Qt::UTC);
    const QJsonArray written = co_await m_client.signInRest().upsert(kProfiles, created.toJson(), kConflictColumns);
    if (!written.isEmpty())
        co_return UserProfile::fromJson(written.first().toObject());
    co_return created;
}

QCoro::Task<> ProfileService::updateCurrentUserProfile(QString username, QString fullName, QString avatarUrl,
                                                       bool cloudBackupEnabled)
{
    const QString userId = requireUserId();
    const auto textOrNull = [](const QString& text) { return text.isEmpty() ? QJsonValue() : QJsonValue(text); };
    const QJsonObject changes{
        {u"username"_s, textOrNull(username)},
        {u"full_name"_s, textOrNull(fullName)},
        {u"avatar_url"_s, textOrNull(avatarUrl)},
        {u"cloud_backup_enabled"_s, cloudBackupEnabled},
        {u"updated_at"_s,
         QDateTime::fromMSecsSinceEpoch(m_clock.nowMs(), Qt::UTC).toString(Qt::ISODateWithMs)}};
    co_await m_client.rest().update(kProfiles, changes, Query().eq(kId, userId));
}

} // namespace orvane
