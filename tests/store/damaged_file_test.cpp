#include "cloud/backend_task_runner.h"
#include "store/database_worker.h"
#include "support/damaged_database.h"
#include "support/store_test.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

QStringList logLines(const QString& needle)
{
    struct Reader : StoreTest {
        using StoreTest::logLines;
    };
    return Reader::logLines(needle);
}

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

} // namespace
} // namespace orvane::test
