#pragma once

#include "core/records/sync_checkpoint.h"
#include "store/synced_table_store.h"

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
#include <optional>

namespace orvane {

class BackendClient;
class Clock;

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
// into the store. Checkpoints and dead letters are the only state that outlives a call.
//
// Merge rule for a server row against the local row it matches: a local change that has not been uploaded yet
// always stays (it goes up with the next upload); otherwise the newer server time wins, an equal one (above 0)
// only when the server row's device id sorts after the local one. A download checkpoint never moves past a
// row that could not be written.
class SimpleSyncService final {
public:
    using Tuning = SyncTuning;
    using Progress = std::function<void(int done, int total)>;

    static constexpr int kUploadChunk = 2000;    // rows per upsert request
    static constexpr int kApplyChunk = 100;      // rows per merge transaction
    static constexpr int kMaxFailures = 5;       // a row that failed this often is held back
    static constexpr int kBatchRowLimit = 2000;  // usage_events rows that still go through the batch call
    static constexpr qsizetype kBatchJsonLimit = 1'048'576;

    SimpleSyncService(SyncedTableStore& tables, BackendClient& backend, const Clock& clock, QString userKey,
                      Tuning tuning = {});

    // Keys this engine's checkpoints: the signed-in user's id, else the key given when it was built.
    QString userKey() const;

    // The full two-way sync through one "batch-sync" call; large tables go through the per-table path.
    QCoro::Task<> syncBidirectionalBatch(Progress progress);
    // The per-table full sync: every upload, then every download.
    QCoro::Task<> syncBidirectional(Progress progress);
    QCoro::Task<> uploadAllChanges();
    QCoro::Task<> downloadAllChanges(Progress progress);
    QCoro::Task<int> uploadChanges(QString table);   // rows that reached the backend
    QCoro::Task<int> downloadChanges(QString table); // rows written locally

    // Merges server rows (realtime changes come in here). A delete reported by realtime wins unless the local
    // row's server time is strictly newer.
    QCoro::Task<int> applyServerChanges(QString table, QList<QJsonObject> rows, bool realtimeDelete = false);

    bool isFirstSync();
    QCoro::Task<> downloadTodayPriority();
    // Removes local tombstones older than 30 days whose deletion is known to have reached the backend.
    QHash<QString, int> cleanupTombstones();

    // Rows held back after failing kMaxFailures times (they go up again after their next local change).
    qint64 heldBackCount();
    // Local rows that the backend may not have: changed since their table's upload checkpoint, or whose upload
    // failed (a row can count twice). Zero means every local change has gone up.
    qint64 pendingUploadCount();

private:
    struct ApplyResult {
        int written = 0;
        std::optional<qint64> firstFailedStamp; // the lowest server time of a row that could not be written
    };
    class UploadReader;

    QString requireUser() const;
    static void requireSyncedTable(const QString& table);
    std::optional<SyncCheckpoint> checkpoint(const QString& table);
    void updateUploadCheckpoint(qint64 mark, qint64 count, const QString& table);
    void updateDownloadCheckpoint(qint64 mark, qint64 count, const QString& table);

    QCoro::Task<QList<QVariantMap>> sendRows(QString table, QList<QVariantMap> rows,
                                             QSet<QString> deadLetterIds);
    void storeServerTimes(const QString& table, const QJsonArray& written);
    void keepServerTimes(const QString& table, const QJsonArray& written); // logs a failure, goes on
    void clearDeadLetters(const QString& table, const QList<QVariantMap>& done, const QSet<QString>& deadLetterIds);
    QCoro::Task<ApplyResult> applyRows(QString table, QList<QJsonObject> rows, bool realtimeDelete);
    QCoro::Task<QList<QJsonObject>> fetchPage(QString table, QString userId, qint64 stamp, QString afterId,
                                              int limit);

    // Batch result handling.
    struct BatchUpload {
        QList<QVariantMap> rows;
        qint64 mark = 0;
        QSet<QString> deadLetterIds;
    };
    void handleBatchUploadResult(const QString& table, const QJsonObject& result, const BatchUpload& upload);
    QCoro::Task<> handleBatchDownloadResult(QString table, QJsonObject result);

    SyncedTableStore& m_tables;
    BackendClient& m_backend;
    const Clock& m_clock;
    QString m_userKey;
    Tuning m_tuning;
};

} // namespace orvane
