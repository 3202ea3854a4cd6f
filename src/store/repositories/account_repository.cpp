#include "store/repositories/account_repository.h"

#include "core/clock.h"
#include "core/data_generation.h"
#include "store/database_schema.h"
#include "store/local_data_id.h"
#include "store/savepoint.h"
#include "store/sql.h"
#include "store/store_daos.h"
#include "store/usage_day_totals.h"
#include "store/usage_type_cache.h"

#include <stdexcept>
#include <string_view>

using namespace Qt::StringLiterals;

namespace orvane {

std::optional<LocalAccount> AccountRepository::getLocalAccount()
{
    return daos().localAccount.get();
}

void AccountRepository::setLocalAccount(const LocalAccount& account)
{
    daos().localAccount.set(account);
}

void AccountRepository::clearAllData()
{
    SQLite::Database& db = daos().database;
    const qint64 now = clock().nowMs();
    {
        Savepoint clearing(db, "clear_all_data");
        for (const char* table : {"tasks", "task_sessions", "usage_events", "app_limits", "slug_aliases",
                                  "app_settings", "usage_types", "app_usage_types", "ai_summaries", "activity_blocks",
                                  "ai_reports", "goals", "goal_records", "sync_deletions", "sync_state",
                                  "sync_checkpoints", "sync_dead_letters", "sync_agreed_versions", "notifications",
                                  "local_account"}) {
            if (std::string_view(table) == "usage_events")
                UsageDayTotals::deleteAllEvents(db);
            else
                db.exec(std::string("DELETE FROM ") + table + " WHERE true"); // a WHERE keeps the change hooks informed
        }
        // The defaults go in with the clearing, so that a failure leaves the old data and caches in place.
        DatabaseSchema::insertDefaultCategories(db, now, isChineseLocale());
        LocalDataId::renew(db, now);
        clearing.release();
    }
    cache().clear();
    for (const QString& id : DatabaseSchema::defaultCategoryIds())
        cache().addType(id);
    // Done in the clearing job itself: work of the former data asked before it and run after it is refused.
    dataGeneration().advance(now);
}

LocalDataId AccountRepository::localDataId()
{
    return LocalDataId::read(daos().database);
}

void AccountRepository::adoptLocalDataId(const LocalDataId& data)
{
    Savepoint adopting(daos().database, "adopt_local_data_id");
    LocalDataId::adopt(daos().database, data);
    adopting.release();
}

void AccountRepository::deleteAllSyncCheckpoints()
{
    daos().syncCheckpoints.deleteAllCheckpoints();
}

void AccountRepository::mergeLocalDeviceData(const QString& oldDeviceId, const QString& newDeviceId)
{
    if (oldDeviceId == newDeviceId)
        throw std::invalid_argument("Cannot merge a device's data into itself");
    SQLite::Database& db = daos().database;
    const qint64 now = clock().nowMs();
    Savepoint merge(db, "merge_device_data");
    sql::execute(db,
                 u"DELETE FROM usage_events WHERE device_id = ? AND EXISTS (SELECT 1 FROM usage_events AS n "
                  "WHERE n.device_id = ? AND n.category IS usage_events.category "
                  "AND n.key IS usage_events.key AND n.start_time IS usage_events.start_time)"_s,
                 {oldDeviceId, newDeviceId});
    for (const char* table : {"usage_events", "activity_blocks", "ai_reports"}) {
        sql::execute(db,
                     u"UPDATE %1 SET device_id = ?, local_updated_at = ? WHERE device_id = ?"_s
                         .arg(QLatin1String(table)),
                     {newDeviceId, now, oldDeviceId});
    }
    merge.release();
}

} // namespace orvane
