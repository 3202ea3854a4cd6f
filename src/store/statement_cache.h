#pragma once

#include <QString>
#include <QVariantList>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <memory>
#include <unordered_map>

namespace orvane {

// Statements that run again and again with other values, each prepared once on first use. A change of the schema
// makes SQLite prepare them again by itself.
class StatementCache final {
public:
    explicit StatementCache(SQLite::Database& db) : m_db(db) {}

    // The statement of `query`, reset and with no values bound.
    SQLite::Statement& get(const QString& query);
    // Runs `query` with `values`; returns the number of rows it changed.
    int execute(const QString& query, const QVariantList& values = {});
    // The first column of the first row of `query`, or a null value when it has none.
    QVariant scalar(const QString& query, const QVariantList& values = {});

private:
    SQLite::Database& m_db;
    std::unordered_map<QString, std::unique_ptr<SQLite::Statement>> m_statements;
};

} // namespace orvane
