#include "store/local_account_dao.h"

#include "store/sql.h"

#include <SQLiteCpp/Statement.h>

using namespace Qt::StringLiterals;

namespace orvane {

LocalAccountDao::LocalAccountDao(SQLite::Database& db) : m_db(db) {}

void LocalAccountDao::createTable(SQLite::Database& db)
{
    db.exec("CREATE TABLE IF NOT EXISTS local_account (id INTEGER PRIMARY KEY CHECK (id = 1), "
            "user_id TEXT NOT NULL, email TEXT NOT NULL)");
}

std::optional<LocalAccount> LocalAccountDao::get() const
{
    SQLite::Statement query(m_db, "SELECT user_id, email FROM local_account WHERE id = 1");
    if (!query.executeStep())
        return std::nullopt;
    return LocalAccount{sql::text(query.getColumn(0)), sql::text(query.getColumn(1))};
}

void LocalAccountDao::set(const LocalAccount& account)
{
    sql::execute(m_db, u"INSERT OR REPLACE INTO local_account (id, user_id, email) VALUES (1, ?, ?)"_s,
                 {account.userId, account.email});
}

} // namespace orvane
