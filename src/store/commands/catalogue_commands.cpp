#include "store/commands/catalogue_commands.h"

#include "store/sqlite_service.h"

namespace orvane::commands {

void SetAlias::operator()(SqliteService& store) const
{
    store.setAlias(slug, alias);
}

void DeleteAlias::operator()(SqliteService& store) const
{
    store.deleteAlias(slug);
}

void RenameAppHistory::operator()(SqliteService& store) const
{
    store.updateAppNameByKey(key, appName);
}

} // namespace orvane::commands
