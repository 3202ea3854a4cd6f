#include "core/records/sync_checkpoint.h"
#include "store/sql.h"
#include "store/store_internals.h"
#include "store/sync_checkpoint_dao.h"
#include "support/store_test.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane::test {
namespace {

SyncCheckpoint checkpoint(const char* table, qint64 mark)
{
    SyncCheckpoint c;
    c.tableName = QString::fromLatin1(table);
    c.deviceId = u"user-1"_s;
    c.lastSyncTimestamp = mark;
    c.lastSyncAt = 1000;
    c.lastUploadTimestamp = mark - 1;
    c.lastDownloadTimestamp = mark - 2;
    c.recordsSynced = 7;
    c.hlcDeviceId = u"h"_s;
    return c;
}

TEST(SyncCheckpointRecord, ReadsIntegersLeniently)
{
    const auto c = SyncCheckpoint::fromMap({{u"table_name"_s, u"tasks"_s},
                                            {u"device_id"_s, u"u"_s},
                                            {u"last_sync_timestamp"_s, 12.9},
                                            {u"last_upload_timestamp"_s, u"1234"_s},
                                            {u"last_download_timestamp"_s, u"abc"_s},
                                            {u"records_synced"_s, -3.7},
                                            {u"bytes_synced"_s, QVariant()}});
    EXPECT_EQ(c.lastSyncTimestamp, 12);
    EXPECT_EQ(c.lastUploadTimestamp, 1234);
    EXPECT_EQ(c.lastDownloadTimestamp, 0);
    EXPECT_EQ(c.recordsSynced, -3);
    EXPECT_EQ(c.bytesSynced, 0);
    EXPECT_EQ(c.hlcDeviceId, QString());
    EXPECT_ANY_THROW(SyncCheckpoint::fromMap({{u"table_name"_s, u"tasks"_s},
                                              {u"device_id"_s, 5}}));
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
    EXPECT_EQ(a.toString(), u"SyncCheckpoint{table: tasks, device: user-1, lastSync: 100, at: 1000}"_s);
}

class SyncBookkeepingTest : public StoreTest {};

TEST_F(SyncBookkeepingTest, CheckpointsRoundTripAndCanAllBeDropped)
{
    auto& dao = daos().syncCheckpoints;
    EXPECT_FALSE(dao.getCheckpoint(u"tasks"_s, u"user-1"_s));
    const auto written = checkpoint("tasks", 100);
    dao.upsertCheckpoint(written);
    dao.upsertCheckpoint(checkpoint("goals", 50));
    const auto read = dao.getCheckpoint(u"tasks"_s, u"user-1"_s);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->toMap(), written.toMap());

    dao.upsertCheckpoint(written.copyWith(200, 2000, 3));
    EXPECT_EQ(dao.getCheckpoint(u"tasks"_s, u"user-1"_s)->lastSyncTimestamp, 200);
    EXPECT_EQ(count(u"sync_checkpoints"_s), 2);

    dao.deleteAllCheckpoints();
    EXPECT_FALSE(dao.getCheckpoint(u"tasks"_s, u"user-1"_s));
    EXPECT_FALSE(dao.getCheckpoint(u"goals"_s, u"user-1"_s));
}

TEST_F(SyncBookkeepingTest, DeletingAUsageTypeTwiceKeepsOneDeletionRecordWithTheLaterTime)
{
    store().usageTypes().deleteType(u"work"_s);
    clock().setNow(localTime(2026, 3, 10, 9, 30, 0).toMSecsSinceEpoch());
    store().usageTypes().deleteType(u"work"_s);
    EXPECT_EQ(count(u"sync_deletions"_s), 1);
    EXPECT_EQ(value(u"SELECT table_name || '/' || record_key || '/' || deleted_at FROM sync_deletions"_s)
                  .toString(),
              u"usage_types/work/"_s + localTime(2026, 3, 10, 9, 30, 0).toUTC().toString(Qt::ISODateWithMs));
    EXPECT_TRUE(value(u"SELECT deleted_at FROM sync_deletions"_s).toString().endsWith(u'Z'));
}

} // namespace
} // namespace orvane::test
