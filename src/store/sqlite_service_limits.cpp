#include "store/sqlite_service.h"

#include "store/store_daos.h"

// Daily limits and display aliases.
namespace orvane {

QString SqliteService::upsertAppLimit(AppLimitRule rule)
{
    if (!rule.deviceId)
        rule.deviceId = m_currentDeviceId;
    return daos().appLimits.upsertAppLimit(rule);
}

QString SqliteService::setAlias(const QString& key, const QString& slug)
{
    return daos().slugAliases.setAlias(key, slug, m_currentDeviceId);
}

std::optional<QString> SqliteService::getAliasByKey(const QString& key)
{
    return daos().slugAliases.getAliasByKey(key);
}

QHash<QString, QString> SqliteService::getAliasMapByPrefix(const QString& prefix)
{
    return daos().slugAliases.getAliasMapByPrefix(prefix);
}

void SqliteService::deleteAlias(const QString& key)
{
    daos().slugAliases.deleteAlias(key);
}

int SqliteService::updateAppNameByKey(const QString& key, const QString& appName)
{
    return daos().usageEvents.updateAppNameByKey(key, appName);
}

QList<AppLimitRule> SqliteService::getAppLimits()
{
    return daos().appLimits.getAppLimits();
}

std::optional<AppLimitRule> SqliteService::getAppLimitByKey(const QString& appKey)
{
    return daos().appLimits.getAppLimitByKey(appKey);
}

void SqliteService::deleteAppLimit(const QString& appKey)
{
    daos().appLimits.deleteAppLimit(appKey);
}

QHash<QString, qint64> SqliteService::getAppUsageSecondsByKeysForDate(const QDate& day, const QStringList& keys)
{
    return daos().appLimits.getAppUsageSecondsByKeysForDate(day, keys);
}

QStringList SqliteService::getAppKeysByCategoryId(const QString& typeId)
{
    return daos().appLimits.getAppKeysByCategoryId(typeId);
}

} // namespace orvane
