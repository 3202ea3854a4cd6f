#include "store/snapshot_connection.h"
#include "store/sql.h"
#include "store/sqlite_service.h"
#include "store/store_internals.h"
#include "support/fake_clock.h"
#include "support/full_disk.h"
#include "support/store_test.h"
#include "support/test_environment.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace orvane::test {
namespace {

// The store's file with its write-ahead log, on the test's thread, over a disk that counts SQLite's syncs and
// truncations; a scratch table takes the bulk of a long write.
class WriteAheadLogTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        m_store = std::make_unique<SqliteService>(m_clock, StoreOptions{.dataFolder = dataPath(),
                                                                        .localeName = [] { return u"en_US"_s; }});
        m_store->setCurrentDeviceId(u"linux-test"_s);
        db().exec("CREATE TABLE bulk (data BLOB)");
    }
    void TearDown() override
    {
        m_store.reset();
        TempHomeTest::TearDown();
    }

    SqliteService& store() { return *m_store; }
    SQLite::Database& db() { return StoreInternals::database(*m_store); }
    qint64 logSize() const { return QFileInfo(m_store->databasePath() + u"-wal"_s).size(); }
    // A long write's pages, about 2,500: past the idle checkpoint's threshold and past the log's size limit.
    void writeTenMegabytes() { db().exec("INSERT INTO bulk VALUES (zeroblob(10000000))"); }
    // A recorded batch of ten events, returning what it asked of the disk.
    FullDisk::Calls recordBatch(int minute)
    {
        QList<UsageEvent> batch;
        for (int i = 0; i < 10; ++i)
            batch.append(appEvent(u"editor"_s, localTime(2026, 3, 10, 8, minute, i * 5), 5));
        m_disk.takeCalls();
        m_store->usageEvents().insertEvents(batch);
        return m_disk.takeCalls();
    }

    FullDisk m_disk; // in place before the store opens

private:
    FakeClock m_clock{localTime(2026, 3, 10, 9, 0, 0)};
    std::unique_ptr<SqliteService> m_store;
};

// The idle checkpoint starts the log over itself: the commit that starts it syncs its header and cuts a log grown
// past its limit back, and a recorded batch after the checkpoint would otherwise pay both.
TEST_F(WriteAheadLogTest, TheIdleCheckpointStartsTheLogOverSoThatTheNextBatchNeitherSyncsNorCutsIt)
{
    writeTenMegabytes();
    ASSERT_GT(logSize(), 10'000'000);
    store().checkpointIdle();
    EXPECT_LE(logSize(), 8 * 1024 * 1024) << "the log keeps a long write's size";

    const FullDisk::Calls calls = recordBatch(0);
    EXPECT_EQ(calls.syncs, 0);
    EXPECT_EQ(calls.truncations, 0);
    EXPECT_EQ(sql::scalar(db(), u"SELECT COUNT(*) FROM usage_events"_s).toLongLong(), 10);
}

// A long read holding the old log keeps it: the idle checkpoint neither waits for the read nor disturbs what it
// sees, and the log starts over at a checkpoint after the read ended.
TEST_F(WriteAheadLogTest, AReadHoldingTheLogKeepsItUntilALaterCheckpoint)
{
    writeTenMegabytes();
    const qint64 bulkBefore = sql::scalar(db(), u"SELECT COUNT(*) FROM bulk"_s).toLongLong();
    auto reader = std::make_unique<SnapshotConnection>(store().databasePath());
    writeTenMegabytes();
    store().checkpointIdle();
    recordBatch(0);
    EXPECT_EQ(reader->database().execAndGet("SELECT COUNT(*) FROM bulk").getInt64(), bulkBefore);

    reader.reset();
    writeTenMegabytes();
    store().checkpointIdle();
    const FullDisk::Calls calls = recordBatch(1);
    EXPECT_EQ(calls.syncs, 0);
    EXPECT_EQ(calls.truncations, 0);
}

} // namespace
} // namespace orvane::test
