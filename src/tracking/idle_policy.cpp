#include "tracking/idle_policy.h"

#include "store/setting_keys.h"
#include "store/sqlite_service.h"

namespace orvane {

namespace {

constexpr int kDefaultThresholdMinutes = 10;

} // namespace

IdlePolicy IdlePolicy::fromSettings(SqliteService& store)
{
    IdlePolicy policy;
    policy.enabled = store.getBoolSetting(setting_keys::kIdleDetectionEnabled, true);
    const int minutes = store.getIntSetting(setting_keys::kIdleThresholdMinutes, kDefaultThresholdMinutes);
    policy.thresholdSeconds = (minutes > 0 ? minutes : kDefaultThresholdMinutes) * 60;
    policy.exemptApps = store.getStringListSetting();
    return policy;
}

bool IdlePolicy::exempts(const QString& appKey, const std::optional<QString>& appName, const QString& title) const
{
    for (const QString& entry : exemptApps) {
        const QString needle = entry.trimmed();
        if (needle.isEmpty())
            continue;
        if (appKey.contains(needle, Qt::CaseInsensitive) || title.contains(needle, Qt::CaseInsensitive)
            || (appName && appName->contains(needle, Qt::CaseInsensitive)))
            return true;
    }
    return false;
}

} // namespace orvane
