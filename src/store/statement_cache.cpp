#include "store/statement_cache.h"

#include "store/sql.h"

namespace orvane {

SQLite::Statement& StatementCache::get(const QString& query)
{
    auto& slot = m_statements[query];
    if (!slot)
        slot = std::make_unique<SQLite::Statement>(m_db, query.toStdString());
    slot->tryReset(); // a failed earlier run leaves its error here; it must not fail this one
    slot->clearBindings();
    return *slot;
}

int StatementCache::execute(const QString& query, const QVariantList& values)
{
    SQLite::Statement& statement = get(query);
    sql::bindValues(statement, values);
    const int changed = statement.exec();
    statement.reset();
    return changed;
}

QVariant StatementCache::scalar(const QString& query, const QVariantList& values)
{
    SQLite::Statement& statement = get(query);
    sql::bindValues(statement, values);
    QVariant result = statement.executeStep() ? sql::value(statement.getColumn(0)) : QVariant();
    statement.reset();
    return result;
}

} // namespace orvane
