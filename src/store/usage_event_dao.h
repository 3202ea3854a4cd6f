#pragma once

#include "core/records/usage_event.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <memory>
#include <optional>
#include <utility>

namespace orvane {

class Clock;
struct UsageTypeAssignment;
class StatementCache;
class UsageEventBatch;

// Recorded usage events (table usage_events). Storing is idempotent per segment: an event whose device,
// category, key and start match a stored row is merged into it. Rows are only ever soft-deleted here.
class UsageEventDao final {
public:
    UsageEventDao(SQLite::Database& db, const Clock& clock);
    ~UsageEventDao();

    static void createTable(SQLite::Database& db);
    // The time index by start and device, carrying the columns that range totals and the per-task breakdown read,
    // so that those reads never visit the table's rows; the writes by key find their rows in it too.
    static constexpr const char* kTimeDeviceColumns =
        "(start_time, device_id, end_time, is_deleted, category, type, duration_seconds, key, app_name)";
    // The events as read through that index, under `alias` when given: a read of a range of start times names it,
    // so that its plan holds whatever the planner's statistics say (sampled ones can make the table look smaller
    // than one range of it).
    static QString eventsByTime(const QString& alias = {});
    // The type index holds only the events without a usage type, which is all the uncategorised-apps read looks
    // for; a category's retyping (rare) scans the table instead of every event paying for an index entry.
    static constexpr const char* kTypeIndex =
        "CREATE INDEX idx_usage_events_type ON usage_events(type) WHERE type = 'default'";
    // The upload selection's index leaves out the rows with nothing to send (local_updated_at 0): those the sync
    // engine wrote and those already uploaded (SyncedTableStore::markUploaded), which is nearly every event of
    // the past. The selection names the same condition so that the planner may use it.
    static constexpr const char* kLocalUpdatedIndex =
        "CREATE INDEX idx_usage_events_local_updated ON usage_events(local_updated_at) WHERE local_updated_at > 0";

    // Inserts the event, or merges it into the row(s) of the same segment; returns the id of the row holding it.
    // Inside a batch a new row waits in the batch, which writes it later with others; the waiting rows are written
    // and summarised before a merge.
    QString insertUsageEvent(const UsageEvent& event, UsageEventBatch* batch = nullptr);

    // The day's live events without system applications, newest start first.
    QList<UsageEvent> getUsageEventsForDate(const QDate& day) const;
    // The latest local change of the day's live events (local_updated_at, or created_at when that is later, as
    // for an uploaded event); 0 when there are none.
    qint64 getMaxEventTimestampForDate(const QDate& day) const;

    // Each write below also sets is_synced 0 and local_updated_at, on deleted rows too; they return the rows changed.
    int updateAppNameByKey(const QString& key, const QString& appName);
    int updateTypeByKey(const QString& category, const QString& key, const QString& typeId);
    // The events of oldTypeId with a rowid in (after, upTo], read along the table's own order, take targetTypeId
    // (is_synced is set 0 only with markUnsynced); retypeNoted does the same to those whose rowid the connection's
    // temporary table retype_noted holds (see EventRetyping).
    int retypeInRowids(const QString& targetTypeId, const QString& oldTypeId, qint64 after, qint64 upTo,
                       bool markUnsynced);
    int retypeNoted(const QString& targetTypeId, const QString& oldTypeId, bool markUnsynced);
    int updateEventCategory(const QString& eventId, const QString& typeId);
    // One transaction: for each change, every event of its category and key takes its type.
    void updateTypesByKeys(const QList<UsageTypeAssignment>& changes);
    // The smallest and the largest rowid of the events; nullopt without events.
    std::optional<std::pair<qint64, qint64>> rowidRange();

    // The condition that leaves out shell and system processes (by app_name and by key, ignoring case), and its
    // twenty values. `prefix` goes before each column, e.g. a table alias with its dot.
    static QString systemFilterClause(const QString& prefix = {});
    static QVariantList systemFilterArgs();

private:
    struct Stored;
    QVariantList newRow(const UsageEvent& event, qint64 start, qint64 end) const;
    void merge(const UsageEvent& event, qint64 end, const QList<Stored>& found);

    SQLite::Database& m_db;
    const Clock& m_clock;
    std::unique_ptr<StatementCache> m_statements; // the recording path runs its statements for every event
};

} // namespace orvane
