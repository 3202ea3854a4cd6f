#pragma once

#include "core/data_generation.h"
#include "store/repositories/account_repository.h"
#include "store/repositories/activity_block_repository.h"
#include "store/repositories/ai_report_repository.h"
#include "store/repositories/alias_repository.h"
#include "store/repositories/app_limit_repository.h"
#include "store/repositories/goal_repository.h"
#include "store/repositories/notification_repository.h"
#include "store/repositories/settings_repository.h"
#include "store/repositories/task_repository.h"
#include "store/repositories/usage_event_repository.h"
#include "store/repositories/usage_total_repository.h"
#include "store/repositories/usage_type_repository.h"
#include "store/store_options.h"
#include "store/usage_type_cache.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>

namespace orvane {

class Clock;
class SqliteServiceImpl;
class StoreInternals;
struct StoreDaos;

// The one object through which the rest of the system reads and writes the local store. It lives on the database
// worker's thread and is only reached through DatabaseWorker jobs. Every operation opens the database on first
// use; errors are exceptions. The tables each committed write touched are recorded for the change bus.
// The database connection and the data-access objects stay inside src/store.
class SqliteService final {
public:
    explicit SqliteService(const Clock& clock, StoreOptions options = {});
    ~SqliteService();
    SqliteService(const SqliteService&) = delete;
    SqliteService& operator=(const SqliteService&) = delete;

    // Opens the database now unless it is open; a failed open throws and is tried again by the next operation.
    void open();
    bool isOpen() const;
    // For the database worker when it runs out of work: moves the write-ahead log into the file without waiting
    // for anyone, and now and then refreshes the planner's statistics. Does nothing while the store is not open.
    void checkpointIdle();
    // For the worker between two slices of a long write: moves the write-ahead log into the file once the slices
    // have grown it past a few megabytes, so that no commit pays for copying the pages of all of them at once.
    void checkpointGrownLog();
    // For the worker before each job: the job may wait for another program's lock on the file for the store's
    // busy timeout, in all of its statements together.
    void renewLockPatience();
    QString databasePath() const; // ":memory:" for an in-memory store

    // The file turned out damaged (its check failed, or a read or write met broken pages): from then on the
    // connection only reads, so that nothing more is written into the file. It stays so until the file is set
    // aside.
    bool isDamaged() const;
    // Every failure of a job passes here, so that damage is noticed whichever operation meets it.
    void noteFailure(const std::exception& error);
    // Checks the pages of the file (PRAGMA quick_check) and marks a file that fails damaged; returns the
    // problems found, none for a sound file. Throws when the check itself breaks off on damage (marked too).
    QStringList quickCheck();
    // Closes the file without writing to it and moves it, with its write-ahead log, aside under a new name
    // next to it (nothing is deleted); the next operation creates a new file. Returns the damaged file's new
    // path. Works on a file that could not be opened too. asidePath, when given, is the new name (one from
    // freeAsidePath); what is no longer at the store's path is taken as moved there already. The file moves
    // first, its journal files after it; eachMoved, when given, is told after each rename.
    QString setFileAside(const QString& asidePath = {}, const std::function<void()>& eachMoved = {});
    QString freeAsidePath() const; // a name next to the file that no file has
    // Undoes setFileAside while the store is closed: the file at `aside` and its journal files take the store's
    // path again, and it opens as damaged (why says what went wrong), read-only. The journal files go first and
    // the file last, and what is back already stays: a put-back broken off half-way is finished by calling this
    // again. Throws when the file is still aside and another is in its place; the store then stays closed.
    void putFileBack(const QString& aside, const QString& why, const std::function<void()>& eachMoved = {});
    // Where the store keeps its file; another store made with these (and another folder) matches this one.
    const StoreOptions& options() const;
    // Puts a complete database file (written beside the store's, at the current schema) in place of the store's
    // file in one rename, and opens it; changedTables (those whose rows differ from the old file's) are published as
    // changed. The connection closes first, so the write-ahead log is moved into the old file and removed; a process
    // that dies at any point leaves either file whole.
    // Long reads (DatabaseWorker::readSnapshot) must be held off meanwhile (fileReaders). It fails only while the old
    // file stays, the replacement removed: once the new file is in place an open that fails (another program
    // holding the file past the busy wait) is left to the next operation.
    void replaceFileWith(const QString& replacement, const QStringList& changedTables);
    // Held shared by each long read on a connection of its own while it lives, and exclusively around a replacement.
    std::shared_mutex& fileReaders() { return m_fileReaders; }
    // Takes fileReaders exclusively: at once when no read runs, else waiting with pause called every few
    // milliseconds (foreground jobs go on meanwhile); without a pause it blocks.
    std::unique_lock<std::shared_mutex> holdOffFileReaders(const std::function<void()>& pause);

    const std::optional<QString>& currentDeviceId() const { return m_currentDeviceId; }
    void setCurrentDeviceId(std::optional<QString> deviceId) { m_currentDeviceId = std::move(deviceId); }

    // The tables written by the transactions committed since the last call (derived tables left out).
    QSet<QString> takeChangedTables();

    // Refills the assignment cache from the table (after sync brought rows). Needs the store open.
    void reloadAssignmentCache();

    // The repositories, one per domain; each reaches the tables through this store and shares its caches.
    SettingsRepository& settings() { return m_settings; }
    UsageTypeRepository& usageTypes() { return m_usageTypes; }
    UsageEventRepository& usageEvents() { return m_usageEvents; }
    UsageTotalRepository& usageTotals() { return m_usageTotals; }
    AppLimitRepository& limits() { return m_limits; }
    AliasRepository& aliases() { return m_aliases; }
    TaskRepository& tasks() { return m_tasks; }
    GoalRepository& goals() { return m_goals; }
    ActivityBlockRepository& activityBlocks() { return m_activityBlocks; }
    AiReportRepository& aiReports() { return m_aiReports; }
    NotificationRepository& notifications() { return m_notifications; }
    AccountRepository& account() { return m_account; }
    // Which account's data the store holds: clearing the data starts the next generation (see DataGeneration).
    DataGeneration& dataGeneration() { return m_dataGeneration; }

    // Answers one of the pages' questions (src/store/queries): store.ask<InsightsPeriodAnswer>(question).
    template <typename Answer>
    Answer ask(const typename Answer::Question& question)
    {
        return Answer::ask(daos(), question);
    }

private:
    friend class StoreInternals;
    friend class StoreRepository;    // the shared state behind every repository
    friend class SyncedTableStore;   // table-level access for sync
    friend class TableTransferStore; // and for export and import

    StoreDaos& daos();           // opens the store when needed
    StoreDaos& openDaos() const; // throws when the store is not open
    void initDaos();
    void loadCaches();

    const Clock& m_clock;
    std::unique_ptr<SqliteServiceImpl> m_impl;
    std::optional<QString> m_currentDeviceId;
    UsageTypeCache m_cache;
    std::shared_mutex m_fileReaders;
    DataGeneration m_dataGeneration;
    SettingsRepository m_settings{*this};
    UsageTypeRepository m_usageTypes{*this};
    UsageEventRepository m_usageEvents{*this};
    UsageTotalRepository m_usageTotals{*this};
    AppLimitRepository m_limits{*this};
    AliasRepository m_aliases{*this};
    TaskRepository m_tasks{*this};
    GoalRepository m_goals{*this};
    ActivityBlockRepository m_activityBlocks{*this};
    AiReportRepository m_aiReports{*this};
    NotificationRepository m_notifications{*this};
    AccountRepository m_account{*this};
};

} // namespace orvane
