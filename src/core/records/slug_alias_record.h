#pragma once

#include <QString>
#include <QVariantMap>

namespace orvane {

// A display alias: key "app:", "site:" or "device:" followed by the aliased key, and its short name.
struct SlugAliasRecord {
    QString id;
    QString key;
    QString slug;

    static SlugAliasRecord fromMap(const QVariantMap& row) // null or missing values become empty texts
    {
        return {row.value(QStringLiteral("id")).toString(), row.value(QStringLiteral("key")).toString(),
                row.value(QStringLiteral("slug")).toString()};
    }
};

} // namespace orvane
