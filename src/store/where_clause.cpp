#include "store/where_clause.h"

#include "store/sql.h"

namespace orvane {

WhereClause& WhereClause::addDevices(const QStringList& deviceIds, const QString& column)
{
    if (deviceIds.isEmpty())
        return *this;
    QVariantList values;
    for (const QString& id : deviceIds)
        values.append(id);
    if (deviceIds.size() == 1)
        return add(column + QStringLiteral(" = ?"), values);
    return add(column + QStringLiteral(" IN (") + sql::placeholders(deviceIds.size()) + QStringLiteral(")"), values);
}

} // namespace orvane
