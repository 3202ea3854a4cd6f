#pragma once

#include "core/records/activity_block.h"
#include "core/records/ai_report.h"
#include "core/records/app_limit_rule.h"
#include "core/records/app_notification.h"
#include "core/records/device_overview.h"
#include "core/records/goal.h"
#include "core/records/goal_record.h"
#include "core/records/local_account.h"
#include "core/records/notification_preference.h"
#include "core/records/task_session.h"
#include "core/records/tasks.h"
#include "core/records/usage_event.h"
#include "core/records/usage_type.h"
#include "core/records/usage_type_assignment.h"
#include "store/store_options.h"
#include "store/task_summary_query.h"
#include "store/usage_range.h"
#include "store/usage_type_cache.h"

#include <QDate>
#include <QHash>
#include <QList>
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
class UsageEventBatch;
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
    // path. Works on a file that could not be opened too.
    QString setFileAside();
    // Puts a complete database file (written beside the store's, at the current schema) in place of the store's
    // file in one rename, and opens it; changedTables (those whose rows differ from the old file's) are published as
    // changed. The connection closes first, so the write-
    // ahead log is moved into the old file and removed; a process that dies at any point leaves either file whole.
    // Long reads (DatabaseWorker::readSnapshot) must be held off meanwhile (fileReaders). On failure the old file
    // stays and the replacement is removed.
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
    // Empties every synced and sync-bookkeeping table, the in-app notifications, the dead letters of failed
    // uploads and the account the data belonged to, and re-creates the default categories; only the notification
    // preferences stay (this device's).
    void clearAllData();
    // Moves the usage events, activity blocks and AI reports of oldDeviceId to newDeviceId; an event of the old
    // device that the new one has too (same category, key and start) is dropped. The ids must differ.
    void mergeLocalDeviceData(const QString& oldDeviceId, const QString& newDeviceId);
    // Forgets every sync checkpoint, so that the next sync of each table is a full one.
    void deleteAllSyncCheckpoints();

    // The account the local data belongs to; none until an account claims it, and again once the data is cleared.
    std::optional<LocalAccount> getLocalAccount();
    void setLocalAccount(const LocalAccount& account);

    // Settings (app_settings). Writes stamp the current device id; writes of the keys the sync engine manages
    // itself are not recorded as changes.
    bool getBoolSetting(const QString& key, bool defaultValue);
    void setBoolSetting(const QString& key, bool value);
    QString getStringSetting(const QString& key); // "" when missing
    void setStringSetting(const QString& key, const QString& value);
    int getIntSetting(const QString& key, int defaultValue);
    void setIntSetting(const QString& key, int value);
    QStringList getStringListSetting(); // "idle_exempt_apps"
    void setStringListSetting(const QStringList& items);

    // Usage types and category assignments.
    QList<UsageType> getAllUsageTypes();
    void upsertUsageType(const UsageType& type); // replaces the whole row; brings a deleted type back
    // Adds a type whose id is the label in lower case with blanks as "_"; throws when a live type has that id
    // (a deleted one comes back).
    void addUsageType(const QString& label, const QString& color, const std::optional<QString>& description = {});
    // Soft-deletes the type and its assignments; its events, and the goals that measured it, fall back to
    // "default". The events move in slices with pause called between two (as in migrateType, but is_synced stays
    // as it is); the rest is one short transaction after the last slice.
    void deleteUsageType(const QString& id, const std::function<void()>& pause = {});
    // The goals that measure a type measure the target instead (when its events move there before a deletion).
    int moveCategoryGoals(const QString& fromTypeId, const QString& toTypeId);
    QHash<QString, QString> getAppCategoryMappings(); // from the table: "category:key" -> type id
    void setUsageTypeAssignment(const QString& category, const QString& key, const QString& typeId);
    void batchSetUsageTypeAssignments(const QList<UsageTypeAssignment>& assignments); // one transaction
    void batchUpdateTypeByKeys(const QList<UsageTypeAssignment>& changes);           // re-types recorded events
    // Stores the assignment and re-types every recorded event of that category and key, in one transaction.
    void assignTypeToKey(const QString& category, const QString& key, const QString& typeId);

    // Usage events. Recording types each event from the caches and merges it with a stored row of the same
    // segment; an event that fails is logged and skipped, a batch that cannot be committed throws.
    void insertUsageEvents(const QList<UsageEvent>& events);
    QList<UsageEvent> getUsageEventsForDate(const QDate& day);
    qint64 getMaxEventTimestampForDate(const QDate& day);
    // These three need the store open already.
    void updateTypeByKey(const QString& category, const QString& key, const QString& typeId);
    // Every event of oldTypeId takes targetTypeId, in transactions of a few tens of milliseconds each, with pause
    // (see DatabaseWorker::runSliced) called between two; the events that take the old type meanwhile are moved too. Stopped
    // half-way, it leaves some events moved and the others as they were, and the same call completes it.
    int migrateType(const QString& targetTypeId, const QString& oldTypeId, const std::function<void()>& pause = {});
    void updateEventCategory(const QString& eventId, const QString& typeId);

    // In-app notifications and their preferences (local tables).
    AppNotification insertNotification(const AppNotification& notification);
    QList<AppNotification> getAllNotifications(const std::optional<QString>& type = {});
    void markNotificationAsRead(const QString& id);
    void markAllNotificationsAsRead();
    void deleteNotification(const QString& id);
    qint64 getNotificationUnreadCount();
    NotificationPreference getNotificationPreferences();
    void updateNotificationPreferences(const NotificationPreference& preferences);

    // Answers one of the pages' questions (src/store/queries): store.ask<InsightsPeriodAnswer>(question).
    template <typename Answer>
    Answer ask(const typename Answer::Question& question)
    {
        return Answer::ask(daos(), question);
    }

    // Usage totals (breakdowns and the catalogue are queries, src/store/queries); a range is [start, end) by
    // start time.
    QList<DeviceOverview> getDeviceOverviews();
    qint64 getUsageTotalDuration(const UsageRange& range);

    // Daily limits and display aliases.
    QList<AppLimitRule> getAppLimits();
    std::optional<AppLimitRule> getAppLimitByKey(const QString& appKey);
    QString upsertAppLimit(AppLimitRule rule); // a rule without device gets this device's id
    void deleteAppLimit(const QString& appKey);
    // Seconds of the "app" and "site" events of every device that start on the local day, per key (keys without
    // use are absent).
    QHash<QString, qint64> getAppUsageSecondsByKeysForDate(const QDate& day, const QStringList& keys);
    QStringList getAppKeysByCategoryId(const QString& typeId);
    QString setAlias(const QString& key, const QString& slug); // with this device's id
    std::optional<QString> getAliasByKey(const QString& key);  // the live alias's slug
    // Live aliases whose key begins with the prefix, by the key without it.
    QHash<QString, QString> getAliasMapByPrefix(const QString& prefix);
    void deleteAlias(const QString& key); // marks the alias deleted
    // Every usage event of the key (any category, device and day) takes the name and is queued for upload.
    int updateAppNameByKey(const QString& key, const QString& appName);

    // Tasks, categories and their timing.
    QList<Tasks> getAllTasks();
    QList<Tasks> getTasksByIds(const QStringList& ids);
    QList<Tasks> getTasksByType(const QString& taskType, const std::optional<QString>& parentId = {});
    std::optional<Tasks> getTaskById(const QString& id);
    QList<Tasks> getDailyRootTasks();
    QString insertTask(const Tasks& task);
    int updateTask(const Tasks& task);
    int deleteTask(const QString& id);
    int updateTaskStatus(const QString& id, const QString& status);
    int startTask(const QString& id);
    int resumeTask(const QString& id);
    int pauseTask(const QString& id);
    int stopTask(const QString& id);
    void createDefaultCategories();
    QString createDailyWithGeneral(const QString& title);
    QList<TaskSummaryRow> getTaskSummaries(const TaskSummaryQuery& query);
    QList<TaskSession> getTaskSessionsForDate(const QDate& day);
    // The closed sessions of a task starting in [start, end) in milliseconds; see TaskSessionDao.
    QList<TaskPeriod> getTaskTimePeriods(qint64 start, qint64 end, const QString& taskId);
    // Writes that touch only their own columns; see TaskDao.
    int updateTaskDetails(const QString& id, const QString& title, const std::optional<QString>& description,
                          bool isLocked);
    int moveTaskToCategory(const QString& taskId, const QString& categoryId);
    void renameCategory(const QString& id, const QString& name);
    void deleteCategory(const QString& id, bool deleteTasks, const std::optional<QString>& targetId);

    // Goals and their daily records.
    QList<Goal> getAllGoals(bool activeOnly = false);
    std::optional<Goal> getGoalById(const QString& id);
    QString insertGoal(const Goal& goal);
    int updateGoal(const Goal& goal);
    int deleteGoal(const QString& id);
    void updateGoalSortOrder(const QString& id, qint64 sortOrder);
    void reorderGoals(const QStringList& ids); // index as sort_order, one transaction
    void updateGoalStreak(const QString& id, qint64 currentStreak, qint64 longestStreak,
                          const std::optional<QDateTime>& lastAchievedAt);
    QString insertGoalRecord(const GoalRecord& record);
    int updateGoalRecord(const GoalRecord& record);
    std::optional<GoalRecord> getGoalRecordForDate(const QString& goalId, const QDate& day);
    QList<GoalRecord> getGoalRecords(const QString& goalId, const QDateTime& since);

    // Activity blocks of one local day (date text "yyyy-MM-dd"): the home page reads them, the block generator and
    // cloud enrichment write them.
    QList<ActivityBlock> getActivityBlocksForDate(const QString& date);    // live blocks by start
    QList<ActivityBlock> getUnenrichedActivityBlocks(const QString& date); // live, not yet enriched, by start
    void upsertActivityBlocks(const QList<ActivityBlock>& blocks);         // one transaction
    void deleteActivityBlocks(const QStringList& ids);                     // soft
    void deleteActivityBlocksForDate(const QString& date);                 // soft
    // Keeps the latest live AI report of each type and date; returns how many others were soft-deleted.
    int deduplicateAiReports();
    // An alias that holds on every device (no device id), such as a registered device's name under "device:<id>".
    QString setSharedAlias(const QString& key, const QString& slug);
    // AI reports: the live daily report of a date (text "yyyy-MM-dd"); the live reports of a type ("daily",
    // "weekly", "monthly"), newest period first.
    std::optional<AiReport> getDailyAiReport(const QString& date);
    QList<AiReport> getAiReportsByType(const QString& reportType, int limit);

private:
    friend class StoreInternals;
    friend class SyncedTableStore;   // table-level access for sync
    friend class TableTransferStore; // and for export and import

    StoreDaos& daos();           // opens the store when needed
    StoreDaos& openDaos() const; // throws when the store is not open
    void initDaos();
    void keepSyncManagedSettingQuiet(const QString& key, bool wasRecorded);
    QString insertUsageEvent(const UsageEvent& event, UsageEventBatch* batch);
    void loadCaches();

    const Clock& m_clock;
    std::unique_ptr<SqliteServiceImpl> m_impl;
    std::optional<QString> m_currentDeviceId;
    UsageTypeCache m_cache;
    std::shared_mutex m_fileReaders;

};

} // namespace orvane
