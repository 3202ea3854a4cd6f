#pragma once

#include <QString>

namespace orvane::test {

// A disk that fills up on demand, for SQLite: while an object lives, the default file system of SQLite is a
// shim over the real one whose writes fail with SQLITE_FULL once setFull(true) is called, and which counts the
// syncs and truncations of SQLite's files; it can refuse the shared-memory file's growth, act as a read-only file
// system, and show a file as read by another program. Files the program writes itself (the spool, exports) are not
// affected. One at a time.
class FullDisk final {
public:
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    void setFull(bool full);
    // While set, every write fails as on a file system where the user's quota is used up: SQLite says "disk I/O
    // error", the system EDQUOT.
    void setQuotaUsedUp(bool usedUp);
    // While set (not 0), a shared-memory file (beside a file in WAL mode) cannot grow: mapping a page that it does
    // not have yet fails with SQLITE_IOERR_SHMSIZE, the system's error number being `systemError` (ENOSPC on a
    // full disk). Apart from setFull, since a file that holds it already still opens.
    void setSharedMemoryError(int systemError);
    // While set, SQLite's files open read-only where they exist, cannot be made where they do not and are found
    // not writable, as on a file system mounted read-only (EROFS).
    void setReadOnly(bool readOnly);
    // While set (path not empty), another program seems to read the database file that is at path from now on:
    // a connection that opens it afterwards cannot have it to itself (an exclusive lock, which a write to a file
    // not in WAL mode or a change to WAL needs), but gets SQLITE_BUSY, `refusals` times (-1: until cleared).
    void setHeldByAnotherReader(const QString& path, int refusals);

    struct Calls {
        int syncs = 0;
        int truncations = 0;
    };
    // The syncs and truncations since the object was made or this was last called.
    Calls takeCalls();
};

} // namespace orvane::test
