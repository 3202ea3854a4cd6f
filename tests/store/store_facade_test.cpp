#include "store/activity_block_dao.h"
#include "store/ai_report_dao.h"
#include "store/slug_alias_dao.h"
#include "store/sql.h"
#include "store/store_internals.h"
#include "store/sync_checkpoint_dao.h"
#include "store/task_session_dao.h"
#include "store/usage_event_dao.h"
#include "support/store_test.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

using namespace Qt::StringLiterals;

namespace orvane::test {
namespace {

using StoreFacadeTest = StoreTest;

TEST_F(StoreFacadeTest, TheStoreOpensOnItsFirstOperationOrOnOpen)
{
    reopen();
    EXPECT_FALSE(store().isOpen());
    EXPECT_EQ(StoreInternals::openedDaos(store()), nullptr);
    EXPECT_ANY_THROW(store().reloadAssignmentCache());
    EXPECT_ANY_THROW(store().usageEvents().updateTypeByKey(u"app"_s, u"editor"_s, u"work"_s));

    store().settings().getString(u"theme_mode"_s); // any operation opens the store
    EXPECT_TRUE(store().isOpen());
    EXPECT_NE(StoreInternals::openedDaos(store()), nullptr);

    reopen();
    store().open();
    EXPECT_TRUE(store().isOpen());
    EXPECT_NO_THROW(store().reloadAssignmentCache());
    store().open(); // a second open keeps the connection
    EXPECT_EQ(StoreInternals::openedDaos(store()), &daos());
}

TEST_F(StoreFacadeTest, AnInMemoryStoreHasTheFullSchemaAndNoFile)
{
    StoreOptions options;
    options.inMemory = true;
    options.dataFolder = homePath() + u"/unused"_s;
    reopen(options);
    EXPECT_EQ(count(u"usage_types"_s), 8);
    EXPECT_EQ(count(u"sqlite_master"_s, u"type = 'table' AND name = 'sync_dead_letters'"_s), 1);
    EXPECT_FALSE(QFileInfo::exists(options.dataFolder + u"/timetracker.db"_s));
}

struct ChangeCase {
    const char* name;
    std::function<void(SqliteService&)> write;
    QSet<QString> expected;
};

class StoreChangeTest : public StoreFacadeTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(StoreChangeTest, RecordsExactlyTheTablesTheWriteTouched)
{
    store().takeChangedTables();
    GetParam().write(store());
    EXPECT_EQ(store().takeChangedTables(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Writes, StoreChangeTest,
    ::testing::Values(
        ChangeCase{"theme_setting", [](SqliteService& s) { s.settings().setString(u"theme_mode"_s, u"dark"_s); },
                     {u"app_settings"_s}},
        ChangeCase{"idle_exempt_list", [](SqliteService& s) { s.settings().setStringList({u"game"_s}); },
                     {u"app_settings"_s}},
        ChangeCase{"sync_interval_is_exempt", [](SqliteService& s) { s.settings().setInt(u"setting_sync_interval"_s, 60); }, {}},
        ChangeCase{"cloud_sync_flag_is_exempt",
                     [](SqliteService& s) { s.settings().setBool(u"setting_cloud_sync_enabled"_s, true); }, {}},
        ChangeCase{"add_usage_type", [](SqliteService& s) { s.usageTypes().add(u"Deep Work"_s, u"#111111"_s); },
                     {u"usage_types"_s}},
        ChangeCase{"delete_usage_type", [](SqliteService& s) { s.usageTypes().deleteType(u"work"_s); },
                   {u"usage_types"_s, u"sync_deletions"_s}},
        ChangeCase{"assignment",
                     [](SqliteService& s) { s.usageTypes().setAssignment(u"app"_s, u"editor"_s, u"work"_s); },
                     {u"app_usage_types"_s}},
        ChangeCase{"assignment_batch",
                     [](SqliteService& s) {
                         s.usageTypes().setAssignments({{u"app"_s, u"a"_s, u"work"_s},
                                                         {u"site"_s, u"b.com"_s, u"life"_s}});
                     },
                     {u"app_usage_types"_s}},
        ChangeCase{"retype_without_events_writes_nothing",
                     [](SqliteService& s) {
                         s.usageEvents().updateTypesByKeys({{u"app"_s, u"a"_s, u"work"_s}});
                     },
                     {}},
        ChangeCase{"usage_events",
                     [](SqliteService& s) {
                         s.usageEvents().insertEvents({appEvent(u"editor"_s, localTime(2026, 3, 10, 8), 60)});
                     },
                     {u"usage_events"_s}},
        ChangeCase{"a_refused_write_records_nothing",
                   [](SqliteService& s) { EXPECT_ANY_THROW(s.usageTypes().add(u"Work"_s, u"#000000"_s)); }, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreFacadeTest, ClearAllDataLeavesOnlyTheDefaultsAndTheNotificationPreferences)
{
    store().settings().setString(u"theme_mode"_s, u"dark"_s);
    store().usageTypes().add(u"Gaming"_s, u"#123456"_s);
    store().usageTypes().setAssignment(u"app"_s, u"editor"_s, u"gaming"_s);
    store().usageEvents().insertEvents({appEvent(u"editor"_s, localTime(2026, 3, 10, 8), 60)});
    SyncCheckpoint checkpoint;
    checkpoint.tableName = u"tasks"_s;
    checkpoint.deviceId = u"user"_s;
    daos().syncCheckpoints.upsertCheckpoint(checkpoint);
    db().exec("INSERT INTO tasks (id, title, created_at) VALUES ('t', 'T', 1)");
    db().exec("INSERT INTO notifications (id, title, body, created_at) VALUES ('n', 'N', 'B', 1)");
    db().exec("INSERT INTO sync_dead_letters (table_name, record_id, first_failed_at, last_failed_at) "
              "VALUES ('tasks', 't', 1, 1)");
    db().exec("INSERT INTO sync_agreed_versions (table_name, record_id, server_updated_at, content_digest) "
              "VALUES ('tasks', 't', 1, 'd')");
    store().account().setLocalAccount({u"user-1"_s, u"ann@example.com"_s});
    ASSERT_EQ(store().account().getLocalAccount()->email, u"ann@example.com"_s);

    store().account().clearAllData();

    for (const char* table : {"tasks", "usage_events", "app_settings", "app_usage_types", "sync_checkpoints"})
        EXPECT_EQ(count(QString::fromLatin1(table)), 0) << table;
    EXPECT_EQ(count(u"usage_types"_s), 8);
    EXPECT_EQ(count(u"usage_types"_s, u"id = 'gaming'"_s), 0);
    EXPECT_EQ(count(u"notifications"_s), 0); // the next account must not see the last one's
    EXPECT_EQ(count(u"notification_preferences"_s), 1);
    EXPECT_EQ(count(u"sync_dead_letters"_s), 0);
    EXPECT_EQ(count(u"sync_agreed_versions"_s), 0) << "what the former account's rows said is no base of the next's";
    EXPECT_FALSE(store().account().getLocalAccount().has_value()) << "the data no longer belongs to the former account";

    // The caches follow: the old assignment is gone, default types are known, others are not.
    auto editor = appEvent(u"editor"_s, localTime(2026, 3, 10, 9), 60);
    editor.type = u"gaming"_s;
    auto browser = appEvent(u"browser"_s, localTime(2026, 3, 10, 10), 60);
    browser.type = u"work"_s;
    store().usageEvents().insertEvents({editor, browser});
    EXPECT_EQ(value(u"SELECT type FROM usage_events WHERE key = 'editor'"_s).toString(), u"default"_s);
    EXPECT_EQ(value(u"SELECT type FROM usage_events WHERE key = 'browser'"_s).toString(), u"work"_s);
}

// The id of the data outlives the process, and every clear gives the data a new one with the time it ran.
TEST_F(StoreFacadeTest, TheDataKeepsItsIdUntilAClear)
{
    const LocalDataId first = store().account().localDataId();
    EXPECT_FALSE(first.id.isEmpty());
    EXPECT_EQ(first.clearedAtMs, 0);
    reopen();
    EXPECT_EQ(store().account().localDataId().id, first.id);

    store().account().clearAllData();
    const LocalDataId cleared = store().account().localDataId();
    EXPECT_NE(cleared.id, first.id);
    EXPECT_EQ(cleared.clearedAtMs, clock().nowMs());
    reopen();
    EXPECT_EQ(store().account().localDataId().id, cleared.id);
}

TEST_F(StoreFacadeTest, ReloadAssignmentCacheTakesUpRowsWrittenBehindTheStore)
{
    db().exec("INSERT INTO app_usage_types (id, category, key, type_id, created_at) "
              "VALUES ('x', 'app', 'editor', 'learning', 1)");
    store().usageEvents().insertEvents({appEvent(u"editor"_s, localTime(2026, 3, 10, 8), 60)});
    store().reloadAssignmentCache();
    store().usageEvents().insertEvents({appEvent(u"editor"_s, localTime(2026, 3, 10, 9), 60)});
    EXPECT_EQ(value(u"SELECT group_concat(type) FROM (SELECT type FROM usage_events ORDER BY start_time)"_s)
                  .toString(),
              u"default,learning"_s);
}

TEST_F(StoreFacadeTest, AssignmentsAreLoadedIntoTheCacheWhenTheStoreOpens)
{
    store().usageTypes().setAssignment(u"site"_s, u"news.example"_s, u"browsing"_s);
    reopen();
    auto event = appEvent(u"news.example"_s, localTime(2026, 3, 10, 8), 60);
    event.category = u"site"_s;
    store().usageEvents().insertEvents({event});
    EXPECT_EQ(value(u"SELECT type FROM usage_events"_s).toString(), u"browsing"_s);
}

class DeviceMergeTest : public StoreFacadeTest {};

TEST_F(DeviceMergeTest, MovesTheOldDevicesRowsAndDropsItsDuplicateEvents)
{
    const QString oldId = u"linux-old"_s;
    const QDateTime at = localTime(2026, 3, 10, 8);
    store().usageEvents().insertEvents({appEvent(u"editor"_s, at, 60, kDeviceId),
                               appEvent(u"editor"_s, at, 90, oldId),
                               appEvent(u"shell"_s, at, 30, oldId)});
    db().exec("INSERT INTO activity_blocks (id, date, start_time, end_time, duration_seconds, label, device_id, "
              "created_at, updated_at) VALUES ('b', '2026-03-10', 1, 2, 1, 'L', 'linux-old', 1, 1)");
    db().exec("INSERT INTO ai_reports (id, report_type, period_start, period_end, date, title, content, device_id, "
              "created_at, updated_at) VALUES ('r', 'daily', 1, 2, '2026-03-10', 'T', 'C', 'linux-old', 1, 1)");
    const qint64 survivorStamp = value(u"SELECT local_updated_at FROM usage_events WHERE key = 'editor' "
                                        "AND device_id = ?"_s, {kDeviceId}).toLongLong();
    clock().setNow(clock().nowMs() + 60'000);

    store().account().mergeLocalDeviceData(oldId, kDeviceId);

    EXPECT_EQ(count(u"usage_events"_s, u"device_id = ?"_s, {oldId}), 0);
    EXPECT_EQ(count(u"usage_events"_s, u"key = 'editor'"_s), 1);
    EXPECT_EQ(value(u"SELECT duration_seconds || ':' || local_updated_at FROM usage_events WHERE key = 'editor'"_s)
                  .toString(),
              u"60:%1"_s.arg(survivorStamp))
        << "the new device's own event is untouched";
    EXPECT_EQ(value(u"SELECT local_updated_at FROM usage_events WHERE key = 'shell' AND device_id = ?"_s,
                    {kDeviceId})
                  .toLongLong(),
              clock().nowMs());
    EXPECT_EQ(count(u"activity_blocks"_s, u"device_id = ? AND local_updated_at = ?"_s,
                    {kDeviceId, clock().nowMs()}),
              1);
    EXPECT_EQ(count(u"ai_reports"_s, u"device_id = ?"_s, {kDeviceId}), 1);
}

TEST_F(DeviceMergeTest, RefusesToMergeADeviceIntoItself)
{
    store().usageEvents().insertEvents({appEvent(u"editor"_s, localTime(2026, 3, 10, 8), 60)});
    EXPECT_THROW(store().account().mergeLocalDeviceData(kDeviceId, kDeviceId), std::invalid_argument);
    EXPECT_EQ(count(u"usage_events"_s), 1);
}

} // namespace
} // namespace orvane::test
