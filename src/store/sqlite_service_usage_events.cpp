#include "store/sqlite_service.h"

#include "core/app_log_service.h"
#include "store/store_daos.h"

#include "store/savepoint.h"

using namespace Qt::StringLiterals;

namespace orvane {

QString SqliteService::insertUsageEvent(const UsageEvent& event)
{
    StoreDaos& d = daos();
    const QString type = m_cache.resolve(event.category, event.key, event.type);
    if (type == event.type)
        return d.usageEvents.insertUsageEvent(event);
    UsageEvent typed = event;
    typed.type = type;
    return d.usageEvents.insertUsageEvent(typed);
}

void SqliteService::insertUsageEvents(const QList<UsageEvent>& events)
{
    SQLite::Database& db = daos().database;
    QList<const UsageEvent*> stored;
    {
        // One transaction for the batch (one commit instead of one per event). Storing an event is one statement,
        // or a savepoint of its own when it merges several rows, so a failing event leaves nothing half-written
        // and the rest of the batch goes on.
        Savepoint batch(db, "usage_batch");
        for (const UsageEvent& event : events) {
            try {
                insertUsageEvent(event);
                stored.append(&event);
            } catch (const std::exception& e) {
                AppLogService::add(u"写入失败"_s, u"sqlite"_s,
                                   {{u"error"_s, QString::fromUtf8(e.what())},
                                    {u"key"_s, event.key}});
            }
        }
        batch.release();
    }
    for (const UsageEvent* event : stored)
        AppLogService::logEvent(*event);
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

int SqliteService::migrateType(const QString& targetTypeId, const QString& oldTypeId)
{
    return openDaos().usageEvents.migrateType(targetTypeId, oldTypeId);
}

void SqliteService::updateEventCategory(const QString& eventId, const QString& typeId)
{
    openDaos().usageEvents.updateEventCategory(eventId, typeId);
}

} // namespace orvane
