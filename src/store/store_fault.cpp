#include "store/store_fault.h"

#include <QFile>

#include <SQLiteCpp/Exception.h>

#include <sqlite3.h>

#include <cerrno>
#include <optional>
#include <system_error>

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
    const std::optional<SqliteCodes> sqlite = sqliteCodesOf(error);
    if (!sqlite)
        return StoreFault::Other;
    // The shared-memory file beside a file in WAL mode is made and grown as the file opens; that fails as an I/O
    // error of its own, on a full disk as for other reasons: the system's error number tells.
    if (sqlite->systemError == ENOSPC || sqlite->systemError == EDQUOT)
        return StoreFault::DiskFull;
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

bool onReadOnlyFileSystem(const QString& path)
{
    sqlite3_vfs* files = sqlite3_vfs_find(nullptr);
    if (!files || !files->xAccess || !files->xGetLastError)
        return false;
    const QByteArray name = QFile::encodeName(path);
    int writable = 0;
    errno = 0;
    if (files->xAccess(files, name.constData(), SQLITE_ACCESS_READWRITE, &writable) != SQLITE_OK || writable)
        return false;
    return files->xGetLastError(files, 0, nullptr) == EROFS;
}

} // namespace orvane
