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

namespace orvane::test {
namespace {

class StoreFacadeTest : public StoreTest {
protected:
    // Installs a counting callback under each of the seven names.
    void countCallbacks()
    {
        const auto counter = [this](const char* name) { return [this, name] { ++fired[name]; }; };
        store().setOnTaskChanged(counter("task"));
        store().setOnTaskSessionChanged(counter("taskSession"));
        store().setOnSlugAliasChanged(counter("slugAlias"));
        store().setOnAppLimitChanged(counter("appLimit"));
        store().setOnUsageTypeChanged(counter("usageType"));
        store().setOnUsageTypeAssignmentChanged(counter("assignment"));
        store().setOnAppSettingChanged(counter("appSetting"));
    }

    std::map<std::string, int> fired;
};

TEST_F(StoreFacadeTest, TheStoreOpensOnItsFirstOperationOrOnOpen)
{
    reopen();
    EXPECT_FALSE(store().isOpen());
    EXPECT_EQ(StoreInternals::openedDaos(store()), nullptr);
    EXPECT_ANY_THROW(store().reloadAssignmentCache());
    EXPECT_ANY_THROW(store().updateTypeByKey(QStringLiteral("app"), QStringLiteral("editor"), QStringLiteral("work")));

    store().getStringSetting(QStringLiteral("theme_mode")); // any operation opens the store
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
    options.dataFolder = homePath() + QStringLiteral("/unused");
    reopen(options);
    EXPECT_EQ(count(QStringLiteral("usage_types")), 8);
    EXPECT_EQ(count(QStringLiteral("sqlite_master"), QStringLiteral("type = 'table' AND name = 'sync_dead_letters'")), 1);
    EXPECT_FALSE(QFileInfo::exists(options.dataFolder + QStringLiteral("/timetracker.db")));
}

struct CallbackCase {
    const char* name;
    std::function<void(SqliteService&)> write;
    std::map<std::string, int> expected;
};

class StoreCallbackTest : public StoreFacadeTest, public ::testing::WithParamInterface<CallbackCase> {};

TEST_P(StoreCallbackTest, FiresExactlyTheCallbacksOfTheWrittenTable)
{
    countCallbacks();
    GetParam().write(store());
    EXPECT_EQ(fired, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Writes, StoreCallbackTest,
    ::testing::Values(
        CallbackCase{"theme_setting", [](SqliteService& s) { s.setStringSetting(QStringLiteral("theme_mode"), QStringLiteral("dark")); },
                     {{"appSetting", 1}}},
        CallbackCase{"idle_exempt_list", [](SqliteService& s) { s.setStringListSetting({QStringLiteral("game")}); },
                     {{"appSetting", 1}}},
        CallbackCase{"sync_interval_is_exempt", [](SqliteService& s) { s.setIntSetting(QStringLiteral("setting_sync_interval"), 60); }, {}},
        CallbackCase{"cloud_sync_flag_is_exempt",
                     [](SqliteService& s) { s.setBoolSetting(QStringLiteral("setting_cloud_sync_enabled"), true); }, {}},
        CallbackCase{"add_usage_type", [](SqliteService& s) { s.addUsageType(QStringLiteral("Deep Work"), QStringLiteral("#111111")); },
                     {{"usageType", 1}}},
        CallbackCase{"delete_usage_type", [](SqliteService& s) { s.deleteUsageType(QStringLiteral("work")); }, {{"usageType", 1}}},
        CallbackCase{"assignment",
                     [](SqliteService& s) { s.setUsageTypeAssignment(QStringLiteral("app"), QStringLiteral("editor"), QStringLiteral("work")); },
                     {{"assignment", 1}}},
        CallbackCase{"assignment_batch",
                     [](SqliteService& s) {
                         s.batchSetUsageTypeAssignments({{QStringLiteral("app"), QStringLiteral("a"), QStringLiteral("work")},
                                                         {QStringLiteral("site"), QStringLiteral("b.com"), QStringLiteral("life")}});
                     },
                     {{"assignment", 1}}},
        CallbackCase{"retype_by_keys_fires_nothing",
                     [](SqliteService& s) {
                         s.batchUpdateTypeByKeys({{QStringLiteral("app"), QStringLiteral("a"), QStringLiteral("work")}});
                     },
                     {}},
        CallbackCase{"usage_events_fire_nothing",
                     [](SqliteService& s) {
                         s.insertUsageEvents({appEvent(QStringLiteral("editor"), localTime(2026, 3, 10, 8), 60)});
                     },
                     {}},
        CallbackCase{"clear_all_data_fires_nothing", [](SqliteService& s) { s.clearAllData(); }, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreFacadeTest, ACallbackInstalledLaterReplacesTheEarlierOne)
{
    int first = 0;
    int second = 0;
    store().setOnAppSettingChanged([&first] { ++first; });
    store().setStringSetting(QStringLiteral("theme_mode"), QStringLiteral("light"));
    store().setOnAppSettingChanged([&second] { ++second; });
    store().setStringSetting(QStringLiteral("theme_mode"), QStringLiteral("dark"));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(StoreFacadeTest, ClearAllDataLeavesOnlyTheDefaultsAndTheLocalNotificationTables)
{
    store().setStringSetting(QStringLiteral("theme_mode"), QStringLiteral("dark"));
    store().addUsageType(QStringLiteral("Gaming"), QStringLiteral("#123456"));
    store().setUsageTypeAssignment(QStringLiteral("app"), QStringLiteral("editor"), QStringLiteral("gaming"));
    store().insertUsageEvents({appEvent(QStringLiteral("editor"), localTime(2026, 3, 10, 8), 60)});
    SyncCheckpoint checkpoint;
    checkpoint.tableName = QStringLiteral("tasks");
    checkpoint.deviceId = QStringLiteral("user");
    daos().syncCheckpoints.upsertCheckpoint(checkpoint);
    db().exec("INSERT INTO tasks (id, title, created_at) VALUES ('t', 'T', 1)");
    db().exec("INSERT INTO notifications (id, title, body, created_at) VALUES ('n', 'N', 'B', 1)");
    db().exec("INSERT INTO sync_dead_letters (table_name, record_id, first_failed_at, last_failed_at) "
              "VALUES ('tasks', 't', 1, 1)");

    store().clearAllData();

    for (const char* table : {"tasks", "usage_events", "app_settings", "app_usage_types", "sync_checkpoints"})
        EXPECT_EQ(count(QString::fromLatin1(table)), 0) << table;
    EXPECT_EQ(count(QStringLiteral("usage_types")), 8);
    EXPECT_EQ(count(QStringLiteral("usage_types"), QStringLiteral("id = 'gaming'")), 0);
    EXPECT_EQ(count(QStringLiteral("notifications")), 1);
    EXPECT_EQ(count(QStringLiteral("notification_preferences")), 1);
    EXPECT_EQ(count(QStringLiteral("sync_dead_letters")), 1);

    // The caches follow: the old assignment is gone, default types are known, others are not.
    auto editor = appEvent(QStringLiteral("editor"), localTime(2026, 3, 10, 9), 60);
    editor.type = QStringLiteral("gaming");
    auto browser = appEvent(QStringLiteral("browser"), localTime(2026, 3, 10, 10), 60);
    browser.type = QStringLiteral("work");
    store().insertUsageEvents({editor, browser});
    EXPECT_EQ(value(QStringLiteral("SELECT type FROM usage_events WHERE key = 'editor'")).toString(), QStringLiteral("default"));
    EXPECT_EQ(value(QStringLiteral("SELECT type FROM usage_events WHERE key = 'browser'")).toString(), QStringLiteral("work"));
}

TEST_F(StoreFacadeTest, ReloadAssignmentCacheTakesUpRowsWrittenBehindTheStore)
{
    db().exec("INSERT INTO app_usage_types (id, category, key, type_id, created_at) "
              "VALUES ('x', 'app', 'editor', 'learning', 1)");
    store().insertUsageEvents({appEvent(QStringLiteral("editor"), localTime(2026, 3, 10, 8), 60)});
    store().reloadAssignmentCache();
    store().insertUsageEvents({appEvent(QStringLiteral("editor"), localTime(2026, 3, 10, 9), 60)});
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(type) FROM (SELECT type FROM usage_events ORDER BY start_time)"))
                  .toString(),
              QStringLiteral("default,learning"));
}

TEST_F(StoreFacadeTest, AssignmentsAreLoadedIntoTheCacheWhenTheStoreOpens)
{
    store().setUsageTypeAssignment(QStringLiteral("site"), QStringLiteral("news.example"), QStringLiteral("browsing"));
    reopen();
    auto event = appEvent(QStringLiteral("news.example"), localTime(2026, 3, 10, 8), 60);
    event.category = QStringLiteral("site");
    store().insertUsageEvents({event});
    EXPECT_EQ(value(QStringLiteral("SELECT type FROM usage_events")).toString(), QStringLiteral("browsing"));
}

class DeviceMergeTest : public StoreFacadeTest {};

TEST_F(DeviceMergeTest, MovesTheOldDevicesRowsAndDropsItsDuplicateEvents)
{
    const QString oldId = QStringLiteral("linux-old");
    const QDateTime at = localTime(2026, 3, 10, 8);
    store().insertUsageEvents({appEvent(QStringLiteral("editor"), at, 60, kDeviceId),
                               appEvent(QStringLiteral("editor"), at, 90, oldId),
                               appEvent(QStringLiteral("shell"), at, 30, oldId)});
    db().exec("INSERT INTO activity_blocks (id, date, start_time, end_time, duration_seconds, label, device_id, "
              "created_at, updated_at) VALUES ('b', '2026-03-10', 1, 2, 1, 'L', 'linux-old', 1, 1)");
    db().exec("INSERT INTO ai_reports (id, report_type, period_start, period_end, date, title, content, device_id, "
              "created_at, updated_at) VALUES ('r', 'daily', 1, 2, '2026-03-10', 'T', 'C', 'linux-old', 1, 1)");
    const qint64 survivorStamp = value(QStringLiteral("SELECT local_updated_at FROM usage_events WHERE key = 'editor' "
                                                     "AND device_id = ?"), {kDeviceId}).toLongLong();
    clock().setNow(clock().nowMs() + 60'000);

    store().mergeLocalDeviceData(oldId, kDeviceId);

    EXPECT_EQ(count(QStringLiteral("usage_events"), QStringLiteral("device_id = ?"), {oldId}), 0);
    EXPECT_EQ(count(QStringLiteral("usage_events"), QStringLiteral("key = 'editor'")), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT duration_seconds || ':' || local_updated_at FROM usage_events WHERE key = 'editor'"))
                  .toString(),
              QStringLiteral("60:%1").arg(survivorStamp))
        << "the new device's own event is untouched";
    EXPECT_EQ(value(QStringLiteral("SELECT local_updated_at FROM usage_events WHERE key = 'shell' AND device_id = ?"),
                    {kDeviceId})
                  .toLongLong(),
              clock().nowMs());
    EXPECT_EQ(count(QStringLiteral("activity_blocks"), QStringLiteral("device_id = ? AND local_updated_at = ?"),
                    {kDeviceId, clock().nowMs()}),
              1);
    EXPECT_EQ(count(QStringLiteral("ai_reports"), QStringLiteral("device_id = ?"), {kDeviceId}), 1);
}

TEST_F(DeviceMergeTest, RefusesToMergeADeviceIntoItself)
{
    store().insertUsageEvents({appEvent(QStringLiteral("editor"), localTime(2026, 3, 10, 8), 60)});
    EXPECT_THROW(store().mergeLocalDeviceData(kDeviceId, kDeviceId), std::invalid_argument);
    EXPECT_EQ(count(QStringLiteral("usage_events")), 1);
}

} // namespace
} // namespace orvane::test
