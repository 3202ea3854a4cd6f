#pragma once

#include "store/repositories/store_repository.h"

#include <QHash>
#include <QString>

#include <optional>

namespace orvane {

// Display aliases (slug_aliases) of apps, sites and devices.
class AliasRepository final : public StoreRepository {
public:
    using StoreRepository::StoreRepository;

    QString set(const QString& key, const QString& slug); // with this device's id
    // An alias that holds on every device (no device id), such as a registered device's name under "device:<id>".
    QString setShared(const QString& key, const QString& slug);
    std::optional<QString> getByKey(const QString& key); // the live alias's slug
    // Live aliases whose key begins with the prefix, by the key without it.
    QHash<QString, QString> getMapByPrefix(const QString& prefix);
    void deleteAlias(const QString& key); // marks the alias deleted
};

} // namespace orvane
