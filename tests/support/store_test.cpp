#include "support/store_test.h"

#include "core/app_log_service.h"
#include "store/sql.h"
#include "store/store_internals.h"

#include <QFile>

#include <ctime>

namespace orvane::test {

void StoreTest::SetUp()
{
    TempHomeTest::SetUp();
    reopen();
    m_store->open();
}

void StoreTest::TearDown()
{
    m_store.reset();
    TempHomeTest::TearDown();
}

void StoreTest::reopen(StoreOptions options)
{
    m_store.reset();
    if (options.dataFolder.isEmpty() && !options.inMemory)
        options.dataFolder = dataPath();
    if (!options.localeName)
        options.localeName = [] { return QStringLiteral("en_US"); };
    m_store = std::make_unique<SqliteService>(m_clock, std::move(options));
    m_store->setCurrentDeviceId(kDeviceId);
}

qint64 StoreTest::count(const QString& table, const QString& where, const QVariantList& values)
{
    QString query = QStringLiteral("SELECT COUNT(*) FROM ") + table;
    if (!where.isEmpty())
        query += QStringLiteral(" WHERE ") + where;
    return sql::scalar(db(), query, values).toLongLong();
}

SQLite::Database& StoreTest::db()
{
    return StoreInternals::database(*m_store);
}

StoreDaos& StoreTest::daos()
{
    return StoreInternals::daos(*m_store);
}

void StoreTest::execute(const QString& statement, const QVariantList& values)
{
    sql::execute(db(), statement, values);
}

QVariant StoreTest::value(const QString& query, const QVariantList& values)
{
    return sql::scalar(db(), query, values);
}

QStringList StoreTest::logLines(const QString& needle)
{
    AppLogService::waitForWrites();
    QFile file(AppLogService::currentLogPath());
    QStringList lines;
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line.contains(needle))
            lines.append(line);
    }
    return lines;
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
    event.platform = QStringLiteral("linux");
    event.deviceId = deviceId;
    event.deviceName = QStringLiteral("test-host");
    event.deviceType = QStringLiteral("desktop");
    event.category = QStringLiteral("app");
    event.key = key;
    event.appName = key;
    event.title = key + QStringLiteral(" window");
    event.startTime = start;
    event.endTime = start.addSecs(seconds);
    event.durationSeconds = seconds;
    return event;
}

} // namespace orvane::test
