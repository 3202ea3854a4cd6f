#pragma once

namespace orvane::test {

// A disk that fills up on demand, for SQLite: while an object lives, the default file system of SQLite is a
// shim over the real one whose writes fail with SQLITE_FULL once setFull(true) is called, and which counts the
// syncs and truncations of SQLite's files. Files the program writes itself (the spool, exports) are not
// affected. One at a time.
class FullDisk final {
public:
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    void setFull(bool full);
    // While set, a shared-memory file (beside a file in WAL mode) cannot grow, as on a full disk: mapping a page
    // that it does not have yet fails with SQLITE_IOERR_SHMSIZE. Apart from setFull, since a file that holds
    // it already still opens.
    void setSharedMemoryFull(bool full);

    struct Calls {
        int syncs = 0;
        int truncations = 0;
    };
    // The syncs and truncations since the object was made or this was last called.
    Calls takeCalls();
};

} // namespace orvane::test
