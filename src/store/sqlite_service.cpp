#include "store/sqlite_service.h"

#include "core/app_log_service.h"
#include "core/clock.h"
#include "store/database_schema.h"
#include "store/savepoint.h"
#include "store/sql.h"
#include "store/sqlite_service_impl.h"
#include "store/store_daos.h"
#include "store/usage_day_totals.h"

#include <stdexcept>
#include <string_view>

using namespace Qt::StringLiterals;

namespace orvane {

SqliteService::SqliteService(const Clock& clock, StoreOptions options)
    : m_clock(clock), m_impl(std::make_unique<SqliteServiceImpl>(clock, std::move(options)))
{
}

SqliteService::~SqliteService() = default;

void SqliteService::open()
{
    daos();
}

bool SqliteService::isOpen() const
{
    return m_impl->isOpen();
}

QString SqliteService::databasePath() const
{
    return m_impl->databasePath();
}

StoreDaos& SqliteService::daos()
{
    if (!m_impl->isOpen()) {
        m_impl->database();
        initDaos();
    }
    return *m_impl->daos();
}

StoreDaos& SqliteService::openDaos() const
{
    if (!m_impl->daos())
        throw std::logic_error("The local store is not open");
    return *m_impl->daos();
}

void SqliteService::initDaos()
{
    loadCaches();
}

void SqliteService::loadCaches()
{
    StoreDaos& daos = *m_impl->daos();
    try {
        m_cache.addTypes(daos.usageTypes.getAllTypeIds());
    } catch (const std::exception& e) {
        AppLogService::logSystem(u"Error loading usage types cache"_s,
                                 {{u"error"_s, QString::fromUtf8(e.what())}});
    }
    try {
        m_cache.addAssignments(daos.usageTypeAssignments.getAllAssignments());
    } catch (const std::exception& e) {
        AppLogService::logSystem(u"Error loading assignment cache"_s,
                                 {{u"error"_s, QString::fromUtf8(e.what())}});
    }
}

QSet<QString> SqliteService::takeChangedTables()
{
    return m_impl->changes().takeCommitted();
}

void SqliteService::reloadAssignmentCache()
{
    m_cache.replaceAssignments(openDaos().usageTypeAssignments.getAllAssignments());
}

void SqliteService::clearAllData()
{
    SQLite::Database& db = daos().database;
    {
        Savepoint clearing(db, "clear_all_data");
        for (const char* table : {"tasks", "task_sessions", "usage_events", "app_limits", "slug_aliases",
                                  "app_settings", "usage_types", "app_usage_types", "ai_summaries", "activity_blocks",
                                  "ai_reports", "goals", "goal_records", "sync_deletions", "sync_state",
                                  "sync_checkpoints", "sync_dead_letters", "notifications", "local_account"}) {
            if (std::string_view(table) == "usage_events")
                UsageDayTotals::deleteAllEvents(db);
            else
                db.exec(std::string("DELETE FROM ") + table + " WHERE true"); // a WHERE keeps the change hooks informed
        }
        // The defaults go in with the clearing, so that a failure leaves the old data and caches in place.
        DatabaseSchema::insertDefaultCategories(db, m_clock.nowMs(), m_impl->isChineseLocale());
        clearing.release();
    }
    m_cache.clear();
    for (const QString& id : DatabaseSchema::defaultCategoryIds())
        m_cache.addType(id);
}

void SqliteService::deleteAllSyncCheckpoints()
{
    daos().syncCheckpoints.deleteAllCheckpoints();
}

void SqliteService::mergeLocalDeviceData(const QString& oldDeviceId, const QString& newDeviceId)
{
    if (oldDeviceId == newDeviceId)
        throw std::invalid_argument("Cannot merge a device's data into itself");
    SQLite::Database& db = daos().database;
    const qint64 now = m_clock.nowMs();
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
