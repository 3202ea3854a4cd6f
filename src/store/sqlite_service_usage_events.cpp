#include "store/sqlite_service.h"

#include "core/app_log_service.h"
#include "store/store_daos.h"

#include "store/savepoint.h"
#include "store/usage_summary_batch.h"

#include <QElapsedTimer>

#include <SQLiteCpp/Exception.h>
#include <sqlite3.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// A constraint the event breaks or a value its column cannot hold is the event's own fault and costs only that
// event. Any other failure (a full disk, an I/O error, a column this build does not know) would refuse every
// event after it too: the batch is then not written at all, and the caller keeps it.
bool isEventsOwnFault(const std::exception& e)
{
    const auto* sqlite = dynamic_cast<const SQLite::Exception*>(&e);
    if (!sqlite)
        return false;
    switch (sqlite->getErrorCode() & 0xff) {
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
    case SQLITE_TOOBIG:
        return true;
    default:
        return false;
    }
}

} // namespace

QString SqliteService::insertUsageEvent(const UsageEvent& event, UsageSummaryBatch* summaries)
{
    StoreDaos& d = daos();
    const QString type = m_cache.resolve(event.category, event.key, event.type);
    if (type == event.type)
        return d.usageEvents.insertUsageEvent(event, summaries);
    UsageEvent typed = event;
    typed.type = type;
    return d.usageEvents.insertUsageEvent(typed, summaries);
}

void SqliteService::insertUsageEvents(const QList<UsageEvent>& events)
{
    StoreDaos& d = daos();
    SQLite::Database& db = d.database;
    QList<UsageEvent> stored;
    stored.reserve(events.size());
    {
        // One transaction for the batch (one commit instead of one per event). Storing an event is one statement,
        // or a savepoint of its own when it merges several rows, so a failing event leaves nothing half-written
        // and the rest of the batch goes on; a failure of the database itself rolls the whole batch back.
        Savepoint batch(db, "usage_batch");
        // Several events update their summaries once per day and group instead of once per event; a single
        // event leaves them to the triggers, which is cheaper for one row.
        std::optional<UsageSummaryBatch> summaries;
        if (events.size() > 1)
            summaries.emplace(d.statements);
        for (const UsageEvent& event : events) {
            try {
                insertUsageEvent(event, summaries ? &*summaries : nullptr);
                stored.append(event);
            } catch (const std::exception& e) {
                if (!isEventsOwnFault(e))
                    throw;
                AppLogService::add(u"写入失败"_s, u"sqlite"_s,
                                   {{u"error"_s, QString::fromUtf8(e.what())},
                                    {u"key"_s, event.key}});
            }
        }
        if (summaries)
            summaries->finish();
        batch.release();
    }
    AppLogService::logEvents(stored);
}

QList<UsageEvent> SqliteService::getUsageEventsForDate(const QDate& day)
{
    return daos().usageEvents.getUsageEventsForDate(day);
}

qint64 SqliteService::getMaxEventTimestampForDate(const QDate& day)
{
    return daos().usageEvents.getMaxEventTimestampForDate(day);
}

void SqliteService::updateTypeByKey(const QString& category, const QString& key, const QString& typeId)
{
    openDaos().usageEvents.updateTypeByKey(category, key, typeId);
}

int SqliteService::migrateType(const QString& targetTypeId, const QString& oldTypeId,
                               const std::function<void()>& pause)
{
    UsageEventDao& events = openDaos().usageEvents;
    std::optional<std::pair<qint64, qint64>> range = events.rowidRange();
    if (!range || targetTypeId == oldTypeId)
        return 0;
    // The window of rowids a transaction takes grows or shrinks so that each lasts about kSliceMs: the events of
    // the type may be few or most of a stretch, and every one moved updates its summaries.
    constexpr qint64 kSliceMs = 25;
    qint64 window = 1000;
    qint64 after = range->first - 1;
    int moved = 0;
    for (;;) {
        QElapsedTimer took;
        took.start();
        const qint64 upTo = std::min(range->second, after + window);
        moved += events.migrateTypeInRowids(targetTypeId, oldTypeId, after, upTo);
        after = upTo;
        window = std::clamp<qint64>(window * kSliceMs / std::max<qint64>(took.elapsed(), 1), 200, 200'000);
        if (after >= range->second) {
            // The events recorded meanwhile lie above, few: they move with no job in between.
            range = events.rowidRange();
            if (range && after < range->second)
                moved += events.migrateTypeInRowids(targetTypeId, oldTypeId, after, range->second);
            return moved;
        }
        if (pause)
            pause();
    }
}

void SqliteService::updateEventCategory(const QString& eventId, const QString& typeId)
{
    openDaos().usageEvents.updateEventCategory(eventId, typeId);
}

} // namespace orvane
