#include "store/commands/catalogue_commands.h"

#include "store/sqlite_service.h"

namespace orvane::commands {

void SetAlias::operator()(SqliteService& store) const
{
    store.aliases().set(slug, alias);
}

void DeleteAlias::operator()(SqliteService& store) const
{
    store.aliases().deleteAlias(slug);
}

void RenameAppHistory::operator()(SqliteService& store) const
{
    store.usageEvents().updateAppNameByKey(key, appName);
}

} // namespace orvane::commands
