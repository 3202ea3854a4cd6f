#include "store/sqlite_service.h"

#include "store/sql.h"
#include "store/sqlite_service_impl.h"
#include "store/store_daos.h"
#include "store/store_fault.h"

#include <chrono>
#include <thread>

using namespace Qt::StringLiterals;

namespace orvane {

void SqliteService::checkpointIdle()
{
    m_impl->checkpointIdle();
}

void SqliteService::checkpointGrownLog()
{
    m_impl->checkpointGrownLog();
}

bool SqliteService::isDamaged() const
{
    return m_impl->isDamaged();
}

void SqliteService::noteFailure(const std::exception& error)
{
    if (storeFaultOf(error) == StoreFault::Damaged)
        m_impl->markDamaged(QString::fromUtf8(error.what()));
}

QStringList SqliteService::quickCheck()
{
    QStringList problems;
    try {
        for (const QVariantMap& row : sql::rows(daos().database, u"PRAGMA quick_check"_s))
            problems.append(row.value(row.firstKey()).toString());
    } catch (const std::exception& e) {
        noteFailure(e);
        throw;
    }
    if (problems == QStringList{u"ok"_s})
        return {};
    m_impl->markDamaged(problems.mid(0, 3).join(u"; "_s));
    return problems;
}

QString SqliteService::setFileAside(const QString& asidePath)
{
    const QString aside = m_impl->setFileAside(asidePath);
    m_cache.clear();
    return aside;
}

QString SqliteService::freeAsidePath() const
{
    return m_impl->freeAsidePath();
}

void SqliteService::putFileBack(const QString& aside, const QString& why)
{
    m_impl->putFileBack(aside);
    try {
        daos();
    } catch (const std::exception& e) {
        m_impl->markDamaged(QString::fromUtf8(e.what()));
        throw;
    }
    m_impl->markDamaged(why);
}

const StoreOptions& SqliteService::options() const
{
    return m_impl->options();
}

void SqliteService::replaceFileWith(const QString& replacement, const QStringList& changedTables)
{
    m_cache.clear();
    m_impl->replaceFile(replacement);
    daos(); // opens the new file and fills the caches from it
    for (const QString& table : changedTables)
        m_impl->changes().noteCommitted(table);
}

std::unique_lock<std::shared_mutex> SqliteService::holdOffFileReaders(const std::function<void()>& pause)
{
    std::unique_lock held(m_fileReaders, std::defer_lock);
    if (!pause) {
        held.lock();
        return held;
    }
    while (!held.try_lock()) {
        pause();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return held;
}

} // namespace orvane
