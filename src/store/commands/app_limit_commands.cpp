#include "store/commands/app_limit_commands.h"

#include "store/sqlite_service.h"

namespace orvane::commands {

void SaveAppLimit::operator()(SqliteService& store) const
{
    store.limits().upsert(rule);
}

void DeleteAppLimit::operator()(SqliteService& store) const
{
    store.limits().deleteLimit(appKey);
}

bool ToggleAppLimit::operator()(SqliteService& store) const
{
    std::optional<AppLimitRule> rule = store.limits().getByKey(appKey);
    if (!rule)
        return false;
    rule->isEnabled = enabled;
    rule->updatedAt = now;
    store.limits().upsert(*rule);
    return true;
}

} // namespace orvane::commands
