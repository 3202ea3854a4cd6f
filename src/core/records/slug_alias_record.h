#pragma once

#include <QString>
#include <QVariantMap>

namespace orvane {

using namespace Qt::StringLiterals;

// A display alias: key "app:", "site:" or "device:" followed by the aliased key, and its short name.
struct SlugAliasRecord {
    QString id;
    QString key;
    QString slug;

    static SlugAliasRecord fromMap(const QVariantMap& row) // null or missing values become empty texts
    {
        return {row.value(u"id"_s).toString(), row.value(u"key"_s).toString(),
                row.value(u"slug"_s).toString()};
    }
};

} // namespace orvane
