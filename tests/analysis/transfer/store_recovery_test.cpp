#include "analysis/transfer/store_recovery.h"
#include "cloud/backend_task_runner.h"
#include "store/database_worker.h"
#include "store/table_transfer_store.h"
#include "support/damaged_database.h"
#include "support/store_test.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

class StoreRecoveryTest : public TempHomeTest {
protected:
    FakeClock m_clock{localTime(2026, 3, 10, 9, 0, 0)};
    ChangeBus m_bus{m_clock};

    QString exportsPath() const { return homePath() + u"/exports"_s; }

    // Opens the damaged file and starts a new one from what can be read of it.
    StoreRecovery recover(DatabaseWorker& store)
    {
        runTask(store.checkFile());
        QCoreApplication::processEvents();
        EXPECT_TRUE(store.isDamaged());
        const QString exports = exportsPath();
        StoreRecovery done = store.wait(
            [this, exports](SqliteService& s) { return startNewFileFromReadable(s, m_clock, exports); });
        QCoreApplication::processEvents();
        return done;
    }

    static qint64 eventCount(DatabaseWorker& store)
    {
        return store.wait([](SqliteService& s) { return TableTransferStore(s).countRows(u"usage_events"_s, {}); });
    }
};

TEST_F(StoreRecoveryTest, NewFileGetsWhatCouldBeReadAndTheDamagedOneIsKept)
{
    constexpr int kEvents = 6000;
    const QString path = makeDamagedDatabase(dataPath(), m_clock, kEvents);
    const QByteArray damaged = fileBytes(path);
    DatabaseWorker store(m_clock, m_bus, StoreOptions{dataPath()});
    const StoreRecovery done = recover(store);

    EXPECT_FALSE(store.isDamaged());
    EXPECT_EQ(fileBytes(done.damagedPath), damaged) << "the damaged file is kept as it was";
    EXPECT_TRUE(done.readable.path.startsWith(exportsPath())) << done.readable.path.toStdString();
    EXPECT_TRUE(QFile::exists(done.readable.path));
    EXPECT_TRUE(done.imported.success) << done.imported.messages.join(u"; "_s).toStdString();
    const qint64 events = eventCount(store);
    EXPECT_GT(events, 0);
    EXPECT_LE(events, kEvents);
    EXPECT_EQ(done.imported.counts.value(u"usage_events"_s), events);
    EXPECT_TRUE(store.wait([](SqliteService& s) { return s.quickCheck(); }).isEmpty()) << "the new file is sound";
    EXPECT_NO_THROW(store.wait([](SqliteService& s) { s.settings().setString(u"theme_mode"_s, u"dark"_s); }));
}

TEST_F(StoreRecoveryTest, RowsAfterBrokenPagesOfATableAreRecovered)
{
    // The broken stretch lies in the middle of the events' pages: the rows on later pages are still readable.
    constexpr int kEvents = 20000;
    makeDamagedDatabase(dataPath(), m_clock, kEvents);
    DatabaseWorker store(m_clock, m_bus, StoreOptions{dataPath()});
    const StoreRecovery done = recover(store);

    const qint64 events = eventCount(store);
    EXPECT_GT(events, kEvents * 9 / 10);
    EXPECT_LT(events, kEvents) << "some rows were on the broken pages";
    EXPECT_TRUE(done.readable.unreadableTables.contains(u"usage_events"_s)) << "the table is listed as read in part";
}

TEST_F(StoreRecoveryTest, NothingChangesWhenTheExportCannotBeWritten)
{
    const QString path = makeDamagedDatabase(dataPath(), m_clock, 6000);
    const QByteArray damaged = fileBytes(path);
    DatabaseWorker store(m_clock, m_bus, StoreOptions{dataPath()});
    runTask(store.checkFile());
    QFile blocker(homePath() + u"/blocker"_s); // a file where the exports folder's parent should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    const QString exports = blocker.fileName() + u"/exports"_s;
    EXPECT_ANY_THROW(store.wait([this, exports](SqliteService& s) { startNewFileFromReadable(s, m_clock, exports); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(store.isDamaged());
    EXPECT_EQ(fileBytes(path), damaged);
}

} // namespace
} // namespace orvane::test
