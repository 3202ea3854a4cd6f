#pragma once

#include <SQLiteCpp/Database.h>

#include <string>

namespace orvane {

// One atomic group of statements that also nests inside an open transaction. Unless released, the destructor
// undoes everything since the start and removes the savepoint, so an outermost one leaves no transaction open:
// should that removal fail too, its whole transaction is rolled back.
class Savepoint final {
public:
    Savepoint(SQLite::Database& db, std::string name);
    ~Savepoint();
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;

    void release(); // keeps the changes (commits them when outermost)

private:
    SQLite::Database& m_db;
    std::string m_name;
    bool m_outermost; // it began the transaction
    bool m_done = false;
};

} // namespace orvane
