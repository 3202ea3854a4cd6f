#pragma once

#include "core/records/sync_checkpoint.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace orvane {

class SqliteService;

// Where a walk over a table's changed rows stands: the last row handed out, by local change time and row id.
struct ChangeCursor {
    qint64 localUpdatedAt = 0;
    qint64 rowId = 0;
};

// One page of changed rows, in the order of their local change time (then row id).
struct ChangedRowsPage {
    QList<QVariantMap> rows;
    QList<qint64> rowIds; // the rows' SQLite row ids, in the same order
    ChangeCursor next;
    bool more = false; // the page was full: more rows may follow after `next`
};

// A row that failed to upload, kept so that it is retried (or, after too many failures, held back).
struct DeadLetter {
    QString recordId;
    qint64 failCount = 0;
    QString lastError;
    qint64 firstFailedAt = 0;
    qint64 lastFailedAt = 0;
};

// The version of a row that this device and the backend last both held (a server row it took in or found equal
// to its own, or a row it sent up): the base from which a later local edit of the row started.
struct AgreedVersion {
    QString recordId;
    qint64 serverUpdatedAt = 0;
    QString contentDigest;
};

// What to do with one server row, decided by the caller from the server row and the local row it matches.
// Supersede is an Update that also drops the local row's unsent change: its local_updated_at becomes 0, as
// for a row that came from the backend, so that it is not uploaded over the row that replaced it.
enum class MergeAction { Skip, Insert, Update, Supersede };

// How one batch of server rows went: rows written, and the positions (in the list given) of rows that failed.
struct MergeOutcome {
    int written = 0;
    QList<int> failedPositions;
    QStringList errors; // one per failed position
};

// The sync engine's (and export/import's) narrow access to the synced tables of the local store: table-level
// reads and writes with plain maps, identifiers taken only from the table's own columns (PRAGMA table_info,
// read once per table), every value bound, one transaction per batch. Opens the store on first use.
class SyncedTableStore final {
public:
    explicit SyncedTableStore(SqliteService& store);
    ~SyncedTableStore();
    SyncedTableStore(const SyncedTableStore&) = delete;
    SyncedTableStore& operator=(const SyncedTableStore&) = delete;

    // The local table's columns in their declared order; throws for a table that does not exist.
    QStringList columns(const QString& table);

    qint64 rowCount(const QString& table); // live rows and tombstones

    // Rows with local_updated_at above `since`, after `cursor`, at most `limit` of them.
    ChangedRowsPage changedRows(const QString& table, qint64 since, ChangeCursor cursor, int limit);
    qint64 countChangedRows(const QString& table, qint64 since); // rows with local_updated_at above `since`
    // At most one row per key: the rows whose columns equal the key's values (compared as text).
    QList<QVariantMap> rowsByKeys(const QString& table, const QStringList& keyColumns,
                                  const QList<QVariantList>& keys);

    // Merges server rows in one transaction. For each row, the local row that matches `matchColumns` (the
    // most selective first: it leads the lookup) with `matchArgs(row)` is read and `decide` chooses the action;
    // Insert writes the row (replacing a row that conflicts on a key), Update and Supersede write its columns
    // except "id" over the matching rows (a deletion arrives as is_deleted 1 and leaves a tombstone). Columns
    // the local table lacks are dropped; texts are cut to text_limits::forColumn. A row the store refuses for what it
    // holds (isRecordsOwnFault) is rolled back alone and reported; so is a row without a value for one of the match
    // columns or with a value of the wrong type for its column (fittedValue: text in a number column), refused before
    // anything is written. Any other failure (a lock, a full disk) is thrown, with nothing of the batch written.
    using MatchArgs = std::function<QVariantList(const QVariantMap& serverRow)>;
    using Decide = std::function<MergeAction(const QVariantMap& serverRow, const std::optional<QVariantMap>& local)>;
    MergeOutcome mergeRows(const QString& table, const QStringList& matchColumns, const QList<QVariantMap>& rows,
                           const MatchArgs& matchArgs, const Decide& decide);

    // Makes every live row that has no local change (rows that came from the backend) count as changed at 1 ms,
    // so that an upload from checkpoint 0 sends every live row; returns how many were marked.
    int markLiveRowsChanged(const QString& table);
    qint64 liveRowCount(const QString& table);

    // Marks local changes with their edit time and author before they go up, so that the local row stays what
    // the backend gets: updated_at (when the table has it and a value is given) and hlc_device_id; one transaction.
    struct EditStamp {
        qint64 rowId = 0;
        std::optional<qint64> updatedAt;
        QString deviceId;
    };
    void stampEdits(const QString& table, const QList<EditStamp>& stamps);

    // After the rows went up: the usage events among them that have not changed since they were read get
    // local_updated_at 0, as rows that came from the backend have, so that the upload index holds only the
    // events still to send (a later local change puts a row back). Live rows only: a tombstone keeps its time
    // until the cleanup removes it. Other tables keep their times, which pages compare. One transaction.
    void markUploaded(const QString& table, const QList<QVariantMap>& rows);

    // Sets server_updated_at of the rows whose idColumn holds the given value; one transaction.
    void setServerTimes(const QString& table, const QString& idColumn, const QList<QPair<QVariant, qint64>>& times);

    // Tombstones (is_deleted = 1) last changed, here or on the backend, before `before`, whose server time is set
    // and whose local change is at or below `uploadedUpTo`, with their row id under "rowid".
    QList<QVariantMap> uploadedTombstones(const QString& table, qint64 before, qint64 uploadedUpTo);
    int deleteRowsById(const QString& table, const QList<qint64>& rowIds); // one transaction
    // Removes every tombstone changed before `before`, uploaded or not; gives the number removed.
    int deleteTombstonesBefore(const QString& table, qint64 before);

    // Agreed versions (sync_agreed_versions), keyed by table and record id. A version is kept unless a later one
    // of the row is kept already; one transaction.
    std::optional<AgreedVersion> agreedVersion(const QString& table, const QString& recordId);
    void saveAgreedVersions(const QString& table, const QList<AgreedVersion>& versions);

    // Checkpoints (sync_checkpoints), keyed by table and the engine's user key.
    std::optional<SyncCheckpoint> checkpoint(const QString& table, const QString& key);
    void saveCheckpoint(const SyncCheckpoint& checkpoint);
    // The table synced before under any user key (checkpoints go only when the local data is cleared).
    bool syncedBefore(const QString& table);

    // Dead letters (sync_dead_letters), keyed by table and record id.
    QList<DeadLetter> deadLetters(const QString& table);
    void recordDeadLetter(const QString& table, const QString& recordId, const QString& error, qint64 nowMs);
    void removeDeadLetters(const QString& table, const QStringList& recordIds); // one transaction
    qint64 countDeadLetters(qint64 minFailCount);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace orvane
