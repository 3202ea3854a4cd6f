#include "store/statement_cache.h"

#include "store/sql.h"

namespace orvane {

StatementUse StatementCache::get(const QString& query)
{
    return get(query, [&query] { return query; });
}

int StatementCache::execute(const QString& query, const QVariantList& values)
{
    const StatementUse statement = get(query);
    sql::bindValues(*statement, values);
    return statement->exec();
}

QVariant StatementCache::scalar(const QString& query, const QVariantList& values)
{
    const StatementUse statement = get(query);
    sql::bindValues(*statement, values);
    return statement->executeStep() ? sql::value(statement->getColumn(0)) : QVariant();
}

} // namespace orvane
