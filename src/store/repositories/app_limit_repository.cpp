#include "store/repositories/app_limit_repository.h"

#include "store/store_daos.h"

namespace orvane {

QString AppLimitRepository::upsert(AppLimitRule rule)
{
    if (!rule.deviceId)
        rule.deviceId = deviceId();
    return daos().appLimits.upsertAppLimit(rule);
}

QList<AppLimitRule> AppLimitRepository::getAll()
{
    return daos().appLimits.getAppLimits();
}

std::optional<AppLimitRule> AppLimitRepository::getByKey(const QString& appKey)
{
    return daos().appLimits.getAppLimitByKey(appKey);
}

void AppLimitRepository::deleteLimit(const QString& appKey)
{
    daos().appLimits.deleteAppLimit(appKey);
}

QHash<QString, qint64> AppLimitRepository::getAppUsageSecondsByKeysForDate(const QDate& day, const QStringList& keys)
{
    return daos().appLimits.getAppUsageSecondsByKeysForDate(day, keys);
}

QStringList AppLimitRepository::getAppKeysByCategoryId(const QString& typeId)
{
    return daos().appLimits.getAppKeysByCategoryId(typeId);
}

} // namespace orvane
