#include "store/commands/app_limit_commands.h"

#include "store/sqlite_service.h"

namespace orvane::commands {

void SaveAppLimit::operator()(SqliteService& store) const
{
    store.upsertAppLimit(rule);
}

void DeleteAppLimit::operator()(SqliteService& store) const
{
    store.deleteAppLimit(appKey);
}

bool ToggleAppLimit::operator()(SqliteService& store) const
{
    std::optional<AppLimitRule> rule = store.getAppLimitByKey(appKey);
    if (!rule)
        return false;
    rule->isEnabled = enabled;
    rule->updatedAt = now;
    store.upsertAppLimit(*rule);
    return true;
}

} // namespace orvane::commands
