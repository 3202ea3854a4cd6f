#include "store/repositories/alias_repository.h"

#include "store/store_daos.h"

namespace orvane {

QString AliasRepository::set(const QString& key, const QString& slug)
{
    return daos().slugAliases.setAlias(key, slug, deviceId());
}

QString AliasRepository::setShared(const QString& key, const QString& slug)
{
    return daos().slugAliases.setAlias(key, slug, std::nullopt);
}

std::optional<QString> AliasRepository::getByKey(const QString& key)
{
    return daos().slugAliases.getAliasByKey(key);
}

QHash<QString, QString> AliasRepository::getMapByPrefix(const QString& prefix)
{
    return daos().slugAliases.getAliasMapByPrefix(prefix);
}

void AliasRepository::deleteAlias(const QString& key)
{
    daos().slugAliases.deleteAlias(key);
}

} // namespace orvane
