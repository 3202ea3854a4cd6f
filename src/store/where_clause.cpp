#include "store/where_clause.h"

#include "store/sql.h"

using namespace Qt::StringLiterals;

namespace orvane {

WhereClause& WhereClause::addDevices(const QStringList& deviceIds, const QString& column)
{
    if (deviceIds.isEmpty())
        return *this;
    QVariantList values;
    for (const QString& id : deviceIds)
        values.append(id);
    if (deviceIds.size() == 1)
        return add(column + u" = ?"_s, values);
    return add(column + u" IN ("_s + sql::placeholders(deviceIds.size()) + u")"_s, values);
}

} // namespace orvane
