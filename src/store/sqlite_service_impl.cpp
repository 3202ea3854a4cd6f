#include "store/sqlite_service_impl.h"

#include "core/app_log_service.h"
#include "core/clock.h"
#include "store/database_header.h"
#include "store/database_schema.h"
#include "store/sql.h"
#include "store/store_fault.h"
#include "store/store_daos.h"
#include "store/table_transfer_store.h"
#include "store/usage_day_totals.h"
#include "store/usage_query_dao.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStandardPaths>

#include <SQLiteCpp/Backup.h>
#include <SQLiteCpp/Transaction.h>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <stdexcept>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// The second name of a store's file that a new file replaces, until its blocks are freed.
QString replacedPathFor(const QString& path)
{
    return path + u"-replaced"_s;
}

// The order in which a database file and its journal files move: the file itself first when it is set aside, last
// when it goes back. A process that ends between two renames then leaves the file aside whenever any of them is
// still aside, so that the next start knows to move the rest (see finishStartedNewFile).
const QStringList kAsideOrder{QString(), u"-wal"_s, u"-shm"_s};
const QStringList kBackOrder{u"-shm"_s, u"-wal"_s, QString()};

// Renames a database file with its journal files, in `order`; the files that are no longer at `from` (a move
// broken off half-way) are taken as moved. All move, or none; returns whether any did. eachMoved, when given, is
// told after each rename.
bool moveDatabaseFiles(const QString& from, const QString& to, const QStringList& order,
                       const std::function<void()>& eachMoved)
{
    QStringList moved;
    for (const QString& suffix : order) {
        if (!QFile::exists(from + suffix))
            continue;
        if (!QFile::rename(from + suffix, to + suffix)) {
            for (const QString& back : moved)
                QFile::rename(to + back, from + back);
            throw std::runtime_error("Cannot move " + (from + suffix).toStdString() + " to " + to.toStdString());
        }
        moved.append(suffix);
        if (eachMoved)
            eachMoved();
    }
    return !moved.isEmpty();
}

// An error met while the file at path opened. SQLite keeps the system's error number of its last try only: once
// a read-write open is refused it tries read-only, which for a file that is not there (the database, or the shared
// memory beside it) fails with "No such file or directory". Where the store's files cannot be written, that
// refusal is the cause.
StoreOpenError openError(const QString& path, const std::string& message, int code, int systemError)
{
    const int primary = code & 0xff;
    if (primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY) {
        if (const int refusal = storeWriteRefusal(path))
            systemError = refusal;
    }
    return StoreOpenError(message, code, systemError);
}

// Opens the file read-write, making it when it is missing. SQLite opens a file that it may only read read-only
// without a word, and a failed open takes the system's error number with its connection: a first connection of
// its own tells both, and the store's opens only where that one could.
std::unique_ptr<SQLite::Database> openReadWrite(const QString& path)
{
    const std::string name = path.toStdString();
    sqlite3* trial = nullptr;
    const int opened = sqlite3_open_v2(name.c_str(), &trial, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const std::string message = opened == SQLITE_OK ? std::string() : std::string(sqlite3_errmsg(trial));
    const int systemError = opened == SQLITE_OK ? 0 : sqlite3_system_errno(trial);
    const bool readOnly = opened == SQLITE_OK && sqlite3_db_readonly(trial, "main") == 1;
    sqlite3_close_v2(trial);
    if (opened != SQLITE_OK)
        throw openError(path, message, opened, systemError);
    if (readOnly)
        throw openError(path, sqlite3_errstr(SQLITE_READONLY), SQLITE_READONLY, 0);
    return std::make_unique<SQLite::Database>(name, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
}

} // namespace

SqliteServiceImpl::SqliteServiceImpl(const Clock& clock, StoreOptions options)
    : m_clock(clock), m_options(std::move(options))
{
}

SqliteServiceImpl::~SqliteServiceImpl() = default;

SQLite::Database& SqliteServiceImpl::database()
{
    if (!m_db) {
        if (m_damaged) // a damaged file is opened again only once set aside, as a new file
            throw std::runtime_error("The damaged database file stays closed");
        auto db = initDb();
        m_daos = std::make_unique<StoreDaos>(*db, m_clock);
        m_changes.attach(db->getHandle());
        m_db = std::move(db);
    }
    return *m_db;
}

bool SqliteServiceImpl::isChineseLocale() const
{
    return DatabaseSchema::isChineseLocale(m_options.localeName ? m_options.localeName() : QLocale::system().name());
}

QString SqliteServiceImpl::databasePath() const
{
    if (m_options.inMemory)
        return u":memory:"_s;
    const QString folder = m_options.dataFolder.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        : m_options.dataFolder;
    return QDir(folder).filePath(QString::fromLatin1(kFileName));
}

std::unique_ptr<SQLite::Database> SqliteServiceImpl::initDb()
{
    const QString path = databasePath();
    if (!m_options.inMemory) {
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            throw std::runtime_error("Cannot create the data folder for " + path.toStdString());
        if (!QFile::exists(path))
            copyFromOldFolder(path);
        TableTransferStore::removeLeftStaging(path);
        QFile::remove(replacedPathFor(path)); // what a process that died right after a replacement left
    }
    const bool emptyFile = !m_options.inMemory && QFileInfo(path).isFile() && QFileInfo(path).size() == 0;
    // Before SQLite reads the file: its first read rolls a hot journal back into the file, which a refused file
    // must not get.
    if (!m_options.inMemory)
        refuseNewerVersion(headerSchemaVersion(path));
    // Allocation statistics take a process-wide lock around every allocation of SQLite; nothing reads them. The
    // setting only takes before SQLite's first use in the process, and is ignored after that.
    static const int noStatistics = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    Q_UNUSED(noStatistics);
    auto db = m_options.inMemory
        ? std::make_unique<SQLite::Database>(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE)
        : openReadWrite(path);
    try {
        setUpConnection(*db);
    } catch (const SQLite::Exception& e) {
        // SQLite's words for a failed read or write are only "disk I/O error"; what the system said (the
        // shared-memory file that cannot grow on a full disk, say) goes with them.
        const int code = e.getErrorCode() & 0xff;
        const bool fromSystem = code == SQLITE_IOERR || code == SQLITE_CANTOPEN;
        throw openError(path, e.what(), e.getErrorCode(), fromSystem ? sqlite3_system_errno(db->getHandle()) : 0);
    }
    if (emptyFile)
        AppLogService::logSystem(u"SQLite database file was empty, a new database was made in it"_s,
                                 {{u"path"_s, path}});
    AppLogService::logSystem(u"SQLite database initialized"_s, {{u"path"_s, path}});
    return db;
}

int SqliteServiceImpl::waitForLock(void* impl, int attempt)
{
    auto* self = static_cast<SqliteServiceImpl*>(impl);
    if (self->m_lockPatienceLeftMs <= 0)
        return 0; // SQLITE_BUSY: "database is locked"
    const int step = std::min(self->m_lockPatienceLeftMs, attempt < 4 ? 5 : 25);
    std::this_thread::sleep_for(std::chrono::milliseconds(step));
    self->m_lockPatienceLeftMs -= step;
    return 1;
}

void SqliteServiceImpl::setUpConnection(SQLite::Database& db)
{
    // Another program that reads the file holds it for a moment: every step of the open waits for it, the first
    // one (the change of a new file to WAL, which needs the file to itself) included.
    sqlite3_busy_handler(db.getHandle(), &SqliteServiceImpl::waitForLock, this);
    renewLockPatience();
    refuseNewerFile(db); // before the first pragma that writes: a refused file keeps every byte (its log too)
    db.exec("PRAGMA journal_mode = WAL");
    db.exec("PRAGMA synchronous = NORMAL"); // with WAL: durable at checkpoints, no sync on every commit
    // Checkpoints run when the store is idle (checkpointIdle), not on the writer after every thousand pages; the
    // commit hook keeps a backstop for a store that is never idle. A WAL file grown by a long write is cut back
    // when the log starts over after its next checkpoint.
    sqlite3_wal_hook(db.getHandle(), &SqliteServiceImpl::afterWalCommit, this);
    db.exec("PRAGMA journal_size_limit = 8388608");
    // Pages are read through a bounded cache, not a memory map of the file: a map of a year of history would be
    // resident memory counted to the process once every page has been visited.
    db.exec("PRAGMA mmap_size = 0");
    db.exec("PRAGMA cache_size = -16000");
    db.exec("PRAGMA temp_store = MEMORY"); // savepoint journals of batch writes stay off the disk
    db.exec("PRAGMA recursive_triggers = ON"); // a row that INSERT OR REPLACE replaces leaves the day totals
    try {
        migrateSchema(db); // on failure the transaction rolls back and the database closes with db
        gatherPlannerStatistics(db);
    } catch (...) {
        // A file found damaged half-way keeps its bytes: what was committed stays in the log, uncopied.
        sqlite3_db_config(db.getHandle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        throw;
    }
}

void SqliteServiceImpl::gatherPlannerStatistics(SQLite::Database& db)
{
    // Without statistics the planner takes any index on an equality over a range: a device's day total would walk
    // every event of the device. A file with history but no statistics (new, or from an earlier release) is
    // analysed at once, by sampling so that a year takes milliseconds; later growth is left to PRAGMA optimize.
    db.exec("PRAGMA analysis_limit = 1000");
    const bool analysed = sql::scalar(db, u"SELECT 1 FROM sqlite_master WHERE name = 'sqlite_stat1'"_s).isValid();
    if (analysed || !sql::scalar(db, u"SELECT 1 FROM sqlite_master WHERE name = 'usage_events'"_s).isValid())
        return; // a file of a newer release may have other tables
    const qint64 events = sql::scalar(db, u"SELECT COUNT(*) FROM (SELECT 1 FROM usage_events LIMIT ?)"_s,
                                      {kEventsWorthAnalysing})
                              .toLongLong();
    if (events >= kEventsWorthAnalysing) {
        db.exec("ANALYZE");
        m_lastOptimizeMs = m_clock.nowMs();
    }
}

int SqliteServiceImpl::afterWalCommit(void* impl, sqlite3* db, const char* schema, int walPages)
{
    static_cast<SqliteServiceImpl*>(impl)->m_walPages = walPages;
    if (walPages >= kBackstopCheckpointPages)
        sqlite3_wal_checkpoint_v2(db, schema, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return SQLITE_OK;
}

void SqliteServiceImpl::checkpointGrownLog()
{
    if (!m_db || m_damaged || m_walPages < kIdleCheckpointPages)
        return;
    const QVariantMap pages = sql::rows(*m_db, u"PRAGMA wal_checkpoint(PASSIVE)"_s).value(0);
    const qint64 logged = pages.value(u"log"_s).toLongLong();
    const bool wholeLogMoved = logged > 0 && pages.value(u"checkpointed"_s).toLongLong() == logged;
    m_walPages = 0;
    if (wholeLogMoved)
        startLogOver();
}

// Once a checkpoint has moved the whole log into the file, the next commit starts the log over from its first
// page: that commit syncs the log's new header and cuts a log grown past journal_size_limit back. Here a write of
// its own that changes nothing (the schema version, written as it is) takes both, so that no recorded batch
// waits for them. While a reader still holds the old log, the page goes to its end instead.
void SqliteServiceImpl::startLogOver()
{
    SQLite::Transaction write(*m_db, SQLite::TransactionBehavior::IMMEDIATE);
    const qint64 version = sql::scalar(*m_db, u"PRAGMA user_version"_s).toLongLong();
    m_db->exec("PRAGMA user_version = " + std::to_string(version));
    write.commit();
}

void SqliteServiceImpl::checkpointIdle()
{
    if (!m_db || m_damaged)
        return;
    // Each checkpoint syncs the log and the file, and starting the log over syncs its header: the log grows to a
    // few megabytes between two, not a checkpoint after every recorded batch.
    checkpointGrownLog();
    const qint64 now = m_clock.nowMs();
    if (!m_lastOptimizeMs || now - *m_lastOptimizeMs >= kOptimizeIntervalMs || now < *m_lastOptimizeMs) {
        m_db->exec("PRAGMA optimize");
        m_lastOptimizeMs = now;
    }
}

void SqliteServiceImpl::markDamaged(const QString& reason)
{
    if (m_damaged)
        return;
    m_damaged = true;
    AppLogService::logSystem(u"SQLite database is damaged, no longer written"_s,
                             {{u"path"_s, databasePath()}, {u"error"_s, reason}});
    if (!m_db)
        return;
    sqlite3_db_config(m_db->getHandle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    try {
        m_db->exec("PRAGMA query_only = ON");
    } catch (const std::exception& e) {
        AppLogService::logSystem(u"SQLite database could not be made read-only"_s,
                                 {{u"error"_s, QString::fromUtf8(e.what())}});
    }
}

QString SqliteServiceImpl::freeAsidePath() const
{
    const QString path = databasePath();
    const QString stamp = m_clock.now().toString(u"yyyyMMdd-HHmmss"_s);
    QString aside = path + u".damaged-"_s + stamp;
    for (int n = 1; QFile::exists(aside) || QFile::exists(aside + u"-wal"_s); ++n)
        aside = path + u".damaged-"_s + stamp + u'-' + QString::number(n);
    return aside;
}

QString SqliteServiceImpl::setFileAside(const QString& asidePath, const std::function<void()>& eachMoved)
{
    if (m_options.inMemory)
        throw std::logic_error("An in-memory store has no file to set aside");
    if (m_db)
        sqlite3_db_config(m_db->getHandle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    m_daos.reset();
    m_db.reset();
    const QString path = databasePath();
    const QString aside = asidePath.isEmpty() ? freeAsidePath() : asidePath;
    // The log goes with the file: left behind, it could be taken for the new file's. All move, or none.
    const bool moved = moveDatabaseFiles(path, aside, kAsideOrder, eachMoved);
    m_damaged = false;
    if (moved)
        AppLogService::logSystem(u"SQLite database set aside"_s, {{u"path"_s, path}, {u"aside"_s, aside}});
    return aside;
}

void SqliteServiceImpl::putFileBack(const QString& aside, const std::function<void()>& eachMoved)
{
    if (m_db)
        throw std::logic_error("A file is put back only while the store is closed");
    const QString path = databasePath();
    // The file itself goes last: once it is back, so is all of it.
    if (QFile::exists(aside) && QFile::exists(path))
        throw std::runtime_error("Cannot put " + aside.toStdString() + " back: a file is in its place");
    moveDatabaseFiles(aside, path, kBackOrder, eachMoved);
    m_damaged = false; // kept closed while it was aside; it opens again, as damaged
    AppLogService::logSystem(u"SQLite database put back"_s, {{u"path"_s, path}, {u"from"_s, aside}});
}

namespace {

// A rename is durable once the folder that holds the name is written through.
void syncFolderOf(const QString& path)
{
#ifdef Q_OS_UNIX
    const int folder = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
#else
    Q_UNUSED(path);
#endif
}

// Copies every page of the file at source into the database file at target, in one transaction.
void writePagesInto(const QString& target, const QString& source)
{
    SQLite::Database into(QFile::encodeName(target).toStdString(), SQLite::OPEN_READWRITE);
    into.setBusyTimeout(5000); // another program that writes holds the file for a moment
    SQLite::Database from(QFile::encodeName(source).toStdString(), SQLite::OPEN_READONLY);
    SQLite::Backup copy(into, from);
    if (copy.executeStep() != SQLITE_DONE)
        throw std::runtime_error("The database is being written by another program; it was left as it was");
}

} // namespace

void SqliteServiceImpl::replaceFile(const QString& replacement)
{
    if (m_options.inMemory || m_damaged)
        throw std::logic_error("Only a sound database file can be replaced");
    const QString path = databasePath();
    // The last connection to close moves the write-ahead log into the file and removes it: a log left behind
    // would be taken for the new file's.
    m_daos.reset();
    m_db.reset();
    if (QFile::exists(path + u"-wal"_s)) {
        // Another program has the file open: a new file renamed in its place would be paired with that program's
        // log. A reader does not hold off a writer of a file in WAL mode, so the new file's pages are written into
        // the store's file instead, in one transaction beside the reader.
        try {
            writePagesInto(path, replacement);
        } catch (...) {
            QFile::remove(replacement);
            throw;
        }
        QFile::remove(replacement);
        AppLogService::logSystem(u"New database written into the file, which another program has open"_s,
                                 {{u"path"_s, path}});
        return;
    }
    // The old file keeps a second name through the rename, which would otherwise free its blocks on the spot (a
    // year's take long): they are freed on a thread of their own once the new file is in place.
    const std::string replaced = QFile::encodeName(replacedPathFor(path)).toStdString();
    std::error_code error;
    std::filesystem::remove(replaced, error);
    std::filesystem::create_hard_link(QFile::encodeName(path).toStdString(), replaced, error);
    const bool linked = !error;
    std::filesystem::rename(QFile::encodeName(replacement).toStdString(), QFile::encodeName(path).toStdString(),
                            error);
    if (error) {
        QFile::remove(replacement);
        if (linked)
            std::filesystem::remove(replaced, error);
        throw std::runtime_error("Cannot put the new database in place: " + error.message());
    }
    syncFolderOf(path);
    if (linked) {
        std::thread([replaced] {
            std::error_code ignored;
            std::filesystem::remove(replaced, ignored);
        }).detach();
    }
}

void SqliteServiceImpl::copyFromOldFolder(const QString& target) const
{
    if (m_options.oldFolder.isEmpty())
        return;
    const QString oldPath = QDir(m_options.oldFolder).filePath(QString::fromLatin1(kFileName));
    if (!QFile::exists(oldPath))
        return;
    QFile source(oldPath);
    if (source.copy(target)) {
        AppLogService::logSystem(u"Migrated database from old path"_s,
                                 {{u"from"_s, oldPath}, {u"to"_s, target}});
    } else {
        QFile::remove(target); // a partial copy must not be taken for a database
        AppLogService::logSystem(u"Database migration failed, will create new"_s,
                                 {{u"error"_s, source.errorString()}});
    }
}

void SqliteServiceImpl::refuseNewerFile(SQLite::Database& db)
{
    const int version = static_cast<int>(sql::scalar(db, u"PRAGMA user_version"_s).toLongLong());
    if (version > DatabaseSchema::kVersion) // the newer release's last commit is still in the log: it stays there
        sqlite3_db_config(db.getHandle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    refuseNewerVersion(version);
}

void SqliteServiceImpl::refuseNewerVersion(std::optional<int> version)
{
    if (!version || *version <= DatabaseSchema::kVersion)
        return;
    // Written by a newer release, whose rows this version may not keep right: nothing is read or written.
    AppLogService::logSystem(u"SQLite database is newer than this version, not opened"_s,
                             {{u"version"_s, *version}, {u"supported"_s, DatabaseSchema::kVersion}});
    throw NewerDatabaseError("The database was written by a newer version of Orvane (schema "
                             + std::to_string(*version) + "; this version reads up to "
                             + std::to_string(DatabaseSchema::kVersion) + ")");
}

void SqliteServiceImpl::migrateSchema(SQLite::Database& db) const
{
    SQLite::Transaction transaction(db, SQLite::TransactionBehavior::EXCLUSIVE);
    const int version = static_cast<int>(sql::scalar(db, u"PRAGMA user_version"_s).toLongLong());
    if (version == 0)
        DatabaseSchema::create(db, m_clock.nowMs(), isChineseLocale());
    else if (version < DatabaseSchema::kVersion)
        DatabaseSchema::upgrade(db, version, DatabaseSchema::kVersion);
    // Set only when it changes: writing the same number would still write the header page, and the file's pages
    // are checked only after it opened.
    if (version != DatabaseSchema::kVersion)
        db.exec("PRAGMA user_version = " + std::to_string(DatabaseSchema::kVersion));
    DatabaseSchema::ensureLocalLayout(db);
    transaction.commit();
}

} // namespace orvane
