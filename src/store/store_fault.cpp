#include "store/store_fault.h"

#include "store/fitted_value.h"
#include "store/table_write_failed.h"

#include <QFile>
#include <QFileInfo>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>

#include <sqlite3.h>

#include <cerrno>
#include <optional>
#include <vector>
#include <system_error>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

struct SqliteCodes {
    int code;
    int systemError;
};

std::optional<SqliteCodes> sqliteCodesOf(const std::exception& error)
{
    if (const auto* opening = dynamic_cast<const StoreOpenError*>(&error))
        return SqliteCodes{opening->code(), opening->systemError()};
    if (const auto* sqlite = dynamic_cast<const SQLite::Exception*>(&error))
        return SqliteCodes{sqlite->getErrorCode(), 0};
    return std::nullopt;
}

std::string withSystemWords(const std::string& message, int systemError)
{
    if (systemError == 0)
        return message;
    return message + " (" + std::generic_category().message(systemError) + ")";
}

StoreFault faultOfSystemError(int systemError)
{
    if (systemError == ENOSPC)
        return StoreFault::DiskFull;
    if (systemError == EDQUOT)
        return StoreFault::QuotaExceeded;
    return StoreFault::Other;
}

// Why a write into the folder fails now, as the system's error number (0: it does not): a small file of its own,
// gone as it is closed, written through SQLite's file layer as the store's files are.
int writeFailureIn(const QString& folder)
{
    sqlite3_vfs* files = sqlite3_vfs_find(nullptr);
    if (!files || !files->xOpen || !files->xGetLastError)
        return 0;
    const QByteArray name = QFile::encodeName(folder + u"/.orvane-write-check"_s);
    std::vector<char> handle(static_cast<size_t>(files->szOsFile));
    auto* file = reinterpret_cast<sqlite3_file*>(handle.data());
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_DELETEONCLOSE
                    | SQLITE_OPEN_EXCLUSIVE | SQLITE_OPEN_TEMP_JOURNAL;
    errno = 0;
    if (files->xOpen(files, name.constData(), file, flags, nullptr) != SQLITE_OK) {
        const int refusal = files->xGetLastError(files, 0, nullptr);
        if (file->pMethods)
            file->pMethods->xClose(file);
        return refusal;
    }
    const std::vector<char> block(64 * 1024, 0);
    errno = 0;
    const int written = file->pMethods->xWrite(file, block.data(), int(block.size()), 0);
    const int refusal = written == SQLITE_OK ? 0 : files->xGetLastError(files, 0, nullptr);
    file->pMethods->xClose(file);
    return written == SQLITE_FULL && refusal == 0 ? ENOSPC : refusal;
}

} // namespace

StoreOpenError::StoreOpenError(const std::string& sqliteMessage, int code, int systemError)
    : std::runtime_error(withSystemWords(sqliteMessage, systemError)), m_code(code), m_systemError(systemError)
{
}

StoreFault storeFaultOf(const std::exception& error)
{
    if (dynamic_cast<const NewerDatabaseError*>(&error))
        return StoreFault::NewerVersion;
    if (const auto* table = dynamic_cast<const TableWriteFailed*>(&error))
        return table->fault;
    const std::optional<SqliteCodes> sqlite = sqliteCodesOf(error);
    if (!sqlite)
        return StoreFault::Other;
    // The shared-memory file beside a file in WAL mode is made and grown as the file opens; that fails as an I/O
    // error of its own, on a full disk as for other reasons: the system's error number tells.
    if (const StoreFault fromSystem = faultOfSystemError(sqlite->systemError); fromSystem != StoreFault::Other)
        return fromSystem;
    switch (sqlite->code & 0xff) {
    case SQLITE_FULL:
        return StoreFault::DiskFull;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return StoreFault::Damaged;
    default:
        return StoreFault::Other;
    }
}

StoreFault storeFaultOf(const std::exception& error, SQLite::Database& connection)
{
    const StoreFault fault = storeFaultOf(error);
    const auto* sqlite = dynamic_cast<const SQLite::Exception*>(&error);
    if (fault != StoreFault::Other || !sqlite || (sqlite->getErrorCode() & 0xff) != SQLITE_IOERR)
        return fault;
    // The system's number for the failed write is gone by the time the error reaches here, often: the folder of
    // the connection's file is asked again.
    if (const StoreFault kept = faultOfSystemError(sqlite3_system_errno(connection.getHandle()));
        kept != StoreFault::Other)
        return kept;
    const char* file = sqlite3_db_filename(connection.getHandle(), "main");
    if (!file || !*file)
        return StoreFault::Other;
    return faultOfSystemError(writeFailureIn(QFileInfo(QString::fromUtf8(file)).absolutePath()));
}

bool isRecordsOwnFault(const std::exception& error)
{
    if (dynamic_cast<const RowRefused*>(&error))
        return true;
    const std::optional<SqliteCodes> sqlite = sqliteCodesOf(error);
    if (!sqlite)
        return false;
    switch (sqlite->code & 0xff) {
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
    case SQLITE_TOOBIG:
        return true;
    default:
        return false;
    }
}

bool isStoreFailure(const std::exception& error)
{
    return sqliteCodesOf(error).has_value() && !isRecordsOwnFault(error);
}

int writeRefusalOf(const QString& path)
{
    sqlite3_vfs* files = sqlite3_vfs_find(nullptr);
    if (!files || !files->xAccess || !files->xGetLastError)
        return 0;
    const QByteArray name = QFile::encodeName(path);
    int writable = 0;
    errno = 0;
    if (files->xAccess(files, name.constData(), SQLITE_ACCESS_READWRITE, &writable) != SQLITE_OK || writable)
        return 0;
    return files->xGetLastError(files, 0, nullptr);
}

int storeWriteRefusal(const QString& path)
{
    for (const QString& file : {path, path + u"-wal"_s, path + u"-shm"_s}) {
        if (!QFileInfo::exists(file))
            continue;
        if (const int refusal = writeRefusalOf(file))
            return refusal;
    }
    QFileInfo folder(QFileInfo(path).absolutePath());
    while (!folder.exists() && !folder.isRoot())
        folder = QFileInfo(folder.absolutePath()); // the store makes the folders that are missing
    return writeRefusalOf(folder.filePath());
}

} // namespace orvane
