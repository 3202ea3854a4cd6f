#include "support/store_test.h"

#include "store/sql.h"
#include "store/store_internals.h"

#include <QCoreApplication>

#include <ctime>

using namespace Qt::StringLiterals;

namespace orvane::test {

void StoreTest::SetUp()
{
    TempHomeTest::SetUp();
    reopen();
    m_worker->wait([](SqliteService& store) { store.open(); });
}

void StoreTest::TearDown()
{
    m_worker.reset();
    TempHomeTest::TearDown();
}

void StoreTest::reopen(StoreOptions options)
{
    m_worker.reset();
    if (options.dataFolder.isEmpty() && !options.inMemory)
        options.dataFolder = dataPath();
    if (!options.localeName)
        options.localeName = [] { return u"en_US"_s; };
    m_worker = std::make_unique<DatabaseWorker>(m_clock, m_bus, std::move(options));
    m_worker->setCurrentDeviceId(kDeviceId);
}

SqliteService& StoreTest::store()
{
    return StoreInternals::direct(*m_worker);
}

void StoreTest::waitForStoreJobs()
{
    while (m_worker->pendingJobs() > 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void StoreTest::settleStoreJobs()
{
    do {
        QCoreApplication::processEvents();
        waitForStoreJobs();
        QCoreApplication::processEvents();
    } while (m_worker->pendingJobs() > 0);
}

void StoreTest::deliverChanges()
{
    settleStoreJobs();
    m_clock.advance(ChangeBus::kBatchDelayMs);
    settleStoreJobs();
}

qint64 StoreTest::count(const QString& table, const QString& where, const QVariantList& values)
{
    QString query = u"SELECT COUNT(*) FROM "_s + table;
    if (!where.isEmpty())
        query += u" WHERE "_s + where;
    return sql::scalar(db(), query, values).toLongLong();
}

SQLite::Database& StoreTest::db()
{
    return StoreInternals::database(store());
}

StoreDaos& StoreTest::daos()
{
    return StoreInternals::daos(store());
}

void StoreTest::execute(const QString& statement, const QVariantList& values)
{
    sql::execute(db(), statement, values);
}

QVariant StoreTest::value(const QString& query, const QVariantList& values)
{
    return sql::scalar(db(), query, values);
}

ScopedTimeZone::ScopedTimeZone(const char* zone)
    : m_previous(qgetenv("TZ")), m_hadPrevious(qEnvironmentVariableIsSet("TZ"))
{
    qputenv("TZ", zone);
    tzset();
}

ScopedTimeZone::~ScopedTimeZone()
{
    if (m_hadPrevious)
        qputenv("TZ", m_previous);
    else
        qunsetenv("TZ");
    tzset();
}

UsageEvent appEvent(const QString& key, const QDateTime& start, qint64 seconds, const QString& deviceId)
{
    UsageEvent event;
    event.platform = u"linux"_s;
    event.deviceId = deviceId;
    event.deviceName = u"test-host"_s;
    event.deviceType = u"desktop"_s;
    event.category = u"app"_s;
    event.key = key;
    event.appName = key;
    event.title = key + u" window"_s;
    event.startTime = start;
    event.endTime = start.addSecs(seconds);
    event.durationSeconds = seconds;
    return event;
}

} // namespace orvane::test
