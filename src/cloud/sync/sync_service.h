#pragma once

#include "cloud/sync/backend_probe.h"
#include "cloud/sync/edit_retries.h"
#include "cloud/sync/simple_sync_service.h"
#include "core/sync_status.h"

#include <QCoroTask>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orvane {

using namespace Qt::StringLiterals;

class BackendClient;
class Clock;
class ErrorReporter;
class RealtimeSyncService;
class DatabaseWorker;
class Timer;
class WakeUp;

// How a full sync that was asked for ended: it went through, it failed (with the failure shown for it), or it did
// not run (sync off or paused, held, or its local data cleared meanwhile).
struct FullSyncResult {
    enum class Kind { NotRun, WentThrough, Failed };
    Kind kind = Kind::NotRun;
    QString failure;
};

// Decides when the local store and the backend exchange changes, and lets at most one exchange run at a time:
// the full two-way sync, the instant sync of the hooked tables 2 s after the last local change of any of them
// (one pending set, uploaded in catalogue order), the periodic sync (which also drives the background tick),
// catch-up when the app returns to the foreground, per-table transfers for the AI steps, and realtime
// listening. A full or instant request that comes while an exchange runs is kept and runs right after it; an
// awaited full sync resumes its caller once its own run ended. It publishes the progress of a full sync and the
// text of the last failure for the title bar (a run with any failed table is a failure). A full sync that finds
// the backend unreachable, or whose rows the local store failed to take for the moment (a lock, a full disk), is
// tried again after 2 s, backing off up to the periodic interval; so is a realtime change the store failed to take,
// by a full sync that fetches it again. One refused
// with a wait to keep (a 429's or 503's "Retry-After") is tried again after it, at most the periodic interval, and
// that wait holds for the retries of that refusal only: it ends at the backend's next answer of any other kind. One
// refused with 401 refreshes the session and runs once more, and refused again signs out (local data stays). The first
// full sync of each account, and the first after an outage, give every live row back to a backend that lost its
// data, when the local data belongs to that account. An outage is noticed by a full sync that finds the backend
// unreachable (or an instant sync that does), or by the loss of the realtime channels, which starts such a sync;
// meanwhile the backend is asked every few seconds whether it answers (see BackendProbe): its first answer gives up
// the requests sent into the hang and still waiting (a backend that hung may never answer them; what was sent after
// the answered request, and answers already coming, are left alone), tells backendReturned(), brings the realtime
// channels back and starts the catch-up at once. Any request that runs out of its time limit starts the asking
// too. While the asking knows that the backend does not answer, every exchange and transfer stops before its next
// request and ends as failed at once (see BackendSilentError): nothing more is sent into the hang. The first full
// sync that gets through after an outage is followed by one more, once what the other devices, asking as often,
// send up as they come back themselves has landed.
//
// An instant sync sends and fetches each of its tables on its own. A table that fails keeps its edits pending:
// refused with 401 it refreshes the session once and runs again at once, otherwise (unreachable, a server failure, a
// refusal alike) it is tried again on the full sync's backoff, counted for that table alone, so that a table the
// backend keeps refusing is asked at most once an interval after a few tries. The tables that went up are off the
// retry list at once, and edits of them and of other tables go up on their own 2 s after they are made; an edit of
// a waiting table (or a session of a waiting task) waits with it. From a table's second failure in a row on, its
// unsent edits show as the last error until they have gone up (by an instant or a full sync). Rows held back after
// repeated failures show after every sync for as long as any is held back.
//
// An exchange or transfer whose local data is cleared while it runs ends there: nothing of it is written or sent
// afterwards, and it counts as no failure (nothing shown, reported or retried).
class SyncService final : public SyncStatus {
    Q_OBJECT
public:
    using Tick = std::function<QCoro::Task<>()>;

    static constexpr int kDefaultIntervalSeconds = 300;
    static constexpr std::chrono::milliseconds kInstantDebounce{2'000};
    static constexpr qint64 kResumeGuardMs = 10'000;
    static constexpr std::chrono::milliseconds kTokenRestartPause{500};
    // After the catch-up that followed an outage, the wait before one more sync: the other devices saw the
    // backend return within one probe interval of this one, and their catch-up sends their rows up about as
    // quickly as this one's went through.
    static constexpr std::chrono::milliseconds kCatchUpAgain = BackendProbe::kInterval + std::chrono::milliseconds(500);
    // The wait before the first retry of a failed sync; each further one waits twice as long (retryBackoff).
    static constexpr std::chrono::seconds kFirstRetry{2};
    static inline const QString kCloudSyncSetting = u"setting_cloud_sync_enabled"_s;
    static inline const QString kIntervalSetting = u"setting_sync_interval"_s;

    // The wait before the attempt-th retry (from 0) of a full sync that found the backend unreachable, or of edits
    // whose instant sync failed.
    static std::chrono::seconds retryDelay(int attempt, int intervalSeconds);
    // The same, or longer when the backend asked for a longer wait (a 429's or 503's "Retry-After"), at most the
    // periodic interval (the periodic sync comes by then anyway).
    static std::chrono::seconds retryDelay(int attempt, int intervalSeconds,
                                           std::optional<std::chrono::milliseconds> askedFor);

    // Tables whose local changes start an instant sync.
    static const QSet<QString>& instantSyncTables();

    SyncService(DatabaseWorker& store, BackendClient& backend, const Clock& clock, SyncTuning tuning = {},
                QObject* parent = nullptr);
    ~SyncService() override;

    std::optional<double> syncProgress() const override { return m_progress; }
    // The last full sync's failure, else the rows held back, else edits that failed to go up more than once.
    std::optional<QString> lastSyncError() const override
    {
        return m_lastError ? m_lastError : m_heldBackError ? m_heldBackError : m_editError;
    }

    SimpleSyncService& engine() { return *m_engine; }
    RealtimeSyncService& realtime() { return *m_realtime; }
    void setErrorReporter(ErrorReporter* reporter) { m_errorReporter = reporter; }

    QCoro::Task<bool> isCloudSyncEnabled();
    // The full sync; never fails (its failure becomes lastSyncError and its result). Asked for while an exchange
    // runs, it runs right after that one and resumes the caller once it ended, with that run's result.
    QCoro::Task<FullSyncResult> syncBidirectionalIncremental();

    void setupInstantSync(); // listens to the change bus for local changes of instantSyncTables()
    void startPeriodicSync(int intervalSeconds, Tick onTick = {});
    void stopPeriodicSync();
    bool isPeriodicSyncRunning() const { return m_periodicArmed; }
    int syncIntervalSeconds() const { return m_intervalSeconds; }
    void updateSyncInterval(int seconds);
    void overrideSyncInterval(int seconds);

    QCoro::Task<> enableCloudSync();
    QCoro::Task<> disableCloudSync();
    QCoro::Task<> handleAppResumed();

    // Per-table transfers of the background tick; they pass their failure on.
    QCoro::Task<> downloadChanges(QString table);
    QCoro::Task<> uploadChanges(); // activity_blocks

    QCoro::Task<> startRealtimeSync();
    QCoro::Task<> stopRealtimeSync();

    QCoro::Task<TombstoneCleanup> cleanupTombstones();

    // The full sync, waited for at most `limit`: its result, or nothing when the limit came first (it goes on).
    QCoro::Task<std::optional<FullSyncResult>> syncWithin(std::chrono::milliseconds limit);
    // The last sync before the process ends: a full sync, waited for at most `limit`. True when it finished.
    QCoro::Task<bool> syncBeforeExit(std::chrono::milliseconds limit);

    void setMaintenancePaused(bool paused) { m_maintenancePaused = paused; }
    // Another account signed in over local data that the user has not yet agreed to let go: until released,
    // nothing goes up or comes down (an exchange running now stops at its next transfer), requests are kept, and
    // realtime listening does not start.
    // Released with a signed-in user, what was kept runs; without one it is dropped.
    void setHeldForAccountSwitch(bool held);
    bool isHeldForAccountSwitch() const { return m_engine->isHeld(); }
    bool isMaintenancePaused() const { return m_maintenancePaused; }
    bool isSyncInProgress() const { return m_syncInProgress; }
    // After an outage: the backend is asked whether it answers again, until it does or sync is switched off.
    bool isAskingBackend() const;
    // The asking knows that the backend does not answer: exchanges and transfers send nothing and fail at once.
    bool knowsBackendSilent() const;

signals:
    // The backend answers again after an outage: the catch-up starts now.
    void backendReturned();

private:
    enum class Exchange { Full, Instant };

    void noteLocalChange(const QString& table);
    void onInstantDebounceElapsed();
    void onEditRetryDue();
    // Takes the pending tables that may go up now, with the failed ones whose retry is due: those whose upload would
    // take along a failed table that is not due yet wait for it.
    QSet<QString> takeEditsToSend();
    struct FullSyncWaiter {
        quint64 run; // woken once the run with this number ended (or this service goes)
        std::shared_ptr<WakeUp> wake;
        std::shared_ptr<FullSyncResult> result;
    };

    // Runs one exchange, then starts whatever was kept while it ran; a full one gives its result.
    QCoro::Task<FullSyncResult> runExchange(Exchange kind);
    // Each exchange is one piece of work bound to the data generation in which it began (see BoundStore).
    QCoro::Task<FullSyncResult> runFullSync(BoundStore round);
    QCoro::Task<> runInstantSync(BoundStore round, QSet<QString> tables);
    QCoro::Task<bool> isCloudSyncEnabled(BoundStore store); // off for work whose data has been cleared since
    // How one table of an instant sync failed.
    struct EditFailure {
        QString error;
        int status = 0;
        std::optional<std::chrono::milliseconds> retryAfter;
        bool ownFault = true; // refused for this table; else no answer, a server failure or a refused session
    };
    static EditFailure editFailure(const std::exception& error);
    // The failed tables of an instant sync: they wait for a refresh and run at once (401), or each for its retry.
    QCoro::Task<> retryEdits(QHash<QString, EditFailure> failures);
    void retryEditsLater(const QString& table); // after the wait its failures in a row call for
    void scheduleEditRetry(); // arms the timer for the first table whose retry comes
    // After a full sync that failed: the tables it brought up are off the retry list; those taken and not brought
    // up wait as pending edits.
    void editsAfterFailedFullSync(const QSet<QString>& taken, bool ran);
    void showEditFailures();
    void editsWentUp(); // ends the retries of failed edits and their shown failure
    void setHeldBack(qint64 rows);
    QCoro::Task<> refreshHeldBack(BoundStore round); // after an instant sync: the held-back rows shown follow the store
    void forgetFailures(); // the data they were met for was cleared: nothing of them is shown
    void catchUpAgainSoon();
    void foundUnreachable(); // an exchange found the backend unreachable: ask it until it answers again
    void noticeRequestTimedOut(); // a request ran out of time: ask the backend whether it still answers
    void backendAnswersAgain(quint64 answeredRequest); // the probe's first answer after an outage: catch up now
    void noticeConnectionLost(); // the realtime channels went: a full sync finds out whether the backend is gone
    void noticeStoreFailure();   // the store could not take a realtime change now: a full sync fetches it soon
    QCoro::Task<FullSyncResult> awaitQueuedFullSync();
    void wakeFullSyncWaiters(bool all);
    void runQueued(); // starts what was kept while an exchange or transfer ran
    template<typename Step>
    QCoro::Task<> runTransfer(Step step);
    void scheduleNextSync();
    QCoro::Task<> runPeriodic();
    QCoro::Task<> compensationSync();
    // The backend refused the session (401): refresh it and sync once more; refused again, sign out.
    QCoro::Task<> handleRejectedSession();
    void scheduleRetry();
    // The exchange that ended was refused until `wait` from now (its longest "Retry-After" of a 429 or 503): no retry
    // comes sooner, until the backend answers anything else. Without one, the wait kept (if any) stays.
    void keepAskedWait(std::optional<std::chrono::milliseconds> wait);
    std::chrono::seconds nextRetryDelay(int attempt) const; // retryDelay, honouring the wait asked for
    QCoro::Task<> restartRealtimeAfterRefresh();
    void setProgress(std::optional<double> progress);
    void setLastError(std::optional<QString> error);
    void setEditError(std::optional<QString> error);
    void setError(std::optional<QString>& slot, std::optional<QString> error); // tells when the shown one changes
    QString failedTablesText() const; // "1 table failed (tasks: …)"
    void tableWentThrough(const QString& table);
    void report(const std::exception& error, const QString& context);
    QString currentUserKey() const;

    DatabaseWorker& m_store;
    BackendClient& m_backend;
    const Clock& m_clock;
    std::unique_ptr<SimpleSyncService> m_engine;
    std::unique_ptr<RealtimeSyncService> m_realtime;
    ErrorReporter* m_errorReporter = nullptr;

    std::unique_ptr<Timer> m_periodicTimer; // one timer, re-armed; stopped while m_periodicArmed is false
    bool m_periodicArmed = false;
    quint64 m_periodicGeneration = 0;     // counts armings, so that a run re-arms only the timer it came from
    bool m_periodicStarted = false; // startPeriodicSync ran: enabling cloud sync again re-arms the timer
    int m_intervalSeconds = kDefaultIntervalSeconds;
    std::optional<int> m_remoteOverride;
    Tick m_onTick;
    bool m_instantHooked = false;
    QSet<QString> m_pendingTables;          // hooked tables changed locally since the last exchange took them
    EditRetries m_editRetries;              // tables whose edits failed to go up, until they have
    std::unique_ptr<Timer> m_instantTimer; // the one debounce, restarted by every local change
    std::unique_ptr<Timer> m_editRetryTimer; // the next try of a table whose edits failed
    bool m_instantQueued = false;          // the debounce ended while an exchange ran
    bool m_fullQueued = false;             // a full sync was asked for while an exchange ran
    bool m_fullRunning = false;
    quint64 m_fullSyncsDone = 0;
    FullSyncResult m_lastFullResult;
    std::vector<FullSyncWaiter> m_fullSyncWaiters; // callers of a kept full sync
    std::unique_ptr<Timer> m_retryTimer; // the next try after a full sync found the backend unreachable
    int m_retryAttempts = 0;
    qint64 m_askedWaitEndsMs = 0; // no retry before this time, as the last refusal asked; 0 once answered otherwise
    bool m_outage = false; // the backend was found unreachable, or the realtime channels lost, since the last good sync
    bool m_checkBackendData = true; // the next full sync first looks whether the backend lost its data
    QString m_backendCheckedFor;    // the account whose backend data was last looked at
    bool m_sessionRefreshTried = false; // the last full sync's 401 already led to a session refresh
    bool m_editRefreshTried = false;    // a failed instant sync was refused with 401 and led to a session refresh
    std::unique_ptr<Timer> m_catchUpTimer;
    std::unique_ptr<BackendProbe> m_probe; // asks while the backend is unreachable
    bool m_maintenancePaused = false;
    bool m_syncInProgress = false;
    std::optional<qint64> m_lastResumeAt;
    std::optional<double> m_progress;
    std::optional<QString> m_lastError;
    // The tables the last full sync failed on, with their failure ("table: error", each once), while shown.
    QList<QPair<QString, QString>> m_failedTables;
    std::optional<QString> m_heldBackError; // rows held back after repeated failures, while any is
    std::optional<QString> m_editError;
    quint64 m_failuresForgotten = 0; // counts forgetFailures, so that a run ending after it puts back none of them
};

} // namespace orvane
