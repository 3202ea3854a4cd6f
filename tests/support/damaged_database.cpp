#include "support/damaged_database.h"

#include "store/sqlite_service.h"
#include "store/store_internals.h"
#include "support/store_test.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <SQLiteCpp/Database.h>

#include <sqlite3.h>

#include <random>

namespace orvane::test {

namespace {

void insertNumberedEvents(SqliteService& store, int first, int count)
{
    QList<UsageEvent> batch;
    for (int i = first; i < first + count; ++i) {
        batch.append(appEvent(u"app%1"_s.arg(i % 97), localTime(2026, 1, 1, 8, 0, 0).addSecs(i * 60L), 50));
        if (batch.size() == 500 || i == first + count - 1) {
            store.usageEvents().insertEvents(batch);
            batch.clear();
        }
    }
}

} // namespace

QString makeDamagedDatabase(const QString& folder, const Clock& clock, int events, int eventsInLog)
{
    const StoreOptions options{folder, {}, false, [] { return u"en_US"_s; }};
    QString path;
    {
        SqliteService store(clock, options);
        store.open();
        insertNumberedEvents(store, 0, events);
        StoreInternals::database(store).exec("ANALYZE"); // as a file in use has: opening it reads no events
        path = store.databasePath();
    } // closing moves the log into the file
    if (eventsInLog > 0) {
        SqliteService store(clock, options);
        store.open();
        insertNumberedEvents(store, events, eventsInLog);
        sqlite3_db_config(StoreInternals::database(store).getHandle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }

    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return path;
    std::mt19937 random(40);
    QByteArray noise(64 * 1024, Qt::Uninitialized);
    for (char& byte : noise)
        byte = static_cast<char>(random() & 0xff);
    file.seek(file.size() / 2);
    file.write(noise);
    return path;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString copyOfFolder(const QString& folder, const QString& copy)
{
    const QDir source(folder);
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = copy + u'/' + source.relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(file, target);
    }
    QDir().mkpath(copy);
    return copy;
}

} // namespace orvane::test
