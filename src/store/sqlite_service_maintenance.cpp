#include "store/sqlite_service.h"

#include "core/app_log_service.h"
#include "store/sql.h"
#include "store/sqlite_service_impl.h"
#include "store/store_daos.h"
#include "store/store_fault.h"

#include <SQLiteCpp/Database.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

constexpr int kFileCheckCacheKib = 1024;

} // namespace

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
        SQLite::Database& store = daos().database; // the file is opened first, as for every job
        // The check reads every page of the file once: through a read connection of its own with a small cache,
        // so that those pages neither stay in memory after it nor push the store's pages out of its cache.
        std::optional<SQLite::Database> own;
        if (const QString path = databasePath(); path != u":memory:"_s) {
            own.emplace(path.toStdString(), SQLite::OPEN_READONLY);
            own->setBusyTimeout(5000); // waits only while another connection recovers the log
            own->exec("PRAGMA mmap_size = 0");
            own->exec("PRAGMA cache_size = -" + std::to_string(kFileCheckCacheKib));
        }
        for (const QVariantMap& row : sql::rows(own ? *own : store, u"PRAGMA quick_check"_s))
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

QString SqliteService::setFileAside(const QString& asidePath, const std::function<void()>& eachMoved)
{
    const QString aside = m_impl->setFileAside(asidePath, eachMoved);
    m_cache.clear();
    return aside;
}

QString SqliteService::freeAsidePath() const
{
    return m_impl->freeAsidePath();
}

void SqliteService::putFileBack(const QString& aside, const QString& why, const std::function<void()>& eachMoved)
{
    try {
        m_impl->putFileBack(aside, eachMoved);
    } catch (const std::exception& e) {
        // Still aside: nothing may open at the store's path meanwhile, which would start an empty file in its place.
        m_impl->markDamaged(QString::fromUtf8(e.what()));
        throw;
    }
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
    // From here on the new file is the store's, whatever comes next.
    for (const QString& table : changedTables)
        m_impl->changes().noteCommitted(table);
    try {
        daos(); // opens the new file and fills the caches from it
    } catch (const std::exception& e) {
        // Another program holding the file longer than the open waits, say: the next operation opens it.
        AppLogService::logSystem(u"New database file in place, its open is left to the next operation"_s,
                                 {{u"error"_s, QString::fromUtf8(e.what())}});
    }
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
