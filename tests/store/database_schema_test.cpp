#include "store/sql.h"
#include "store/sqlite_service.h"
#include "store/activity_block_dao.h"
#include "store/ai_report_dao.h"
#include "store/database_schema.h"
#include "store/device_default_stamp.h"
#include "store/goal_dao.h"
#include "store/notification_dao.h"
#include "store/store_internals.h"
#include "store/usage_event_dao.h"
#include "store/usage_event_summaries.h"
#include "support/qt_printers.h"
#include "support/store_test.h"
#include "usage_rows.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <SQLiteCpp/Database.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane::test {
namespace {

QStringList names(SQLite::Database& db, const char* type)
{
    QStringList result;
    for (const auto& row : sql::rows(db, u"SELECT name FROM sqlite_master WHERE type = ? AND name NOT "
                                          "LIKE 'sqlite_%' ORDER BY rowid"_s,
                                     {QString::fromLatin1(type)}))
        result.append(row.value(u"name"_s).toString());
    return result;
}

QStringList columns(SQLite::Database& db, const QString& table)
{
    QStringList result;
    for (const auto& row : sql::rows(db, u"SELECT name FROM pragma_table_info(?)"_s, {table}))
        result.append(row.value(u"name"_s).toString());
    return result;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes a file of the given user version holding the tables that version 1 had (app_limits in its old form,
// without category_id unless asked) and one usage event.
void writeOldFile(const QString& path, int version, bool limitsHaveCategoryId)
{
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    UsageEventDao::createTable(db);
    db.exec("CREATE TABLE usage_types (id TEXT PRIMARY KEY, label TEXT NOT NULL, description TEXT, color TEXT, "
            "icon TEXT, created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL, is_deleted INTEGER DEFAULT 0, "
            "local_updated_at INTEGER DEFAULT 0, server_updated_at INTEGER DEFAULT 0, hlc_timestamp INTEGER DEFAULT 0, "
            "hlc_counter INTEGER DEFAULT 0, hlc_device_id TEXT DEFAULT '', version_vector TEXT DEFAULT '{}')");
    db.exec("CREATE TABLE app_usage_types (id TEXT PRIMARY KEY, category TEXT NOT NULL, key TEXT NOT NULL, "
            "device_id TEXT, type_id TEXT NOT NULL, created_at INTEGER NOT NULL, is_deleted INTEGER DEFAULT 0, "
            "local_updated_at INTEGER DEFAULT 0, UNIQUE(category, key))");
    db.exec("CREATE TABLE tasks (id TEXT PRIMARY KEY, title TEXT NOT NULL, parent_id TEXT, is_deleted INTEGER DEFAULT 0)");
    db.exec("CREATE TABLE task_sessions (id TEXT PRIMARY KEY, task_id TEXT NOT NULL, start_time INTEGER NOT NULL)");
    db.exec(std::string("CREATE TABLE app_limits (id TEXT PRIMARY KEY, app_key TEXT NOT NULL, ")
            + (limitsHaveCategoryId ? "category_id TEXT, " : "") + "daily_limit_minutes INTEGER NOT NULL)");
    db.exec("INSERT INTO usage_events (id, device_id, category, key, start_time, created_at) "
            "VALUES ('e1', 'linux-old', 'app', 'editor', 1000, 1000)");
    if (version >= 2) {
        ActivityBlockDao::createTable(db);
        AiReportDao::createTable(db);
        GoalDao::createTable(db);
        NotificationDao::createTable(db);
    }
    if (version >= 3) {
        db.exec("CREATE TABLE sync_dead_letters (id INTEGER PRIMARY KEY AUTOINCREMENT, table_name TEXT NOT NULL, "
                "record_id TEXT NOT NULL, fail_count INTEGER DEFAULT 1, last_error TEXT, first_failed_at INTEGER "
                "NOT NULL, last_failed_at INTEGER NOT NULL, UNIQUE(table_name, record_id))");
    }
    db.exec("PRAGMA user_version = " + std::to_string(version));
}

class DatabaseSchemaTest : public StoreTest {
protected:
    static constexpr int kNewerVersion = DatabaseSchema::kVersion + 1;

    // Opens the store's file anew, which must fail as one of a newer version.
    void expectRefusedAsNewer()
    {
        reopen();
        try {
            store().open();
            FAIL() << "a newer database was opened";
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr("newer version"));
        }
    }
};

TEST_F(DatabaseSchemaTest, NewFileHasEveryTableIndexDefaultCategoryAndTheCurrentVersion)
{
    EXPECT_EQ(names(db(), "table"),
              QStringList({"usage_events", "usage_types", "app_usage_types", "tasks", "task_sessions", "app_limits",
                           "slug_aliases", "sync_deletions", "sync_state", "app_settings", "ai_summaries",
                           "sync_checkpoints", "activity_blocks", "ai_reports", "goals", "goal_records",
                           "notifications", "notification_preferences", "local_account", "sync_dead_letters",
                           "sync_agreed_versions", "local_data_id", "usage_summaries_deferred", "usage_day_totals",
                           "usage_day_longest",
                           "usage_device_names"}));
    QStringList indexes = names(db(), "index");
    indexes.sort();
    QStringList expected{"idx_usage_events_time_device", "idx_usage_events_type", "idx_usage_events_local_updated", "idx_ai_summaries_date",
                         "idx_sync_checkpoints_device", "idx_sync_checkpoints_timestamp", "idx_activity_blocks_date",
                         "idx_activity_blocks_time", "idx_activity_blocks_local_updated",
                         "idx_activity_blocks_server_updated", "idx_activity_blocks_is_deleted",
                         "idx_activity_blocks_date_enriched", "idx_activity_blocks_usage_type",
                         "idx_ai_reports_type_date", "idx_ai_reports_local_updated", "idx_ai_reports_server_updated",
                         "idx_ai_reports_is_deleted", "idx_notifications_type", "idx_notifications_created_at",
                         "idx_tasks_deleted_parent", "idx_task_sessions_task_start", "idx_app_usage_types_key",
                         "idx_usage_day_totals_group", "idx_usage_day_totals_device_day",
                         "idx_usage_device_names_key"};
    expected.sort();
    EXPECT_EQ(indexes, expected);

    EXPECT_EQ(value(u"PRAGMA user_version"_s).toInt(), 7);
    EXPECT_EQ(value(u"PRAGMA journal_mode"_s).toString(), u"wal"_s);
    EXPECT_EQ(count(u"notification_preferences"_s), 1);
    const auto work = sql::rows(db(), u"SELECT * FROM usage_types WHERE id = 'work'"_s).value(0);
    EXPECT_EQ(work.value(u"label"_s).toString(), u"Work"_s);
    EXPECT_EQ(work.value(u"color"_s).toString(), u"#2563EB"_s);
    EXPECT_EQ(work.value(u"icon"_s).toString(), u"category"_s);
    EXPECT_EQ(work.value(u"created_at"_s).toLongLong(), clock().nowMs());
    EXPECT_EQ(work.value(u"local_updated_at"_s).toLongLong(), clock().nowMs());
    EXPECT_EQ(work.value(u"updated_at"_s).toLongLong(), kDeviceDefaultStamp); // an account's own edit replaces it
    EXPECT_EQ(count(u"usage_types"_s), 8);
}

TEST_F(DatabaseSchemaTest, ReopeningACurrentFileRunsNoStep)
{
    db().exec("DELETE FROM usage_types WHERE id = 'other'");
    reopen();
    EXPECT_EQ(count(u"usage_types"_s), 7);
    EXPECT_TRUE(logLines(u"SQLite upgrading"_s).isEmpty());
}

struct UpgradeCase {
    const char* name;
    int fromVersion;
    bool limitsHaveCategoryId;
    QStringList completedSteps;
};

class DatabaseUpgradeTest : public StoreTest, public ::testing::WithParamInterface<UpgradeCase> {
protected:
    void SetUp() override { TempHomeTest::SetUp(); } // the file is written before the store opens it
};

TEST_P(DatabaseUpgradeTest, RunsTheMissingStepsInOrderAndKeepsTheData)
{
    const auto& param = GetParam();
    writeOldFile(QDir(dataPath()).filePath(u"timetracker.db"_s), param.fromVersion,
                 param.limitsHaveCategoryId);
    reopen();

    EXPECT_EQ(value(u"PRAGMA user_version"_s).toInt(), 7);
    EXPECT_EQ(count(u"usage_events"_s), 1);
    EXPECT_EQ(count(u"usage_types"_s), 0) << "an upgrade never inserts the default categories";
    EXPECT_EQ(logLines(u"SQLite upgrading"_s).size(), 1);
    QStringList steps;
    for (const QString& line : logLines(u"SQLite migration"_s))
        steps.append(line.section(u"SQLite migration "_s, 1).section(u' ', 0, 0));
    EXPECT_EQ(steps, param.completedSteps);

    EXPECT_TRUE(columns(db(), u"app_limits"_s).contains(u"category_id"_s));
    EXPECT_TRUE(columns(db(), u"activity_blocks"_s).contains(u"version_vector"_s));
    for (const char* index : {"idx_activity_blocks_date_enriched", "idx_tasks_deleted_parent",
                              "idx_task_sessions_task_start", "idx_app_usage_types_key", "idx_usage_events_local_updated"})
        EXPECT_TRUE(names(db(), "index").contains(QString::fromLatin1(index))) << index;
    EXPECT_EQ(count(u"sync_dead_letters"_s), 0);
    EXPECT_EQ(count(u"sync_agreed_versions"_s), 0);
    EXPECT_EQ(count(u"local_account"_s), 0) << "the data of an older file belongs to no known account yet";
    EXPECT_EQ(count(u"notification_preferences"_s), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, DatabaseUpgradeTest,
    ::testing::Values(UpgradeCase{"from_v1", 1, false, {"v1→v2", "v2→v3", "v3→v4", "v4→v5", "v5→v6", "v6→v7"}},
                      UpgradeCase{"from_v1_with_existing_columns", 1, true, {"v1→v2", "v2→v3", "v3→v4", "v4→v5", "v5→v6", "v6→v7"}},
                      UpgradeCase{"from_v3", 3, true, {"v3→v4", "v4→v5", "v5→v6", "v6→v7"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DatabaseSchemaTest, NewerFileIsRefusedAndLeftUnchanged)
{
    reopen({}); // drop the open file first
    const QString path = QDir(dataPath()).filePath(u"timetracker.db"_s);
    QFile::remove(path);
    {
        SQLite::Database newer(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        newer.exec("CREATE TABLE future_table (id TEXT)");
        // In rollback-journal mode, as an older file may be.
        newer.exec("PRAGMA user_version = " + std::to_string(kNewerVersion));
    }
    const QByteArray before = fileBytes(path);
    expectRefusedAsNewer();
    EXPECT_ANY_THROW(store().settings().setString(u"theme_mode"_s, u"dark"_s)); // nothing is written either
    EXPECT_EQ(fileBytes(path), before) << "the refused file was changed";
    SQLite::Database untouched(path.toStdString(), SQLite::OPEN_READONLY);
    EXPECT_EQ(untouched.execAndGet("PRAGMA user_version").getInt(), kNewerVersion);
    EXPECT_EQ(names(untouched, "table"), QStringList{u"future_table"_s});
    EXPECT_EQ(logLines(u"newer than this version"_s).size(), 2);
}

// A newer release was killed inside a commit: its journal beside the file is hot. Reading the file would roll the
// journal back into it, so the file's own header decides before SQLite reads anything.
TEST_F(DatabaseSchemaTest, NewerFileWithAHotJournalIsRefusedBeforeTheJournalIsRolledBack)
{
    reopen({});
    const QString path = QDir(dataPath()).filePath(u"timetracker.db"_s);
    QFile::remove(path);
    const QString writing = homePath() + u"/writing.db"_s;
    {
        SQLite::Database newer(writing.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        newer.exec("CREATE TABLE future_table (payload BLOB)");
        newer.exec("INSERT INTO future_table WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
                   "SELECT randomblob(1000) FROM n");
        newer.exec("PRAGMA user_version = " + std::to_string(kNewerVersion));
        // A cache too small for the change spills changed pages into the file while the journal holds the old ones:
        // a copy taken now is the file and hot journal that a kill leaves.
        newer.exec("PRAGMA cache_size = 10");
        newer.exec("BEGIN");
        newer.exec("UPDATE future_table SET payload = randomblob(1000)");
        ASSERT_TRUE(QFile::copy(writing, path));
        ASSERT_TRUE(QFile::copy(writing + u"-journal"_s, path + u"-journal"_s));
        newer.exec("ROLLBACK");
    }
    const QByteArray file = fileBytes(path);
    const QByteArray journal = fileBytes(path + u"-journal"_s);
    ASSERT_FALSE(journal.isEmpty());

    expectRefusedAsNewer();
    EXPECT_EQ(fileBytes(path), file) << "the journal was rolled back into the refused file";
    EXPECT_EQ(fileBytes(path + u"-journal"_s), journal);
}

TEST_F(DatabaseSchemaTest, EmptyFileBecomesANewDatabaseAndTheLogSaysSo)
{
    reopen({});
    const QString path = QDir(dataPath()).filePath(u"timetracker.db"_s);
    for (const QString& suffix : {QString(), u"-wal"_s, u"-shm"_s})
        QFile::remove(path + suffix);
    QFile(path).open(QIODevice::WriteOnly);
    reopen();
    store().open();
    EXPECT_EQ(count(u"usage_types"_s), 8);
    EXPECT_EQ(logLines(u"SQLite database file was empty"_s).size(), 1);

    reopen();
    store().open();
    EXPECT_EQ(logLines(u"SQLite database file was empty"_s).size(), 1) << "only an empty file is called empty";
}

TEST_F(DatabaseSchemaTest, FailedOpenIsReportedAndTriedAgainOnTheNextUse)
{
    reopen();
    const QString path = QDir(dataPath()).filePath(u"timetracker.db"_s);
    QFile::remove(path + u"-wal"_s);
    QFile::remove(path + u"-shm"_s);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(4096, 'x'));
    }
    EXPECT_ANY_THROW(store().open());
    EXPECT_FALSE(store().isOpen());
    EXPECT_EQ(StoreInternals::openedDaos(store()), nullptr);

    QFile::remove(path);
    EXPECT_NO_THROW(store().open());
    EXPECT_NE(StoreInternals::openedDaos(store()), nullptr);
    EXPECT_EQ(count(u"usage_types"_s), 8);
}

class DatabaseCopyTest : public StoreTest {
protected:
    void SetUp() override { TempHomeTest::SetUp(); }
    QString oldFolder() const { return homePath() + u"/old-databases"_s; }
    StoreOptions withOldFolder() const
    {
        StoreOptions options;
        options.oldFolder = oldFolder();
        return options;
    }
};

TEST_F(DatabaseCopyTest, CopiesAnOldFileOnceAndUpgradesIt)
{
    QDir().mkpath(oldFolder());
    const QString oldPath = QDir(oldFolder()).filePath(u"timetracker.db"_s);
    writeOldFile(oldPath, 3, true);

    reopen(withOldFolder());
    EXPECT_EQ(count(u"usage_events"_s), 1);
    EXPECT_EQ(value(u"PRAGMA user_version"_s).toInt(), 7);
    EXPECT_EQ(logLines(u"Migrated database from old path"_s).size(), 1);
    EXPECT_TRUE(QFileInfo::exists(oldPath));
    {
        SQLite::Database old(oldPath.toStdString(), SQLite::OPEN_READONLY);
        EXPECT_EQ(old.execAndGet("PRAGMA user_version").getInt(), 3) << "the old file is left as it was";
    }

    db().exec("DELETE FROM usage_events");
    reopen(withOldFolder());
    EXPECT_EQ(count(u"usage_events"_s), 0) << "a second start copies nothing";
    EXPECT_EQ(logLines(u"Migrated database from old path"_s).size(), 1);
}

TEST_F(DatabaseCopyTest, WithoutAnOldFileANewDatabaseIsCreated)
{
    reopen(withOldFolder());
    EXPECT_EQ(count(u"usage_types"_s), 8);
    EXPECT_TRUE(logLines(u"Migrated database"_s).isEmpty());
}

struct LocaleCase {
    const char* name;
    const char* localeName;
    bool chinese;
};

class DefaultCategoryLocaleTest : public StoreTest, public ::testing::WithParamInterface<LocaleCase> {
protected:
    void SetUp() override { TempHomeTest::SetUp(); }
};

TEST_P(DefaultCategoryLocaleTest, DescriptionsFollowThePlatformLanguage)
{
    StoreOptions options;
    const QString localeName = QString::fromLatin1(GetParam().localeName);
    options.localeName = [localeName] { return localeName; };
    reopen(options);
    EXPECT_EQ(value(u"SELECT description FROM usage_types WHERE id = 'work'"_s).toString(),
              GetParam().chinese
                  ? u"编程、办公、设计、写作、项目管理等专业工作活动"_s
                  : u"Programming, office work, design, writing, project management and other "
                     "professional activities"_s);
    EXPECT_EQ(value(u"SELECT label FROM usage_types WHERE id = 'life'"_s).toString(), u"Life"_s);
}

INSTANTIATE_TEST_SUITE_P(Locales, DefaultCategoryLocaleTest,
                         ::testing::Values(LocaleCase{"zh_CN", "zh_CN", true}, LocaleCase{"zh_TW", "zh_TW", true},
                                           LocaleCase{"en_US", "en_US", false},
                                           LocaleCase{"upper_case_ZH", "ZH_CN", false},
                                           LocaleCase{"C", "C", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DatabaseSchemaTest, InsertingDefaultsAgainKeepsEditedCategoriesAndRestoresMissingOnes)
{
    db().exec("UPDATE usage_types SET label = 'Job', color = '#000000', is_deleted = 1 WHERE id = 'work'");
    db().exec("DELETE FROM usage_types WHERE id = 'life'");
    DatabaseSchema::insertDefaultCategories(db(), clock().nowMs() + 5, false);
    EXPECT_EQ(value(u"SELECT label || color || is_deleted FROM usage_types WHERE id = 'work'"_s).toString(),
              u"Job#0000001"_s);
    EXPECT_EQ(count(u"usage_types"_s, u"id = 'life'"_s), 1);
}

// A file of an earlier release, years of events under the indexes it had then, opens with the current layout:
// the write-only indexes gone, the small derived tables there and filled from the events, every row kept.
TEST_F(DatabaseSchemaTest, FileWithTheEarlierIndexesKeepsItsRowsAndGetsTheCurrentLayout)
{
    addUsageRow(db(), {.key = u"code"_s, .start = localTime(2025, 3, 1, 9), .seconds = 600, .deviceName = u"zeta"_s});
    addUsageRow(db(), {.key = u"code"_s, .start = localTime(2026, 3, 9, 9), .seconds = 7200});
    addUsageRow(db(), {.category = u"idle"_s, .key = u"idle"_s, .start = localTime(2026, 3, 9, 12), .seconds = 20000});
    addUsageRow(db(), {.key = u"mail"_s, .start = localTime(2026, 3, 9, 14), .deviceId = u"phone"_s,
                       .deviceName = std::nullopt});
    addUsageRow(db(), {.key = u"explorer"_s, .start = localTime(2026, 3, 9, 15), .deviceId = u"phone"_s,
                       .deviceName = u"system only"_s});
    const qint64 events = count(u"usage_events"_s);
    // The layout of the earlier release.
    for (const char* statement :
         {"DROP TABLE usage_day_longest", "DROP INDEX idx_usage_device_names_key",
          "CREATE INDEX idx_usage_device_names_device ON usage_device_names(device_id, device_name, device_type)",
          "DROP INDEX idx_usage_day_totals_device_day", "DROP INDEX idx_usage_events_time_device",
          "CREATE INDEX idx_usage_events_time_device ON usage_events(start_time, device_id)",
          "CREATE INDEX idx_usage_events_span ON usage_events(end_time - start_time)",
          "CREATE INDEX idx_usage_events_device_name ON usage_events(device_id, device_name, device_type)",
          "CREATE INDEX idx_usage_events_sync ON usage_events(is_synced)",
          "CREATE INDEX idx_usage_events_key ON usage_events(key)", "DROP INDEX idx_usage_events_type",
          "CREATE INDEX idx_usage_events_type ON usage_events(type)", "DROP INDEX idx_usage_events_local_updated",
          "CREATE INDEX idx_usage_events_local_updated ON usage_events(local_updated_at)"})
        db().exec(statement);
    for (const auto& row : sql::rows(db(), u"SELECT name FROM sqlite_master WHERE type = 'trigger' AND "
                                            "(name LIKE 'usage_day_longest%' OR name LIKE 'usage_device_names%')"_s))
        db().exec("DROP TRIGGER " + row.value(u"name"_s).toString().toStdString());
    reopen();

    EXPECT_EQ(count(u"usage_events"_s), events);
    EXPECT_EQ(value(u"PRAGMA user_version"_s).toInt(), 7);
    const QStringList indexes = names(db(), "index");
    for (const char* gone :
         {"idx_usage_events_span", "idx_usage_events_device_name", "idx_usage_events_sync", "idx_usage_events_key",
          "idx_usage_device_names_device"})
        EXPECT_FALSE(indexes.contains(QString::fromLatin1(gone))) << gone;
    EXPECT_TRUE(indexes.contains(u"idx_usage_day_totals_device_day"_s));
    EXPECT_TRUE(value(u"SELECT sql FROM sqlite_master WHERE name = 'idx_usage_events_time_device'"_s)
                    .toString()
                    .endsWith(QString::fromLatin1(UsageEventDao::kTimeDeviceColumns)));
    for (const char* partial : {UsageEventDao::kTypeIndex, UsageEventDao::kLocalUpdatedIndex}) {
        EXPECT_EQ(value(u"SELECT sql FROM sqlite_master WHERE name = ?"_s, {sql::indexName(partial)}).toString(),
                  QString::fromLatin1(partial));
    }
    EXPECT_EQ(UsageEventSummaries::longestEventMs(db(), false), 7'200'000);
    EXPECT_EQ(UsageEventSummaries::longestEventMs(db(), true), 20'000'000);
    EXPECT_EQ(sql::rows(db(), u"SELECT device_id, device_name, event_count FROM usage_device_names "
                               "ORDER BY device_id, device_name"_s),
              (QList<QVariantMap>{
                  {{u"device_id"_s, u"linux-test"_s}, {u"device_name"_s, u"test-host"_s}, {u"event_count"_s, 2}},
                  {{u"device_id"_s, u"linux-test"_s}, {u"device_name"_s, u"zeta"_s}, {u"event_count"_s, 1}},
                  {{u"device_id"_s, u"phone"_s}, {u"device_name"_s, QVariant()}, {u"event_count"_s, 1}}}));

    // From here on the triggers keep them: a longer event raises the bound, a deleted one leaves its name.
    addUsageRow(db(), {.key = u"code"_s, .start = localTime(2026, 3, 10, 8), .seconds = 9000});
    execute(u"UPDATE usage_events SET is_deleted = 1 WHERE device_name = 'zeta'"_s);
    EXPECT_EQ(UsageEventSummaries::longestEventMs(db(), false), 9'000'000);
    EXPECT_EQ(count(u"usage_device_names"_s, u"device_name = 'zeta'"_s), 0);
    EXPECT_EQ(value(u"SELECT event_count FROM usage_device_names WHERE device_name = 'test-host'"_s).toInt(), 3);
}

// A file of the release before batches kept the summaries themselves: its day-totals insert trigger counts every
// event. At the next open it gives way to the current one, so a recorded batch is counted once.
TEST_F(DatabaseSchemaTest, EarlierDayTotalsTriggerIsReplacedSoBatchesCountOnce)
{
    db().exec("DROP TRIGGER usage_day_totals_insert");
    db().exec("DROP TABLE usage_summaries_deferred");
    db().exec("CREATE TRIGGER usage_day_totals_insert AFTER INSERT ON usage_events WHEN NEW.is_deleted = 0 AND "
              "typeof(NEW.start_time) IN ('integer', 'real') AND NEW.start_time >= 0 BEGIN INSERT INTO "
              "usage_day_totals (day, device_id, category, key, app_name, type, duration_seconds, event_count) "
              "VALUES (CAST(NEW.start_time / 86400000 AS INTEGER), NEW.device_id, NEW.category, NEW.key, "
              "NEW.app_name, NEW.type, IFNULL(NEW.duration_seconds, 0), 1) ON CONFLICT (day, IFNULL(device_id, "
              "x'00'), IFNULL(category, x'00'), IFNULL(key, x'00'), IFNULL(app_name, x'00'), IFNULL(type, x'00')) "
              "DO UPDATE SET duration_seconds = duration_seconds + excluded.duration_seconds, "
              "event_count = event_count + 1; END");
    reopen();

    store().usageEvents().insertEvents({appEvent(u"code"_s, localTime(2026, 3, 9, 9), 600),
                               appEvent(u"code"_s, localTime(2026, 3, 9, 10), 300)});
    EXPECT_EQ(sql::rows(db(), u"SELECT duration_seconds, event_count FROM usage_day_totals"_s),
              (QList<QVariantMap>{{{u"duration_seconds"_s, 900}, {u"event_count"_s, 2}}}));
}

// The device-name triggers of an earlier release filtered system applications with IN lists; at the next open they
// are replaced by the current ones, and the counts they keep go on from the rows already there.
TEST_F(DatabaseSchemaTest, EarlierDeviceNameTriggersAreReplacedAndKeepCounting)
{
    addUsageRow(db(), {.key = u"code"_s, .start = localTime(2026, 3, 9, 9), .seconds = 600});
    const QString earlier = u"CREATE TRIGGER usage_device_names_insert AFTER INSERT ON usage_events WHEN "
                             "NEW.is_deleted = 0 AND (NEW.key IS NULL OR LOWER(NEW.key) NOT IN ('explorer', "
                             "'system')) BEGIN UPDATE usage_device_names SET event_count = event_count + 1 WHERE "
                             "device_id = NEW.device_id AND device_name IS NEW.device_name AND device_type IS "
                             "NEW.device_type; END"_s;
    db().exec("DROP TRIGGER usage_device_names_insert");
    db().exec(earlier.toStdString());
    reopen();

    const QString current =
        value(u"SELECT sql FROM sqlite_master WHERE name = 'usage_device_names_insert'"_s).toString();
    EXPECT_NE(current, earlier);
    EXPECT_FALSE(current.contains(u" IN ("_s));
    addUsageRow(db(), {.key = u"mail"_s, .start = localTime(2026, 3, 9, 10)});
    addUsageRow(db(), {.key = u"Explorer.EXE"_s, .start = localTime(2026, 3, 9, 11)});
    addUsageRow(db(), {.key = u"notes"_s, .start = localTime(2026, 3, 9, 12), .deviceName = u"other"_s});
    EXPECT_EQ(sql::rows(db(), u"SELECT device_name, event_count FROM usage_device_names ORDER BY device_name"_s),
              (QList<QVariantMap>{{{u"device_name"_s, u"other"_s}, {u"event_count"_s, 1}},
                                  {{u"device_name"_s, u"test-host"_s}, {u"event_count"_s, 2}}}));
    reopen(); // the current triggers are left as they are
    EXPECT_EQ(value(u"SELECT sql FROM sqlite_master WHERE name = 'usage_device_names_insert'"_s).toString(), current);
}

} // namespace
} // namespace orvane::test
