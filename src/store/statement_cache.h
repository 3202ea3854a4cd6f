#pragma once

#include <QString>
#include <QVariantList>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <memory>
#include <unordered_map>

namespace orvane {

// One use of a statement that is kept for the next (StatementCache): when the use ends, the statement is reset,
// whether its run went to the end or threw on the way. A statement left in the middle of its run keeps the
// connection busy: a write that met another program's lock would refuse every savepoint and commit after it.
class StatementUse final {
public:
    explicit StatementUse(SQLite::Statement& statement) : m_statement(statement) {}
    ~StatementUse() { m_statement.tryReset(); }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

    SQLite::Statement& operator*() const& { return m_statement; }
    SQLite::Statement& operator*() const&& = delete; // the use would end before the statement's run
    SQLite::Statement* operator->() const { return &m_statement; }

private:
    SQLite::Statement& m_statement;
};

// Statements that run again and again with other values, each prepared once on first use and handed out for one
// use at a time. A change of the schema makes SQLite prepare them again by itself.
class StatementCache final {
public:
    explicit StatementCache(SQLite::Database& db) : m_db(db) {}

    // The statement of `query`, with no values bound.
    StatementUse get(const QString& query);
    // The statement kept under `key`, made from the text makeSql() gives on first use: for statements whose text
    // costs more to build than to look up.
    template <typename MakeSql>
    StatementUse get(const QString& key, MakeSql&& makeSql);
    // Runs `query` with `values`; returns the number of rows it changed.
    int execute(const QString& query, const QVariantList& values = {});
    // The first column of the first row of `query`, or a null value when it has none.
    QVariant scalar(const QString& query, const QVariantList& values = {});
    // Finalises every statement, as a detach or a close of the database they use needs.
    void clear() { m_statements.clear(); }

private:
    SQLite::Database& m_db;
    std::unordered_map<QString, std::unique_ptr<SQLite::Statement>> m_statements;
};

template <typename MakeSql>
StatementUse StatementCache::get(const QString& key, MakeSql&& makeSql)
{
    auto& slot = m_statements[key];
    if (!slot)
        slot = std::make_unique<SQLite::Statement>(m_db, makeSql().toStdString());
    slot->clearBindings();
    return StatementUse(*slot);
}

} // namespace orvane
