#pragma once

#include "cloud/sync/tombstone_cleanup.h"
#include "cloud/sync/upload_answer.h"
#include "core/records/local_account.h"
#include "core/records/sync_checkpoint.h"
#include "store/bound_store.h"
#include "store/database_worker.h"
#include "store/synced_table_store.h"

#include <QByteArrayList>
#include <QCoroTask>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace orvane {

class BackendClient;
class Clock;
struct AnsweredRows;

// Time limits, waits and page sizes of the sync engine (tests shrink them).
struct SyncTuning {
    std::chrono::milliseconds batchTimeout{45'000};
    std::chrono::milliseconds firstSyncTimeout{30'000};
    std::chrono::milliseconds retryDelay{1'000};
    int pageSize = 500; // rows per download page and per batch download
    int maxPages = 20;  // pages per download call
};

// The sync engine: moves the rows of the twelve synced tables between the local store and the hosted backend.
// Uploads send the rows changed since the table's upload checkpoint (plus rows whose earlier upload failed);
// downloads fetch the rows changed on the backend since the download checkpoint, oldest first, and merge them
// into the store. Checkpoints and dead letters are the only state that outlives a call. Every read and write of
// the store is a job on the database worker tagged as remote, so that what sync merges or notes is published as
// such and never uploaded back; a downloaded page is merged in one job.
//
// Every server row, downloaded, pushed by realtime or fetched before an upload, meets the local row it matches
// through one rule (conflict_rule.h): against a change not uploaded yet the later edit wins, and a losing local
// change is superseded (never uploaded); otherwise the newer server row wins. A deletion leaves a local
// tombstone. Before rows go up, the backend's versions of them are fetched and merged by the same rule, so an
// older local edit never overwrites a newer one. A server row is taken in only when it is the backend's row of the
// user who asked for it, stamped no later than the answer it came in (server_row_check.h). A row that is not, or
// that the store refuses for what it holds, is left out and logged once, and never holds up the rows behind it: the
// download checkpoint moves on past it, yet never to a time that is not usable nor past the backend's time at the
// answer. A failure of the store itself (a lock, a full disk: isStoreFailure) is no verdict on a row: the merge
// fails as a whole, the checkpoint stays below its rows, and the table's step fails, to be tried again.
//
// A row went up only when the backend's answer names it (upload_answer.h), by every upload path alike: a row the
// answer leaves out is set aside as a refused one is (a dead letter, retried by the next uploads until it has failed
// kMaxFailures times), and the upload checkpoint moves on past it. A server row that says what a row with a dead
// letter says here shows that the backend holds it: its dead letter goes.
//
// Every piece of work (a round, a transfer, a realtime change) is bound to the generation of the local data in
// which it began (see BoundStore): its store jobs and its calls to the backend are refused once the data has been
// cleared since, and a refusal ends the work with PastGenerationError, which no step counts as a failure. The rows
// it brings in are merged only as rows of the session it asked under (BoundStore::writeRowsIn): refused as well once
// that session has ended or while the account is held.
class SimpleSyncService final {
public:
    using Tuning = SyncTuning;
    using Progress = std::function<void(int done, int total)>;

    static constexpr int kUploadChunk = 2000;    // rows per upsert request
    static constexpr int kApplyChunk = 100;      // rows per merge transaction
    static constexpr int kMaxFailures = 5;       // a row that failed this often is held back
    static constexpr int kBatchRowLimit = 2000;  // usage_events rows that still go through the batch call
    static constexpr qsizetype kBatchJsonLimit = 1'048'576;
    static constexpr qsizetype kReconcileLookups = 100; // keys per request for the backend's current rows

    SimpleSyncService(DatabaseWorker& store, BackendClient& backend, const Clock& clock, QString userKey,
                      Tuning tuning = {});

    // Keys this engine's checkpoints: the signed-in user's id, else the key given when it was built.
    QString userKey() const;

    // Held while the local data may belong to another account than the signed-in one (the user has not yet
    // said whether it may go): nothing is sent and nothing received is merged; a transfer that reaches either
    // step fails.
    void setHeld(bool held) { m_held = held; }
    bool isHeld() const { return m_held; }

    // Asked before each request: while it says that the backend does not answer, nothing is sent and the work
    // ends with BackendSilentError, which no loop over tables or rows takes for a failure of its own.
    void setBackendSilent(std::function<bool()> silent) { m_backendSilent = std::move(silent); }

    // The store as sync work that begins now sees it: taken where the work first reads or asks (or, for realtime,
    // where its channels join), and handed to each of its steps. The rows the work brings in are merged only while
    // the data generation and the session of now last and the account is not held.
    BoundStore bind(QString work) const;

    // The full two-way sync through one "batch-sync" call; large tables go through the per-table path.
    QCoro::Task<> syncBidirectionalBatch(BoundStore store, Progress progress);
    // The per-table full sync: every upload, then every download.
    QCoro::Task<> syncBidirectional(BoundStore store, Progress progress);
    QCoro::Task<> uploadAllChanges(BoundStore store);
    QCoro::Task<> downloadAllChanges(BoundStore store, Progress progress);
    QCoro::Task<int> uploadChanges(BoundStore store, QString table);   // rows that reached the backend
    QCoro::Task<int> downloadChanges(BoundStore store, QString table); // rows written locally

    // Merges server rows (realtime changes come in here), as rows that `store`'s work brought in (see bind()), sent
    // by the backend at `answeredAtMs` (by default now on this device's clock). A delete reported by realtime (often
    // the key alone) counts as an edit made when it arrives. Fails, after the others are merged, when a row was
    // refused; fails with the store's own error, nothing merged, when the store failed (isStoreFailure).
    QCoro::Task<int> applyServerChanges(BoundStore store, QString table, QList<QJsonObject> rows,
                                        bool realtimeDelete = false, std::optional<qint64> answeredAtMs = {});

    QCoro::Task<bool> isFirstSync(BoundStore store);
    // For each table that synced before and has live rows here but none on the backend (the backend lost its
    // data): every live row is sent again by the next upload. Only when the local data belongs to the signed-in
    // account. Returns the rows marked.
    QCoro::Task<int> restoreIfBackendEmpty(BoundStore store);
    QCoro::Task<> downloadTodayPriority(BoundStore store);
    // Removes local tombstones older than 30 days whose deletion is known to have reached the backend.
    QCoro::Task<TombstoneCleanup> cleanupTombstones();

    // A table that failed within a run whose loops go on with the other tables, with the backend's HTTP status
    // (0 when no answer came; -1 for a failure that did not come from the backend) and the wait it asked for before
    // the next try. The runs only add to the list; the orchestration takes it.
    struct TableFailure {
        QString table;
        QString error;
        int status = -1;
        std::optional<std::chrono::milliseconds> retryAfter;
        bool storeFailure = false; // the local store failed at the moment (isStoreFailure): tried again soon
    };
    QList<TableFailure> takeFailures();
    // Told the name of each table whose upload of changed rows or whose download went through without a failure.
    void setOnTableWentThrough(std::function<void(const QString&)> callback)
    {
        m_onTableWentThrough = std::move(callback);
    }

    // Rows held back after failing kMaxFailures times (they go up again after their next local change).
    QCoro::Task<qint64> heldBackCount(BoundStore store);
    // Local rows that the account the local data belongs to may not have: changed since their table's upload
    // checkpoint, or whose upload failed (a row can count twice). Zero means every local change has gone up.
    QCoro::Task<qint64> pendingUploadCount();

private:
    struct Conflict {
        QString recordId;
        qint64 serverStamp = 0; // the server version that met the pending local change
        QString text;
    };
    struct ApplyResult {
        int written = 0;
        QList<Conflict> conflicts;     // rows whose pending local change met another device's edit
        QStringList errors;            // one per row not taken in: refused or not written
        QByteArrayList failedVersions; // one per row not taken in: its version and why (logged once)
    };
    class UploadReader;
    enum class CheckpointSide { Upload, Download };

    // Runs table work on the database worker as sync's own (remote) change, behind the app's other jobs, as a step
    // of the work the store is bound to: refused once that work's data generation has ended.
    template<typename Work>
    static QCoro::Task<std::invoke_result_t<Work&, SyncedTableStore&>> tableJob(const BoundStore& store, Work work)
    {
        auto job = [work = std::move(work)](SqliteService& s) mutable {
            SyncedTableStore tables(s);
            return work(tables);
        };
        return store.run(std::move(job), ChangeOrigin::Remote, JobLane::Background);
    }
    // Frees the values on the worker: thousands of rows (or their JSON) freed on the interface thread take it a
    // visible pause. The caller keeps no other copy of them.
    template<typename... Values>
    static QCoro::Task<> releaseOnWorker(BoundStore store, Values... values)
    {
        auto release = [... held = std::move(values)](SyncedTableStore&) {};
        co_await tableJob(store, std::move(release));
    }

    QString requireUser() const; // the signed-in user, while not held
    // The stamp a request of the work is sent with; throws BackendSilentError instead while the backend is known
    // not to answer. Every request of the engine takes its stamp here.
    DataGeneration::Stamp requestStamp(const BoundStore& store) const;
    void requireNotHeld() const;
    static void requireSyncedTable(const QString& table);
    QString deviceId() const; // this device, the author of every local change
    QCoro::Task<std::optional<SyncCheckpoint>> checkpoint(const BoundStore& store, const QString& table);
    // The account the local data belongs to.
    static QCoro::Task<std::optional<LocalAccount>> localAccount(BoundStore store);
    // Moves the table's sync mark and the given side's mark forward to mark (never back); with onlyWhenAhead,
    // nothing is written unless mark passes the side's mark.
    static void saveMark(SyncedTableStore& tables, const QString& key, qint64 nowMs, CheckpointSide side,
                         qint64 mark, qint64 count, const QString& table, bool onlyWhenAhead = false);
    QCoro::Task<> updateCheckpoint(BoundStore store, CheckpointSide side, qint64 mark, qint64 count, QString table,
                                   bool onlyWhenAhead = false);

    QCoro::Task<std::shared_ptr<UploadReader>> openReader(BoundStore store, QString table, qint64 since);
    // The next rows to upload, read, deduplicated and converted for the backend in one job.
    struct UploadChunk {
        qsizetype read = 0; // rows handed out by the reader, duplicates included
        QList<QVariantMap> rows;
        QJsonArray converted;
        qint64 mark = 0;              // the reader's safe upload mark once these rows are up
        QSet<QString> deadLetterIds;  // the table's rows with a dead letter when these were read
    };
    QCoro::Task<UploadChunk> nextChunk(BoundStore store, QString table, std::shared_ptr<UploadReader> reader,
                                       int limit);
    // Sends rows changed after the upload mark (or with a dead letter); gives how they went.
    QCoro::Task<synced::SettledUpload> sendRows(BoundStore store, QString table, QList<QVariantMap> rows,
                                                QJsonArray converted, QSet<QString> deadLetterIds);
    // Works an upsert's answer in (synced::settleUpload).
    QCoro::Task<synced::SettledUpload> settleWritten(BoundStore store, QString table, QList<QVariantMap> sent,
                                                     QSet<QString> deadLetterIds, AnsweredRows written);
    // Rows from an answer the backend gave at `answeredAtMs`.
    QCoro::Task<ApplyResult> applyRows(BoundStore store, QString table, QList<QJsonObject> rows,
                                       bool realtimeDelete, qint64 answeredAtMs);
    struct MergeContext {
        bool realtimeDelete = false;
        QString owner;    // the user whose rows are taken in (BoundStore::rowsOwner)
        QString deviceId; // this device: the author of every pending local change
        qint64 nowMs = 0;
        qint64 answeredAtMs = 0; // the backend's time at the answer the rows came in
    };
    static ApplyResult mergePage(SyncedTableStore& tables, const QString& table, const QString& key,
                                 const QList<QJsonObject>& rows, MergeContext context);
    // Fetches the backend's versions of the rows about to go up and merges them, so that a local change older
    // than the backend's edit is superseded here instead of overwriting it.
    QCoro::Task<> reconcileBeforeUpload(BoundStore store, QString table);
    struct Page {
        QList<QJsonObject> rows;
        qint64 answeredAtMs = 0; // the earliest time of the answers the rows came in
    };
    QCoro::Task<Page> fetchPage(BoundStore store, QString table, QString userId, qint64 stamp, QString afterId,
                                int limit);

    // Batch result handling.
    struct BatchUpload {
        QList<QVariantMap> rows;
        qint64 mark = 0;
        QSet<QString> deadLetterIds;
    };
    // The table's result in an answer the backend gave at `answeredAtMs`.
    QCoro::Task<> handleBatchUploadResult(BoundStore store, QString table, QJsonObject result, BatchUpload upload,
                                          qint64 answeredAtMs);
    QCoro::Task<> handleBatchDownloadResult(BoundStore store, QString table, QJsonObject result, qint64 answeredAtMs);

    void noteFailure(const QString& table, const std::exception& error);
    void wentThrough(const QString& table) const;

    DatabaseWorker& m_worker; // reached only through bind(): every job belongs to a piece of work
    BackendClient& m_backend;
    const Clock& m_clock;
    QString m_userKey;
    Tuning m_tuning;
    QList<TableFailure> m_failures;
    // Per table and record id, the newest server version already logged as a conflict: a version that met a
    // local change that won comes back (realtime, then the fetch before the upload) and is no new conflict.
    QHash<QString, qint64> m_loggedConflicts;
    // The server row versions already logged as not taken in: a row left out is fetched again while it is within the
    // second of the answer or stamped later, and is no new failure.
    QSet<QByteArray> m_loggedRefusals;
    std::function<void(const QString&)> m_onTableWentThrough;
    bool m_held = false;
    std::function<bool()> m_backendSilent;
};

} // namespace orvane
