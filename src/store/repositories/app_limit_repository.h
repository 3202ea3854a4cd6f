#pragma once

#include "core/records/app_limit_rule.h"
#include "store/repositories/store_repository.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane {

// Daily limits of apps and sites, and the use they are measured against.
class AppLimitRepository final : public StoreRepository {
public:
    using StoreRepository::StoreRepository;

    QList<AppLimitRule> getAll();
    std::optional<AppLimitRule> getByKey(const QString& appKey);
    QString upsert(AppLimitRule rule); // a rule without device gets this device's id
    void deleteLimit(const QString& appKey);
    // Seconds of the "app" and "site" events of every device that start on the local day, per key (keys without
    // use are absent).
    QHash<QString, qint64> getAppUsageSecondsByKeysForDate(const QDate& day, const QStringList& keys);
    QStringList getAppKeysByCategoryId(const QString& typeId);
};

} // namespace orvane
