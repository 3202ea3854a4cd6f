#include "store/savepoint.h"

#include <sqlite3.h>

namespace orvane {

Savepoint::Savepoint(SQLite::Database& db, std::string name)
    : m_db(db), m_name(std::move(name)), m_outermost(sqlite3_get_autocommit(db.getHandle()) != 0)
{
    m_db.exec("SAVEPOINT " + m_name);
}

Savepoint::~Savepoint()
{
    if (m_done)
        return;
    try {
        m_db.exec("ROLLBACK TO SAVEPOINT " + m_name);
        m_db.exec("RELEASE SAVEPOINT " + m_name);
    } catch (...) {
        // A transaction left open would take every later write of the connection into it, never committed.
        if (m_outermost && sqlite3_get_autocommit(m_db.getHandle()) == 0)
            sqlite3_exec(m_db.getHandle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void Savepoint::release()
{
    m_db.exec("RELEASE SAVEPOINT " + m_name);
    m_done = true;
}

} // namespace orvane
