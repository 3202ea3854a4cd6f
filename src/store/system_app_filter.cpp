#include "store/system_app_filter.h"

#include "store/sql.h"

#include <QStringList>

namespace orvane::systemAppFilter {
namespace {

const QStringList& names()
{
    static const QStringList list{
        QStringLiteral("explorer"),       QStringLiteral("explorer.exe"),        QStringLiteral("shellexperiencehost.exe"),
        QStringLiteral("system"),         QStringLiteral("system idle process"), QStringLiteral("loginwindow"),
        QStringLiteral("loginwindow.app"), QStringLiteral("windowserver"),       QStringLiteral("searchhost"),
        QStringLiteral("com.apple.finder"),
    };
    return list;
}

} // namespace

QString clause(const QString& prefix)
{
    const QString list = sql::placeholders(names().size());
    return QStringLiteral("(%1app_name IS NULL OR LOWER(%1app_name) NOT IN (%2)) AND "
                          "(%1key IS NULL OR LOWER(%1key) NOT IN (%2))")
        .arg(prefix, list);
}

QVariantList args()
{
    QVariantList values;
    for (int pass = 0; pass < 2; ++pass)
        for (const QString& name : names())
            values.append(name);
    return values;
}

} // namespace orvane::systemAppFilter
