#include "tracking/idle_policy.h"

#include "store/setting_keys.h"
#include "store/sqlite_service.h"

namespace orvane {

namespace {

constexpr int kDefaultThresholdMinutes = 10;

} // namespace

IdlePolicy IdlePolicy::fromSettings(SqliteService& store)
{
    return fromValues(store.settings().getBool(setting_keys::kIdleDetectionEnabled, true),
                      store.settings().getInt(setting_keys::kIdleThresholdMinutes, kDefaultThresholdMinutes),
                      store.settings().getStringList());
}

IdlePolicy IdlePolicy::fromValues(bool enabled, int thresholdMinutes, QStringList exemptApps)
{
    IdlePolicy policy;
    policy.enabled = enabled;
    policy.thresholdSeconds = (thresholdMinutes > 0 ? thresholdMinutes : kDefaultThresholdMinutes) * 60;
    policy.exemptApps = std::move(exemptApps);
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
