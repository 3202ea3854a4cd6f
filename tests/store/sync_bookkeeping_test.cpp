#include "core/records/sync_checkpoint.h"
#include "store/sql.h"
#include "store/store_internals.h"
#include "store/sync_checkpoint_dao.h"
#include "support/store_test.h"

#include <QSet>

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

SyncCheckpoint checkpoint(const char* table, qint64 mark)
{
    SyncCheckpoint c;
    c.tableName = QString::fromLatin1(table);
    c.deviceId = QStringLiteral("user-1");
    c.lastSyncTimestamp = mark;
    c.lastSyncAt = 1000;
    c.lastUploadTimestamp = mark - 1;
    c.lastDownloadTimestamp = mark - 2;
    c.recordsSynced = 7;
    c.hlcDeviceId = QStringLiteral("h");
    return c;
}

TEST(SyncCheckpointRecord, ReadsIntegersLeniently)
{
    const auto c = SyncCheckpoint::fromMap({{QStringLiteral("table_name"), QStringLiteral("tasks")},
                                            {QStringLiteral("device_id"), QStringLiteral("u")},
                                            {QStringLiteral("last_sync_timestamp"), 12.9},
                                            {QStringLiteral("last_upload_timestamp"), QStringLiteral("1234")},
                                            {QStringLiteral("last_download_timestamp"), QStringLiteral("abc")},
                                            {QStringLiteral("records_synced"), -3.7},
                                            {QStringLiteral("bytes_synced"), QVariant()}});
    EXPECT_EQ(c.lastSyncTimestamp, 12);
    EXPECT_EQ(c.lastUploadTimestamp, 1234);
    EXPECT_EQ(c.lastDownloadTimestamp, 0);
    EXPECT_EQ(c.recordsSynced, -3);
    EXPECT_EQ(c.bytesSynced, 0);
    EXPECT_EQ(c.hlcDeviceId, QString());
    EXPECT_ANY_THROW(SyncCheckpoint::fromMap({{QStringLiteral("table_name"), QStringLiteral("tasks")},
                                              {QStringLiteral("device_id"), 5}}));
}

TEST(SyncCheckpointRecord, EqualityLooksAtTableKeyAndMarkOnly)
{
    auto a = checkpoint("tasks", 100);
    auto b = a.copyWith(100, 9999, 42, 5);
    EXPECT_EQ(b.lastUploadTimestamp, 5);
    EXPECT_EQ(b.lastDownloadTimestamp, a.lastDownloadTimestamp);
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_NE(a, a.copyWith(101, 1000, 7));
    EXPECT_EQ(QSet<SyncCheckpoint>({a, b}).size(), 1);
    EXPECT_EQ(a.toString(), QStringLiteral("SyncCheckpoint{table: tasks, device: user-1, lastSync: 100, at: 1000}"));
}

class SyncBookkeepingTest : public StoreTest {};

TEST_F(SyncBookkeepingTest, CheckpointsRoundTripAndCanAllBeDropped)
{
    auto& dao = daos().syncCheckpoints;
    EXPECT_FALSE(dao.getCheckpoint(QStringLiteral("tasks"), QStringLiteral("user-1")));
    const auto written = checkpoint("tasks", 100);
    dao.upsertCheckpoint(written);
    dao.upsertCheckpoint(checkpoint("goals", 50));
    const auto read = dao.getCheckpoint(QStringLiteral("tasks"), QStringLiteral("user-1"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->toMap(), written.toMap());

    dao.upsertCheckpoint(written.copyWith(200, 2000, 3));
    EXPECT_EQ(dao.getCheckpoint(QStringLiteral("tasks"), QStringLiteral("user-1"))->lastSyncTimestamp, 200);
    EXPECT_EQ(count(QStringLiteral("sync_checkpoints")), 2);

    dao.deleteAllCheckpoints();
    EXPECT_FALSE(dao.getCheckpoint(QStringLiteral("tasks"), QStringLiteral("user-1")));
    EXPECT_FALSE(dao.getCheckpoint(QStringLiteral("goals"), QStringLiteral("user-1")));
}

TEST_F(SyncBookkeepingTest, DeletingAUsageTypeTwiceKeepsOneDeletionRecordWithTheLaterTime)
{
    store().deleteUsageType(QStringLiteral("work"));
    clock().setNow(localTime(2026, 3, 10, 9, 30, 0).toMSecsSinceEpoch());
    store().deleteUsageType(QStringLiteral("work"));
    EXPECT_EQ(count(QStringLiteral("sync_deletions")), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT table_name || '/' || record_key || '/' || deleted_at FROM sync_deletions"))
                  .toString(),
              QStringLiteral("usage_types/work/") + localTime(2026, 3, 10, 9, 30, 0).toUTC().toString(Qt::ISODateWithMs));
    EXPECT_TRUE(value(QStringLiteral("SELECT deleted_at FROM sync_deletions")).toString().endsWith(u'Z'));
}

} // namespace
} // namespace orvane::test
