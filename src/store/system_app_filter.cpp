#include "store/system_app_filter.h"

#include "store/sql.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace orvane::systemAppFilter {
namespace {

const QStringList& names()
{
    static const QStringList list{
        u"explorer"_s,       u"explorer.exe"_s,        u"shellexperiencehost.exe"_s,
        u"system"_s,         u"system idle process"_s, u"loginwindow"_s,
        u"loginwindow.app"_s, u"windowserver"_s,       u"searchhost"_s,
        u"com.apple.finder"_s,
    };
    return list;
}

} // namespace

QString clause(const QString& prefix)
{
    const QString list = sql::placeholders(names().size());
    return u"(%1app_name IS NULL OR LOWER(%1app_name) NOT IN (%2)) AND "
            "(%1key IS NULL OR LOWER(%1key) NOT IN (%2))"_s
        .arg(prefix, list);
}

QString literalClause(const QString& prefix)
{
    QString cases;
    for (const QString& name : names())
        cases += u" WHEN '"_s + name + u"' THEN 0"_s;
    QStringList columns;
    for (const char* column : {"app_name", "key"})
        columns << u"(%1%2 IS NULL OR CASE LOWER(%1%2)%3 ELSE 1 END)"_s.arg(prefix, QLatin1String(column), cases);
    return columns.join(u" AND "_s);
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
