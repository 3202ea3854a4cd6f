#pragma once

namespace orvane::test {

// A disk that fills up on demand, for SQLite: while an object lives, the default file system of SQLite is a
// shim over the real one whose writes fail with SQLITE_FULL once setFull(true) is called. Files the program
// writes itself (the spool, exports) are not affected. One at a time.
class FullDisk final {
public:
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    void setFull(bool full);
};

} // namespace orvane::test
