#include "store/store_fault.h"

#include "store/table_write_failed.h"

#include <QFile>
#include <QFileInfo>

#include <SQLiteCpp/Exception.h>

#include <sqlite3.h>

#include <cerrno>
#include <optional>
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
    if (sqlite->systemError == ENOSPC)
        return StoreFault::DiskFull;
    if (sqlite->systemError == EDQUOT)
        return StoreFault::QuotaExceeded;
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
