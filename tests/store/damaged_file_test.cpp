#include "cloud/backend_task_runner.h"
#include "store/database_worker.h"
#include "store/store_internals.h"
#include "support/damaged_database.h"
#include "support/store_synthetic_year.h"
#include "support/store_test.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace orvane::test {
namespace {

class DamagedFileTest : public TempHomeTest {
protected:
    FakeClock m_clock{localTime(2026, 3, 10, 9, 0, 0)};
    ChangeBus m_bus{m_clock};
};

TEST_F(DamagedFileTest, CheckFindsDamageAndNothingMoreIsWrittenIntoTheFile)
{
    const QString path = makeDamagedDatabase(dataPath(), m_clock, 6000);
    const QByteArray damaged = fileBytes(path);
    {
        DatabaseWorker store(m_clock, m_bus, StoreOptions{dataPath()});
        QSignalSpy changed(&store, &DatabaseWorker::damagedChanged);
        runTask(store.checkFile());
        QCoreApplication::processEvents();
        EXPECT_TRUE(store.isDamaged());
        ASSERT_EQ(changed.size(), 1);
        EXPECT_TRUE(changed.at(0).at(0).toBool());

        const QList<UsageEvent> event{appEvent(u"late"_s, localTime(2026, 3, 10, 8, 0, 0), 60)};
        EXPECT_ANY_THROW(store.wait([&event](SqliteService& s) { s.usageEvents().insertEvents(event); }));
        EXPECT_ANY_THROW(store.wait([](SqliteService& s) { s.settings().setString(u"theme_mode"_s, u"dark"_s); }));
        EXPECT_EQ(logLines(u"SQLite database check failed"_s).size(), 1);
    }
    EXPECT_TRUE(fileBytes(path) == damaged) << "the damaged file was written to";
}

TEST_F(DamagedFileTest, SoundFileChecksClean)
{
    DatabaseWorker store(m_clock, m_bus, StoreOptions{dataPath()});
    runTask(store.checkFile());
    QCoreApplication::processEvents();
    EXPECT_FALSE(store.isDamaged());
    EXPECT_EQ(logLines(u"SQLite database checked"_s).size(), 1);
    EXPECT_NO_THROW(store.wait([](SqliteService& s) { s.settings().setString(u"theme_mode"_s, u"dark"_s); }));
}

// The check reads every page of the file once; the store's cache, which lives as long as the process, keeps only
// what the store itself read.
TEST_F(DamagedFileTest, CheckLeavesTheStoresCacheAsItWas)
{
    {
        SqliteService filler(m_clock, StoreOptions{dataPath()});
        SyntheticYear::Options options;
        options.days = 8;
        SyntheticYear(options).fill(filler);
    }
    SqliteService store(m_clock, StoreOptions{dataPath()});
    store.open();
    const qint64 fileBytes = QFileInfo(store.databasePath()).size();
    ASSERT_GT(fileBytes, 2 << 20);
    const auto cacheBytes = [&store] {
        int used = 0;
        int highest = 0;
        sqlite3_db_status(StoreInternals::database(store).getHandle(), SQLITE_DBSTATUS_CACHE_USED, &used, &highest, 0);
        return used;
    };
    const int before = cacheBytes();
    EXPECT_TRUE(store.quickCheck().isEmpty());
    EXPECT_LT(cacheBytes() - before, 256 << 10) << "the check of a file of " << fileBytes << " bytes";
}

} // namespace
} // namespace orvane::test
