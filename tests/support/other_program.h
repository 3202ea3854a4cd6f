#pragma once

#include <QString>

#include <SQLiteCpp/Database.h>

#include <string>

namespace orvane::test {

// Another program with the app's database file open, as `sqlite3 timetracker.db` would be: BEGIN EXCLUSIVE takes the
// file's write lock (once a write of the app's that runs has ended), COMMIT gives it back; it counts what the app
// committed.
class OtherProgram final {
public:
    explicit OtherProgram(const QString& path) : m_db(path.toStdString(), SQLite::OPEN_READWRITE)
    {
        m_db.setBusyTimeout(5000);
    }
    void lock() { m_db.exec("BEGIN EXCLUSIVE"); }
    void unlock() { m_db.exec("COMMIT"); }
    qint64 count(const char* table) { return m_db.execAndGet(std::string("SELECT COUNT(*) FROM ") + table).getInt64(); }

private:
    SQLite::Database m_db;
};

} // namespace orvane::test
