#include "store/sqlite_service.h"

#include "core/app_log_service.h"
#include "store/sqlite_service_impl.h"
#include "store/store_daos.h"

#include <stdexcept>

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

void SqliteService::renewLockPatience()
{
    m_impl->renewLockPatience();
}

QSet<QString> SqliteService::takeChangedTables()
{
    return m_impl->changes().takeCommitted();
}

void SqliteService::reloadAssignmentCache()
{
    m_cache.replaceAssignments(openDaos().usageTypeAssignments.getAllAssignments());
}

} // namespace orvane
