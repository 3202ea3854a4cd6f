#pragma once

#include <QString>

#include <stdexcept>
#include <string>

namespace orvane {

// What went wrong with the database file, as far as an error from the store tells; the user is told each
// differently, since each asks for something else of them.
enum class StoreFault {
    Other,
    NewerVersion, // written by a newer release: update the app
    DiskFull,     // no space left: free some
    Damaged,      // not a database, or its pages are broken: recover what can be read
};

// Thrown when the file's schema version is above the one this release knows.
class NewerDatabaseError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An error of SQLite met while the file opened, with the error number the system gave for it (0 when it gave
// none); its text ends with the system's words for that number.
class StoreOpenError final : public std::runtime_error {
public:
    StoreOpenError(const std::string& sqliteMessage, int code, int systemError);
    int code() const { return m_code; }
    int systemError() const { return m_systemError; }

private:
    int m_code;
    int m_systemError;
};

StoreFault storeFaultOf(const std::exception& error);

// Whether the file system that holds path (a file or folder that exists) refuses writes, mounted read-only. Asked
// through SQLite's file layer, which the store's files go through.
bool onReadOnlyFileSystem(const QString& path);

} // namespace orvane
