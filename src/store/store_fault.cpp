#include "store/store_fault.h"

#include <SQLiteCpp/Exception.h>

#include <sqlite3.h>

namespace orvane {

StoreFault storeFaultOf(const std::exception& error)
{
    if (dynamic_cast<const NewerDatabaseError*>(&error))
        return StoreFault::NewerVersion;
    const auto* sqlite = dynamic_cast<const SQLite::Exception*>(&error);
    if (!sqlite)
        return StoreFault::Other;
    switch (sqlite->getErrorCode() & 0xff) {
    case SQLITE_FULL:
        return StoreFault::DiskFull;
    case SQLITE_IOERR:
        // The shared-memory file beside a file in WAL mode is made and grown as the file opens; on a full disk
        // that fails as an I/O error of its own, not as SQLITE_FULL.
        switch (sqlite->getExtendedErrorCode()) {
        case SQLITE_IOERR_SHMOPEN:
        case SQLITE_IOERR_SHMSIZE:
            return StoreFault::DiskFull;
        default:
            return StoreFault::Other;
        }
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return StoreFault::Damaged;
    default:
        return StoreFault::Other;
    }
}

} // namespace orvane
