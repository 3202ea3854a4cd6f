#include "store/savepoint.h"

namespace orvane {

Savepoint::Savepoint(SQLite::Database& db, std::string name) : m_db(db), m_name(std::move(name))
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
        // Nothing to do from a destructor; a failed rollback surfaces on the next statement.
    }
}

void Savepoint::release()
{
    m_db.exec("RELEASE SAVEPOINT " + m_name);
    m_done = true;
}

} // namespace orvane
