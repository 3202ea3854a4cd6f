#include "cloud/sync/synced_table_catalogue.h"

#include "support/qt_printers.h"

#include <QDateTime>
#include <QJsonArray>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using namespace Qt::StringLiterals;

const qint64 kMs = QDateTime(QDate(2026, 3, 10), QTime(8, 30, 15, 250), QTimeZone::utc()).toMSecsSinceEpoch();
const QString kIso = u"2026-03-10T08:30:15.250Z"_s;

// Upload: per table, which columns go up as UTC texts and which stay integers.
struct UploadCase {
    const char* table;
    QStringList textTimes;
    QStringList integerTimes;
};

class SyncUploadConversion : public ::testing::TestWithParam<UploadCase> {};

TEST_P(SyncUploadConversion, SendsTheTablesTimeColumnsAsUtcTextAndDropsLocalColumns)
{
    const UploadCase c = GetParam();
    QVariantMap local{{u"id"_s, u"r1"_s}, {u"local_updated_at"_s, 5}, {u"is_synced"_s, 0}, {u"is_deleted"_s, 1},
                      {u"server_updated_at"_s, 7}};
    for (const QString& column : c.textTimes + c.integerTimes)
        local.insert(column, kMs);
    const QJsonObject row = synced::toServerRow(QString::fromLatin1(c.table), local, u"user-1"_s, 1);

    EXPECT_EQ(row.value(u"user_id"_s).toString(), u"user-1"_s);
    EXPECT_FALSE(row.contains(u"local_updated_at"_s));
    EXPECT_FALSE(row.contains(u"is_synced"_s));
    EXPECT_EQ(row.value(u"is_deleted"_s).toInteger(), 1);
    EXPECT_EQ(row.value(u"server_updated_at"_s).toInteger(), 7);
    for (const QString& column : c.textTimes)
        EXPECT_EQ(row.value(column).toString(), kIso) << column.toStdString();
    for (const QString& column : c.integerTimes)
        EXPECT_EQ(row.value(column).toInteger(), kMs) << column.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Tables, SyncUploadConversion,
    ::testing::Values(
        UploadCase{"usage_events", {u"start_time"_s, u"end_time"_s}, {}},
        UploadCase{"tasks",
                   {u"start_time"_s, u"end_time"_s, u"last_resume_time"_s, u"due_date"_s, u"completed_at"_s},
                   {}},
        UploadCase{"task_sessions", {u"start_time"_s, u"end_time"_s}, {}},
        UploadCase{"slug_aliases", {}, {u"updated_at"_s}}, UploadCase{"app_limits", {}, {u"updated_at"_s}},
        UploadCase{"usage_types", {}, {u"created_at"_s}}, UploadCase{"app_usage_types", {}, {u"created_at"_s}},
        UploadCase{"app_settings", {}, {u"updated_at"_s}},
        UploadCase{"activity_blocks", {}, {u"start_time"_s, u"end_time"_s}},
        UploadCase{"ai_reports", {}, {u"period_start"_s, u"period_end"_s}}, UploadCase{"goals", {}, {u"created_at"_s}},
        UploadCase{"goal_records", {}, {u"date"_s}}),
    [](const auto& info) { return std::string(info.param.table); });

TEST(SyncRowConversion, UploadTurnsTextTimesIntoMillisecondsOrNow)
{
    const QJsonObject row = synced::toServerRow(
        u"tasks"_s, {{u"updated_at"_s, kIso}, {u"created_at"_s, u"not a date"_s}, {u"start_time"_s, QVariant()}},
        u"u"_s, 42);
    EXPECT_EQ(row.value(u"updated_at"_s).toInteger(), kMs);
    EXPECT_EQ(row.value(u"created_at"_s).toInteger(), 42);
    EXPECT_TRUE(row.value(u"start_time"_s).isNull());
}

TEST(SyncRowConversion, DownloadDropsOwnerColumnsAndNormalisesValues)
{
    const QVariantMap row = synced::fromServerRow(QJsonObject{
        {u"id"_s, u"t1"_s}, {u"user_id"_s, u"u"_s}, {u"is_global"_s, true}, {u"is_deleted"_s, false},
        {u"is_enabled"_s, true}, {u"start_time"_s, kIso}, {u"end_time"_s, u"garbage"_s},
        {u"server_updated_at"_s, 1700000000123.0}, {u"version_vector"_s, QJsonObject{{u"a"_s, 1}}},
        {u"description"_s, QJsonValue::Null}});
    EXPECT_FALSE(row.contains(u"user_id"_s));
    EXPECT_FALSE(row.contains(u"is_global"_s));
    EXPECT_EQ(row.value(u"is_deleted"_s), QVariant(qint64(0)));
    EXPECT_EQ(row.value(u"is_enabled"_s), QVariant(qint64(1)));
    EXPECT_EQ(row.value(u"start_time"_s), QVariant(kMs));
    EXPECT_EQ(row.value(u"end_time"_s), QVariant(u"garbage"_s));
    EXPECT_EQ(row.value(u"server_updated_at"_s), QVariant(qint64(1700000000123)));
    EXPECT_EQ(row.value(u"version_vector"_s), QVariant(u"{\"a\":1}"_s));
    EXPECT_TRUE(row.contains(u"description"_s));
    EXPECT_TRUE(row.value(u"description"_s).isNull());
}

TEST(SyncRowConversion, RecordIdsJoinBusinessKeysAndTreatNullAsEmpty)
{
    const QVariantMap event{{u"device_id"_s, u"d"_s}, {u"category"_s, u"app"_s}, {u"key"_s, QVariant()},
                            {u"start_time"_s, qint64(12)}, {u"id"_s, u"x"_s}};
    EXPECT_EQ(synced::recordId(u"usage_events"_s, event), u"d|app||12"_s);
    EXPECT_EQ(synced::recordId(u"app_usage_types"_s, {{u"category"_s, u"app"_s}, {u"key"_s, u""_s}}), u"app|"_s);
    EXPECT_EQ(synced::recordId(u"app_usage_types"_s, {{u"category"_s, u"app"_s}}), u"app|"_s);
    EXPECT_EQ(synced::recordId(u"unknown_table"_s, {{u"id"_s, u"z"_s}}), u"z"_s);
    EXPECT_EQ(synced::identity(u"unknown_table"_s).conflictColumns, QStringList{u"id"_s});
}

TEST(SyncRowConversion, DeduplicationKeepsTheNewestChangeAndTheFirstOnATie)
{
    const auto event = [](const char* id, qint64 changed) {
        return QVariantMap{{u"id"_s, QString::fromLatin1(id)}, {u"device_id"_s, u"d"_s}, {u"category"_s, u"app"_s},
                           {u"key"_s, u"k"_s}, {u"start_time"_s, qint64(1)}, {u"local_updated_at"_s, changed}};
    };
    QVariantMap other = event("other", 1);
    other.insert(u"key"_s, u"k2"_s);
    const QList<QVariantMap> kept =
        synced::deduplicate(u"usage_events"_s, {event("a", 5), other, event("b", 9), event("c", 9)});
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[0].value(u"id"_s), QVariant(u"b"_s));
    EXPECT_EQ(kept[1].value(u"id"_s), QVariant(u"other"_s));
}

TEST(SyncRowConversion, LenientIntegersAndDeletionFlags)
{
    EXPECT_EQ(synced::safeParseInt(QVariant()), 0);
    EXPECT_EQ(synced::safeParseInt(QVariant(u"12"_s)), 12);
    EXPECT_EQ(synced::safeParseInt(QVariant(u"12.5"_s)), 0);
    EXPECT_EQ(synced::safeParseInt(QVariant(3.9)), 3);
    EXPECT_EQ(synced::safeParseInt(QVariant(QVariantList{1})), 0);
    for (const QVariant& yes : {QVariant(true), QVariant(1), QVariant(u"true"_s), QVariant(u"1"_s)})
        EXPECT_TRUE(synced::isDeleted(yes)) << yes.toString().toStdString();
    for (const QVariant& no : {QVariant(u"TRUE"_s), QVariant(2), QVariant(), QVariant(false)})
        EXPECT_FALSE(synced::isDeleted(no)) << no.toString().toStdString();
}

} // namespace
} // namespace orvane::test
