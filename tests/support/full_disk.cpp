#include "support/full_disk.h"

#include <sqlite3.h>

#include <QFile>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <string>

#include <unistd.h>

namespace orvane::test {
namespace {

std::atomic<bool> g_full{false};
std::atomic<bool> g_quotaUsedUp{false};
std::atomic<int> g_sharedMemoryError{0};
std::atomic<bool> g_readOnly{false};
std::atomic<int> g_syncs{0};
std::atomic<int> g_truncations{0};
std::mutex g_heldMutex;
std::string g_heldPath; // guarded by g_heldMutex
std::atomic<int> g_heldRefusals{0};
std::atomic<int> g_heldSince{0}; // counts the calls of setHeldByAnotherReader
sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_shim{};

struct ShimFile {
    sqlite3_file base;
    sqlite3_file* real; // follows this struct in the same allocation
    int heldSince;      // opened at the path another program reads, since that call (0: not)
};

sqlite3_file* real(sqlite3_file* file)
{
    return reinterpret_cast<ShimFile*>(file)->real;
}

int shimClose(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
int shimRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), b, n, o); }
int shimWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o)
{
    if (g_quotaUsedUp) {
        errno = EDQUOT; // what the system would have said, read by SQLite's xGetLastError
        return SQLITE_IOERR_WRITE;
    }
    return g_full ? SQLITE_FULL : real(f)->pMethods->xWrite(real(f), b, n, o);
}
int shimTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    ++g_truncations;
    return real(f)->pMethods->xTruncate(real(f), size);
}
int shimSync(sqlite3_file* f, int flags)
{
    ++g_syncs;
    return real(f)->pMethods->xSync(real(f), flags);
}
int shimFileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int shimLock(sqlite3_file* f, int level)
{
    if (level == SQLITE_LOCK_EXCLUSIVE && reinterpret_cast<ShimFile*>(f)->heldSince == g_heldSince) {
        // Another program's shared lock is in the way, until its refusals are used up.
        int left = g_heldRefusals.load();
        while (left != 0 && !g_heldRefusals.compare_exchange_weak(left, left > 0 ? left - 1 : left)) {
        }
        if (left != 0)
            return SQLITE_BUSY;
    }
    return real(f)->pMethods->xLock(real(f), level);
}
int shimUnlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int shimCheckReserved(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int shimFileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int shimSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int shimDevice(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int shimShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out)
{
    if (!g_sharedMemoryError || !extend)
        return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
    const int rc = real(f)->pMethods->xShmMap(real(f), page, size, 0, out);
    if (rc != SQLITE_OK || *out)
        return rc;
    errno = g_sharedMemoryError; // what the system would have said, read by SQLite's xGetLastError
    return SQLITE_IOERR_SHMSIZE;
}
int shimShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void shimShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int shimShmUnmap(sqlite3_file* f, int remove) { return real(f)->pMethods->xShmUnmap(real(f), remove); }
int shimFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** out)
{
    return real(f)->pMethods->xFetch(real(f), o, n, out);
}
int shimUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return real(f)->pMethods->xUnfetch(real(f), o, p); }

const sqlite3_io_methods kMethods{3,          shimClose,       shimRead,      shimWrite,          shimTruncate,
                                  shimSync,   shimFileSize,    shimLock,      shimUnlock,         shimCheckReserved,
                                  shimFileControl, shimSectorSize, shimDevice, shimShmMap,        shimShmLock,
                                  shimShmBarrier, shimShmUnmap, shimFetch,     shimUnfetch};

int shimOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* shim = reinterpret_cast<ShimFile*>(file);
    if (g_readOnly && (flags & SQLITE_OPEN_READWRITE)) {
        // As SQLite's own file layer does when the system refuses to write: a file that exists opens read-only, one
        // that does not cannot be made.
        if (!name || ::access(name, F_OK) != 0) {
            shim->base.pMethods = nullptr;
            errno = EROFS;
            return SQLITE_CANTOPEN;
        }
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    {
        const std::lock_guard lock(g_heldMutex);
        const bool held = name && (flags & SQLITE_OPEN_MAIN_DB) && !g_heldPath.empty() && g_heldPath == name;
        shim->heldSince = held ? g_heldSince.load() : 0;
    }
    const int rc = g_real->xOpen(g_real, name, shim->real, flags, outFlags);
    // Files whose methods have no shared memory (temporary files) still answer through the shim; those calls
    // are never made for them.
    shim->base.pMethods = rc == SQLITE_OK && shim->real->pMethods ? &kMethods : nullptr;
    return rc;
}

int shimAccess(sqlite3_vfs*, const char* name, int flags, int* result)
{
    if (!g_readOnly || flags != SQLITE_ACCESS_READWRITE)
        return g_real->xAccess(g_real, name, flags, result);
    *result = 0;
    errno = EROFS;
    return SQLITE_OK;
}

} // namespace

FullDisk::FullDisk()
{
    setHeldByAnotherReader({}, 0);
    g_full = false;
    g_quotaUsedUp = false;
    g_sharedMemoryError = 0;
    g_readOnly = false;
    takeCalls();
    g_real = sqlite3_vfs_find(nullptr);
    g_shim = *g_real;
    g_shim.pNext = nullptr;
    g_shim.zName = "orvane-full-disk";
    g_shim.szOsFile = static_cast<int>(sizeof(ShimFile)) + g_real->szOsFile;
    g_shim.xOpen = shimOpen;
    g_shim.xAccess = shimAccess;
    sqlite3_vfs_register(&g_shim, 1);
}

FullDisk::~FullDisk()
{
    setHeldByAnotherReader({}, 0);
    g_full = false;
    g_quotaUsedUp = false;
    g_sharedMemoryError = 0;
    g_readOnly = false;
    sqlite3_vfs_unregister(&g_shim);
    sqlite3_vfs_register(g_real, 1);
}

void FullDisk::setFull(bool full)
{
    g_full = full;
}

void FullDisk::setQuotaUsedUp(bool usedUp)
{
    g_quotaUsedUp = usedUp;
}

void FullDisk::setSharedMemoryError(int systemError)
{
    g_sharedMemoryError = systemError;
}

void FullDisk::setReadOnly(bool readOnly)
{
    g_readOnly = readOnly;
}

void FullDisk::setHeldByAnotherReader(const QString& path, int refusals)
{
    const std::lock_guard lock(g_heldMutex);
    g_heldPath = QFile::encodeName(path).toStdString();
    g_heldRefusals = path.isEmpty() ? 0 : refusals;
    ++g_heldSince;
}

FullDisk::Calls FullDisk::takeCalls()
{
    return {g_syncs.exchange(0), g_truncations.exchange(0)};
}

} // namespace orvane::test
