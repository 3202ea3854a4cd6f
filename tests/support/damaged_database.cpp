#include "support/damaged_database.h"

#include "store/sqlite_service.h"
#include "store/store_internals.h"
#include "support/store_test.h"

#include <QFile>

#include <SQLiteCpp/Database.h>

#include <random>

namespace orvane::test {

QString makeDamagedDatabase(const QString& folder, const Clock& clock, int events)
{
    QString path;
    {
        SqliteService store(clock, StoreOptions{folder, {}, false, [] { return u"en_US"_s; }});
        store.open();
        QList<UsageEvent> batch;
        for (int i = 0; i < events; ++i) {
            batch.append(appEvent(u"app%1"_s.arg(i % 97), localTime(2026, 1, 1, 8, 0, 0).addSecs(i * 60L), 50));
            if (batch.size() == 500 || i == events - 1) {
                store.usageEvents().insertEvents(batch);
                batch.clear();
            }
        }
        StoreInternals::database(store).exec("ANALYZE"); // as a file in use has: opening it reads no events
        path = store.databasePath();
    } // closing moves the log into the file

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

} // namespace orvane::test
