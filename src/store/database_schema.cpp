#include "store/database_schema.h"

#include "core/app_log_service.h"
#include "store/activity_block_dao.h"
#include "store/ai_report_dao.h"
#include "store/ai_summary_dao.h"
#include "store/app_limit_dao.h"
#include "store/goal_dao.h"
#include "store/local_account_dao.h"
#include "store/local_data_id.h"
#include "store/notification_dao.h"
#include "store/settings_dao.h"
#include "store/slug_alias_dao.h"
#include "store/sql.h"
#include "store/sync_checkpoint_dao.h"
#include "store/sync_dao.h"
#include "store/task_dao.h"
#include "store/task_session_dao.h"
#include "store/usage_day_totals.h"
#include "store/usage_event_dao.h"
#include "store/usage_event_summaries.h"
#include "store/usage_summary_batch.h"
#include "store/usage_type_assignment_dao.h"
#include "store/usage_type_dao.h"

#include "store/device_default_stamp.h"
#include "store/savepoint.h"

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

struct DefaultCategory {
    const char* label;
    const char* color;
    const char* descriptionZh;
    const char* descriptionEn;
};

constexpr DefaultCategory kDefaultCategories[] = {
    {"Work", "#2563EB", "编程、办公、设计、写作、项目管理等专业工作活动",
     "Programming, office work, design, writing, project management and other professional activities"},
    {"Communication", "#8B5CF6", "邮件、即时通讯、视频会议、语音通话等沟通协作",
     "Email, instant messaging, video conferencing, voice calls and other communication"},
    {"Entertainment", "#F97316", "游戏、视频、音乐、社交媒体、购物等休闲娱乐",
     "Games, video, music, social media, shopping and other leisure activities"},
    {"Learning", "#22C55E", "在线课程、阅读、研究、技术文档、知识学习",
     "Online courses, reading, research, technical docs, knowledge learning"},
    {"Productivity", "#14B8A6", "笔记、日历、文件管理、效率工具、系统工具",
     "Notes, calendar, file management, productivity tools, system utilities"},
    {"Browsing", "#3B82F6", "一般网页浏览、搜索引擎、新闻资讯",
     "General web browsing, search engines, news and information"},
    {"Life", "#EC4899", "健身、理财、个人事务、休息、生活服务",
     "Fitness, finance, personal affairs, rest, lifestyle services"},
    {"Other", "#9CA3AF", "无法归入其他类别的应用或活动", "Apps or activities that do not fit into other categories"},
};

void logStepDone(int targetVersion)
{
    AppLogService::logSystem(u"SQLite migration v%1→v%2 completed"_s.arg(targetVersion - 1).arg(targetVersion));
}

} // namespace

void DatabaseSchema::create(SQLite::Database& db, qint64 nowMs, bool chinese)
{
    UsageEventDao::createTable(db);
    UsageTypeDao::createTable(db);
    UsageTypeAssignmentDao::createTable(db);
    TaskDao::createTable(db);
    TaskSessionDao::createTable(db);
    AppLimitDao::createTable(db);
    SlugAliasDao::createTable(db);
    SyncDao::createTable(db);
    SettingsDao::createTable(db);
    AiSummaryDao::createTable(db);
    SyncCheckpointDao::createTable(db);
    ActivityBlockDao::createTable(db);
    AiReportDao::createTable(db);
    GoalDao::createTable(db);
    NotificationDao::createTable(db);
    LocalAccountDao::createTable(db);
    createDeadLettersTable(db);
    createAgreedVersionsTable(db);
    createActivityBlockIndexes(db);
    createLookupIndexes(db); // a new file gets the indexes that older files receive by the upgrade steps
    insertDefaultCategories(db, nowMs, chinese);
}

void DatabaseSchema::upgrade(SQLite::Database& db, int oldVersion, int newVersion)
{
    AppLogService::logSystem(u"SQLite upgrading"_s,
                             {{u"from"_s, oldVersion}, {u"to"_s, newVersion}});
    for (int version = oldVersion + 1; version <= newVersion; ++version)
        runMigration(db, version);
}

void DatabaseSchema::runMigration(SQLite::Database& db, int targetVersion)
{
    switch (targetVersion) {
    case 2:
        migrateV1ToV2(db);
        break;
    case 3:
        migrateV2ToV3(db);
        break;
    case 4:
        migrateV3ToV4(db);
        break;
    case 5:
        migrateV4ToV5(db);
        break;
    case 6:
        migrateV5ToV6(db);
        break;
    case 7:
        migrateV6ToV7(db);
        break;
    default:
        break;
    }
}

void DatabaseSchema::ensureLocalLayout(SQLite::Database& db)
{
    LocalDataId::ensure(db);
    UsageSummaryBatch::ensure(db); // named by the summaries' triggers
    UsageDayTotals::ensure(db);
    UsageEventSummaries::ensure(db);
    // The span index (replaced by the per-day longest span), the device name index (replaced by the device
    // names table), the is_synced index, which no query reads, and the key index (the writes by key walk the time
    // index): each was written on every recorded event.
    for (const char* index :
         {"idx_usage_events_span", "idx_usage_events_device_name", "idx_usage_events_sync", "idx_usage_events_key"})
        db.exec(std::string("DROP INDEX IF EXISTS ") + index);
    // Indexes that earlier releases made differently are built again: the time index held only start and device,
    // the type and upload indexes held every event.
    for (const std::string& index :
         {std::string("CREATE INDEX idx_usage_events_time_device ON usage_events") + UsageEventDao::kTimeDeviceColumns,
          std::string(UsageEventDao::kTypeIndex), std::string(UsageEventDao::kLocalUpdatedIndex)})
        rebuildIndexIfChanged(db, index);
}

void DatabaseSchema::rebuildIndexIfChanged(SQLite::Database& db, const std::string& statement)
{
    const QString name = sql::indexName(statement);
    const QVariant existing =
        sql::scalar(db, u"SELECT sql FROM sqlite_master WHERE type = 'index' AND name = ?"_s, {name});
    if (existing.isValid() && existing.toString().toStdString() != statement) {
        db.exec("DROP INDEX " + name.toStdString());
        db.exec(statement);
    }
}

void DatabaseSchema::migrateV1ToV2(SQLite::Database& db)
{
    // Each column addition fails harmlessly when the column is there already.
    sql::tryExecute(db, u"ALTER TABLE app_limits ADD COLUMN category_id TEXT"_s);
    ActivityBlockDao::createTable(db);
    AiReportDao::createTable(db);
    GoalDao::createTable(db);
    NotificationDao::createTable(db);
    for (const char* table : {"activity_blocks", "ai_reports"}) {
        for (const char* column : {"hlc_timestamp INTEGER DEFAULT 0", "hlc_counter INTEGER DEFAULT 0",
                                   "hlc_device_id TEXT DEFAULT ''", "version_vector TEXT DEFAULT '{}'"}) {
            sql::tryExecute(db, u"ALTER TABLE %1 ADD COLUMN %2"_s
                                    .arg(QLatin1String(table), QLatin1String(column)));
        }
    }
    logStepDone(2);
}

void DatabaseSchema::migrateV2ToV3(SQLite::Database& db)
{
    createDeadLettersTable(db);
    logStepDone(3);
}

void DatabaseSchema::migrateV3ToV4(SQLite::Database& db)
{
    createActivityBlockIndexes(db);
    logStepDone(4);
}

void DatabaseSchema::migrateV4ToV5(SQLite::Database& db)
{
    createLookupIndexes(db);
    logStepDone(5);
}

void DatabaseSchema::migrateV5ToV6(SQLite::Database& db)
{
    LocalAccountDao::createTable(db);
    logStepDone(6);
}

void DatabaseSchema::migrateV6ToV7(SQLite::Database& db)
{
    createAgreedVersionsTable(db);
    logStepDone(7);
}

void DatabaseSchema::createDeadLettersTable(SQLite::Database& db)
{
    db.exec("CREATE TABLE IF NOT EXISTS sync_dead_letters (id INTEGER PRIMARY KEY AUTOINCREMENT, "
            "table_name TEXT NOT NULL, record_id TEXT NOT NULL, fail_count INTEGER DEFAULT 1, last_error TEXT, "
            "first_failed_at INTEGER NOT NULL, last_failed_at INTEGER NOT NULL, UNIQUE(table_name, record_id))");
}

// Per synced row, the version that this device and the backend last both held: its server time and a digest of its
// content (kept by the sync engine).
void DatabaseSchema::createAgreedVersionsTable(SQLite::Database& db)
{
    db.exec("CREATE TABLE IF NOT EXISTS sync_agreed_versions (table_name TEXT NOT NULL, record_id TEXT NOT NULL, "
            "server_updated_at INTEGER NOT NULL, content_digest TEXT NOT NULL, UNIQUE(table_name, record_id))");
}

void DatabaseSchema::createActivityBlockIndexes(SQLite::Database& db)
{
    db.exec("CREATE INDEX IF NOT EXISTS idx_activity_blocks_date_enriched ON activity_blocks(date, is_ai_enriched)");
    db.exec("CREATE INDEX IF NOT EXISTS idx_activity_blocks_usage_type ON activity_blocks(usage_type_id)");
}

void DatabaseSchema::createLookupIndexes(SQLite::Database& db)
{
    db.exec("CREATE INDEX IF NOT EXISTS idx_tasks_deleted_parent ON tasks(is_deleted, parent_id)");
    db.exec("CREATE INDEX IF NOT EXISTS idx_task_sessions_task_start ON task_sessions(task_id, start_time)");
    db.exec("CREATE INDEX IF NOT EXISTS idx_app_usage_types_key ON app_usage_types(key)");
    sql::createIndexIfMissing(db, UsageEventDao::kLocalUpdatedIndex);
}

void DatabaseSchema::insertDefaultCategories(SQLite::Database& db, qint64 nowMs, bool chinese)
{
    Savepoint batch(db, "default_categories"); // one transaction, also inside the creation's own
    SQLite::Statement insert(db, "INSERT OR IGNORE INTO usage_types (id, label, description, color, icon, "
                                 "created_at, updated_at, local_updated_at, server_updated_at, is_deleted) "
                                 "VALUES (?, ?, ?, ?, 'category', ?, ?, ?, 0, 0)");
    for (const auto& category : kDefaultCategories) {
        const QString label = QString::fromUtf8(category.label);
        // Edited at the default stamp: an account's own version of a category replaces this device's default.
        sql::bindValues(insert, {label.toLower(), label,
                                 QString::fromUtf8(chinese ? category.descriptionZh : category.descriptionEn),
                                 QString::fromUtf8(category.color), nowMs, kDeviceDefaultStamp, nowMs});
        insert.exec();
        insert.reset();
    }
    batch.release();
}

QStringList DatabaseSchema::defaultCategoryIds()
{
    QStringList ids;
    for (const auto& category : kDefaultCategories)
        ids.append(QString::fromUtf8(category.label).toLower());
    return ids;
}

bool DatabaseSchema::isChineseLocale(const QString& localeName)
{
    return localeName.startsWith(u"zh"_s);
}

} // namespace orvane
