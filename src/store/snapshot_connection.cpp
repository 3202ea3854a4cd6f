#include "store/snapshot_connection.h"

namespace orvane {

SnapshotConnection::SnapshotConnection(const QString& databasePath)
    : m_db(databasePath.toStdString(), SQLite::OPEN_READONLY)
{
    m_db.setBusyTimeout(5000); // a reader waits only while another connection recovers the WAL
    m_db.exec("PRAGMA mmap_size = 0");
    m_db.exec("PRAGMA cache_size = -8000");
    m_db.exec("BEGIN");
    m_db.exec("SELECT COUNT(*) FROM sqlite_schema"); // the snapshot is taken by the first read, now
}

SnapshotConnection::~SnapshotConnection()
{
    try {
        m_db.exec("ROLLBACK");
    } catch (const std::exception&) {
        // closing the connection ends the read transaction all the same
    }
}

} // namespace orvane
