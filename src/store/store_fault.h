#pragma once

#include <QString>

#include <stdexcept>
#include <string>

namespace SQLite {
class Database;
}

namespace orvane {

// What went wrong with the database file, as far as an error from the store tells; the user is told each
// differently, since each asks for something else of them.
enum class StoreFault {
    Other,
    NewerVersion, // written by a newer release: update the app
    DiskFull,      // no space left: free some
    QuotaExceeded, // the user's disk quota is used up: free some of theirs
    Damaged,       // not a database, or its pages are broken: recover what can be read
};

// Thrown when the file's schema version is above the one this release knows.
class NewerDatabaseError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An error of SQLite met while the file opened, with the error number of the system's refusal behind it (0 when
// there was none); its text ends with the system's words for that number.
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
// The same for an error met on `connection`: SQLite says no more than "disk I/O error" for a write that the system
// refused; the system's error number kept by the connection, or a write tried in the folder of the connection's
// file, tells a used-up quota or a full disk.
StoreFault storeFaultOf(const std::exception& error, SQLite::Database& connection);

// Whether a failed write was refused for the record it wrote: values that make no sense for the table (RowRefused),
// a constraint the record breaks, a value its column cannot hold, a text too long. Only such a failure is a verdict
// on the record, which is then set aside while the rest goes on.
bool isRecordsOwnFault(const std::exception& error);
// Whether a failure is the store's own at the moment (a lock, a busy or read-only file, a full disk, an I/O error):
// an error of SQLite that is not the record's own fault. It is no verdict on any record: the step is tried again and
// nothing is skipped.
bool isStoreFailure(const std::exception& error);

// Why the file or folder at path (which exists) cannot be written, as the system's error number (EROFS for a file
// system mounted read-only, EACCES, ...), or 0 when it can. Asked through SQLite's file layer, which the store's
// files go through.
int writeRefusalOf(const QString& path);

// Why the store's file at path cannot be made or written: the refusal of the file when it exists, else of the
// files SQLite keeps beside it (its log and shared memory), else of the folder that has to take them (the nearest
// one that exists); 0 when none refuses.
int storeWriteRefusal(const QString& path);

} // namespace orvane
