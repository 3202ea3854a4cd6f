#include "tracking/idle_policy.h"

namespace orvane {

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
