#include "store/repositories/usage_event_repository.h"

#include "core/app_log_service.h"
#include "store/event_retyping.h"
#include "store/savepoint.h"
#include "store/store_daos.h"
#include "store/store_fault.h"
#include "store/usage_event_batch.h"
#include "store/usage_summary_batch.h"
#include "store/usage_type_cache.h"

#include <SQLiteCpp/Exception.h>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace orvane {

QString UsageEventRepository::insertEvent(const UsageEvent& event, UsageEventBatch* batch)
{
    StoreDaos& d = daos();
    const QString type = cache().resolve(event.category, event.key, event.type);
    if (type == event.type)
        return d.usageEvents.insertUsageEvent(event, batch);
    UsageEvent typed = event;
    typed.type = type;
    return d.usageEvents.insertUsageEvent(typed, batch);
}

void UsageEventRepository::insertEvents(const QList<UsageEvent>& events)
{
    StoreDaos& d = daos();
    SQLite::Database& db = d.database;
    const auto refuse = [](const UsageEvent& event, const QString& error) {
        AppLogService::add(u"写入失败"_s, u"sqlite"_s, {{u"error"_s, error}, {u"key"_s, event.key}});
    };
    QList<UsageEvent> stored;
    stored.reserve(events.size());
    {
        // One transaction for the batch (one commit instead of one per event). A failing event leaves nothing
        // half-written and the rest of the batch goes on; a failure of the database itself rolls the whole batch
        // back.
        Savepoint transaction(db, "usage_batch");
        // Several events have their new rows written many to a statement and their summaries updated once per day
        // and group; a single event goes straight in, with its summaries kept by the triggers.
        std::optional<UsageEventBatch> batch;
        if (events.size() > 1)
            batch.emplace(d.statements);
        QStringList ids;
        ids.reserve(events.size());
        for (const UsageEvent& event : events) {
            try {
                ids.append(insertEvent(event, batch ? &*batch : nullptr));
            } catch (const std::exception& e) {
                if (!isRecordsOwnFault(e))
                    throw;
                ids.append(QString());
                refuse(event, QString::fromUtf8(e.what()));
            }
        }
        if (batch)
            batch->finish();
        for (qsizetype i = 0; i < events.size(); ++i) {
            if (ids[i].isNull())
                continue; // refused above
            if (batch && batch->refused().contains(ids[i]))
                refuse(events[i], batch->refused().value(ids[i]));
            else
                stored.append(events[i]);
        }
        transaction.release();
    }
    AppLogService::logEvents(stored);
}

QList<UsageEvent> UsageEventRepository::getEventsForDate(const QDate& day)
{
    return daos().usageEvents.getUsageEventsForDate(day);
}

qint64 UsageEventRepository::getMaxTimestampForDate(const QDate& day)
{
    return daos().usageEvents.getMaxEventTimestampForDate(day);
}

void UsageEventRepository::updateTypesByKeys(const QList<UsageTypeAssignment>& changes)
{
    daos().usageEvents.updateTypesByKeys(changes);
}

void UsageEventRepository::updateTypeByKey(const QString& category, const QString& key, const QString& typeId)
{
    openDaos().usageEvents.updateTypeByKey(category, key, typeId);
}

int UsageEventRepository::migrateType(const QString& targetTypeId, const QString& oldTypeId,
                                      const std::function<void()>& pause)
{
    StoreDaos& d = openDaos();
    return EventRetyping(d.database, d.usageEvents, targetTypeId, oldTypeId, true).run(pause);
}

void UsageEventRepository::updateEventCategory(const QString& eventId, const QString& typeId)
{
    openDaos().usageEvents.updateEventCategory(eventId, typeId);
}

int UsageEventRepository::updateAppNameByKey(const QString& key, const QString& appName)
{
    return daos().usageEvents.updateAppNameByKey(key, appName);
}

} // namespace orvane
