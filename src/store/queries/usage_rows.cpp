#include "store/queries/usage_rows.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace orvane::usageRows {

QList<TypeUsage> byType(const QList<QVariantMap>& rows, const QString& typeColumn, qsizetype appLimit, bool listUntyped)
{
    QList<TypeUsage> groups;
    QHash<QString, qsizetype> index;
    for (const QVariantMap& row : rows) {
        const QString type = text(row, typeColumn);
        const qint64 seconds = number(row, u"total"_s);
        auto found = index.constFind(type);
        if (found == index.cend()) {
            found = index.insert(type, groups.size());
            groups.append({type, 0, {}});
        }
        TypeUsage& group = groups[*found];
        group.seconds += seconds;
        if ((listUntyped || !type.isEmpty()) && (appLimit < 0 || group.apps.size() < appLimit))
            group.apps.append({text(row, u"app_name"_s), seconds});
    }
    return groups;
}

} // namespace orvane::usageRows
