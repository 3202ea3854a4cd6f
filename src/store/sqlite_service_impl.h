#pragma once

#include "store/change_recorder.h"
#include "store/store_options.h"

#include <QString>

#include <SQLiteCpp/Database.h>

#include <functional>
#include <memory>
#include <optional>

struct sqlite3;

namespace orvane {

class Clock;
struct StoreDaos;

// Owns the one open database of the process and its data-access objects. The file is located (and copied
// once from the old folder), opened and brought to the current schema version on first use.
class SqliteServiceImpl final {
public:
    SqliteServiceImpl(const Clock& clock, StoreOptions options);
    ~SqliteServiceImpl();

    // Opens the database when it is not open yet; a failed open throws and is tried again on the next call.
    SQLite::Database& database();
    bool isOpen() const { return m_db != nullptr; }
    bool isDamaged() const { return m_damaged; }
    // From now on the connection only reads and closes without a checkpoint: nothing more reaches the file.
    void markDamaged(const QString& reason);
    // Closes the connection without a checkpoint and renames the file and its journal files; see SqliteService.
    QString setFileAside(const QString& asidePath, const std::function<void()>& eachMoved);
    QString freeAsidePath() const;
    void putFileBack(const QString& aside, const std::function<void()>& eachMoved);
    const StoreOptions& options() const { return m_options; }
    // Another program's lock on the file is waited for at most the busy timeout per job, however many of the
    // job's statements meet it: a job of many writes (a clean-up of every table) would otherwise wait that long
    // for each, and an exit behind it for all of them.
    void renewLockPatience() { m_lockPatienceLeftMs = m_options.busyTimeoutMs; }
    // Closes the connection and puts the file at `replacement` in the file's place; see SqliteService.
    void replaceFile(const QString& replacement);
    StoreDaos* daos() const { return m_daos.get(); } // null while not open

    // The tables that committed writes touched, recorded from the moment the database opened.
    ChangeRecorder& changes() { return m_changes; }

    // When the store has nothing to do: a checkpoint that waits for no one, and now and then a refresh of the
    // planner's statistics. Does nothing while the database is not open.
    void checkpointIdle();
    // The checkpoint alone, once the WAL holds kIdleCheckpointPages, starting the log over when it moved all of
    // it; does nothing while the database is not open.
    void checkpointGrownLog();

    bool isChineseLocale() const;
    QString databasePath() const;

    static constexpr const char* kFileName = "timetracker.db";
    static constexpr int kIdleCheckpointPages = 1000;
    static constexpr int kBackstopCheckpointPages = 16384;
    static constexpr qint64 kEventsWorthAnalysing = 1000;
    static constexpr qint64 kOptimizeIntervalMs = 3 * 3600 * 1000;

private:
    static int afterWalCommit(void* impl, sqlite3* db, const char* schema, int walPages);
    static int waitForLock(void* impl, int attempt);
    void startLogOver();
    std::unique_ptr<SQLite::Database> initDb();
    void setUpConnection(SQLite::Database& db); // the pragmas, the schema and the statistics of a new connection
    void copyFromOldFolder(const QString& target) const;
    static void refuseNewerFile(SQLite::Database& db);
    static void refuseNewerVersion(std::optional<int> version);
    void migrateSchema(SQLite::Database& db) const;
    void gatherPlannerStatistics(SQLite::Database& db);

    const Clock& m_clock;
    StoreOptions m_options;
    ChangeRecorder m_changes; // outlives the connection, whose closing may roll back
    std::unique_ptr<SQLite::Database> m_db;
    std::unique_ptr<StoreDaos> m_daos;
    std::optional<qint64> m_lastOptimizeMs;
    int m_walPages = 0; // pages in the WAL after the last commit
    int m_lockPatienceLeftMs = 0; // of the current job's wait for another program's lock
    bool m_damaged = false;
};

} // namespace orvane
