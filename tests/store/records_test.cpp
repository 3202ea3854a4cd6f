#include "core/records/activity_block.h"
#include "core/records/ai_report.h"
#include "core/records/app_limit_rule.h"
#include "core/records/goal.h"
#include "core/records/notice.h"
#include "core/records/notification_preference.h"
#include "core/records/tasks.h"
#include "core/records/user_profile.h"
#include "support/fake_clock.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::localTime;

QJsonObject json(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Lenient booleans: every reader takes true, 1, "1" and "true" in any case; everything else is false.
struct FlagCase {
    const char* name;
    QJsonValue value;
    bool expected;
};

class LenientFlag : public ::testing::TestWithParam<FlagCase> {};

TEST_P(LenientFlag, ReadsTheSameInEveryRecord)
{
    const FlagCase& c = GetParam();
    QJsonObject profile{{"id", "u1"}, {"cloud_backup_enabled", c.value}};
    EXPECT_EQ(UserProfile::fromJson(profile).cloudBackupEnabled, c.expected);

    QVariantMap task{{"title", "t"}, {"is_archived", c.value.toVariant()}};
    EXPECT_EQ(Tasks::fromMap(task).isArchived, c.expected);

    QVariantMap rule{{"app_key", "code"}, {"is_enabled", c.value.toVariant()}};
    EXPECT_EQ(AppLimitRule::fromMap(rule).isEnabled, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Values, LenientFlag,
    ::testing::Values(FlagCase{"one", 1, true}, FlagCase{"textOne", "1", true}, FlagCase{"textTrue", "TRUE", true},
                      FlagCase{"boolTrue", true, true}, FlagCase{"zero", 0, false}, FlagCase{"textZero", "0", false},
                      FlagCase{"two", 2, false}, FlagCase{"null", QJsonValue(), false},
                      FlagCase{"word", "yes", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UserProfileRecord, ParsesIsoTimesAndRoundTripsInUtc)
{
    const UserProfile p = UserProfile::fromJson(
        json(R"({"id":"u1","updated_at":"2025-03-01T08:30:00.250+00:00","username":"ann","full_name":null})"));
    EXPECT_EQ(p.updatedAt.toMSecsSinceEpoch(), QDateTime(QDate(2025, 3, 1), QTime(8, 30, 0, 250), Qt::UTC).toMSecsSinceEpoch());
    EXPECT_EQ(p.username, u"ann");
    EXPECT_FALSE(p.fullName);
    EXPECT_EQ(p.toJson().value("updated_at").toString(), "2025-03-01T08:30:00.250Z");

    // A backend text with a space instead of "T" reads too.
    EXPECT_TRUE(UserProfile::fromJson(json(R"({"id":"u1","updated_at":"2025-03-01 08:30:00+00"})")).updatedAt.isValid());

    UserProfile local;
    local.id = "u1";
    local.updatedAt = localTime(2025, 7, 1, 12, 0, 0);
    EXPECT_EQ(QDateTime::fromString(local.toJson().value("updated_at").toString(), Qt::ISODateWithMs), local.updatedAt);
    EXPECT_TRUE(local.toJson().value("updated_at").toString().endsWith('Z'));
}

TEST(UserProfileRecord, MissingTimeIsTheEpochAndMalformedRowsFail)
{
    EXPECT_EQ(UserProfile::fromJson(json(R"({"id":"u1"})")).updatedAt.toMSecsSinceEpoch(), 0);
    EXPECT_THROW(UserProfile::fromJson(json(R"({"id":"u1","updated_at":"yesterday"})")), std::runtime_error);
    EXPECT_THROW(UserProfile::fromJson(json(R"({"id":7})")), std::runtime_error);
    EXPECT_THROW(UserProfile::fromJson(json(R"({"id":"u1","username":5})")), std::runtime_error);
}

TEST(NoticeRecord, MapsTypesDismissibleAndPlatforms)
{
    const struct {
        const char* type;
        NoticeType expected;
    } types[] = {{"forced_upgrade", NoticeType::forcedUpgrade}, {"whats_new", NoticeType::whatsNew},
                 {"tip", NoticeType::tip}, {"maintenance", NoticeType::maintenance},
                 {"announcement", NoticeType::announcement}, {"party", NoticeType::announcement}};
    for (const auto& c : types) {
        QJsonObject row{{"id", "n"}, {"type", c.type}, {"title", "t"}, {"body", "b"}};
        EXPECT_EQ(Notice::fromJson(row).type, c.expected) << c.type;
    }
    EXPECT_EQ(noticeTypeName(NoticeType::whatsNew), "NoticeType.whatsNew");

    QJsonObject row{{"id", "n"}, {"type", "tip"}, {"title", "t"}, {"body", "b"}, {"priority", 3},
                    {"starts_at", "2025-01-01T00:00:00Z"}};
    EXPECT_TRUE(Notice::fromJson(row).isDismissible);
    EXPECT_FALSE(Notice::fromJson(row).targetPlatforms);
    row["is_dismissible"] = false;
    row["target_platforms"] = R"(["windows","linux"])";
    const Notice n = Notice::fromJson(row);
    EXPECT_FALSE(n.isDismissible);
    EXPECT_EQ(n.targetPlatforms, (QStringList{"windows", "linux"}));

    row["target_platforms"] = QJsonArray{"linux"};
    EXPECT_EQ(Notice::fromJson(row).targetPlatforms, QStringList{"linux"});
    row["target_platforms"] = "windows";
    EXPECT_FALSE(Notice::fromJson(row).targetPlatforms);

    row.remove("title");
    EXPECT_THROW(Notice::fromJson(row), std::runtime_error);
}

TEST(AppLimitRuleRecord, ReadsLooseValues)
{
    const AppLimitRule rule = AppLimitRule::fromMap(
        {{"app_key", "code"}, {"is_enabled", "TRUE"}, {"daily_limit_minutes", "45"}, {"warning_minutes", 2.9},
         {"start_minute", QVariant()}, {"end_minute", "late"}, {"updated_at", 1'700'000'000}});
    EXPECT_TRUE(rule.isEnabled);
    EXPECT_EQ(rule.dailyLimitMinutes, 45);
    EXPECT_EQ(rule.warningMinutes, 2);
    EXPECT_EQ(rule.startMinute, 0);
    EXPECT_EQ(rule.endMinute, 0);
    EXPECT_EQ(rule.updatedAt, AppLimitRule::parseUpdatedAt(qint64(1'700'000'000'000)));
    EXPECT_EQ(AppLimitRule::parseUpdatedAt("not a date").toMSecsSinceEpoch(), 0);
    EXPECT_EQ(rule.summary().appKey, "code");
    EXPECT_THROW(AppLimitRule::fromMap({{"is_enabled", 1}}), std::runtime_error);
}

TEST(NotificationPreferenceRecord, DoNotDisturbWindows)
{
    const struct {
        const char* start;
        const char* end;
        int hour;
        int minute;
        bool expected;
    } cases[] = {
        {"23:00", "07:00", 23, 0, true},  {"23:00", "07:00", 6, 59, true},   {"23:00", "07:00", 7, 0, false},
        {"23:00", "07:00", 22, 59, false}, {"09:00", "17:00", 9, 0, true},    {"09:00", "17:00", 16, 59, true},
        {"09:00", "17:00", 17, 0, false},  {"09:00", "17:00", 8, 59, false},  {"10:00", "10:00", 10, 0, false},
        {"10:00:00", "11:00", 0, 30, true}, // a time with seconds counts as minute 0
    };
    for (const auto& c : cases) {
        NotificationPreference p;
        p.dndEnabled = true;
        p.dndStartTime = c.start;
        p.dndEndTime = c.end;
        EXPECT_EQ(p.isInDndPeriod(localTime(2025, 5, 1, c.hour, c.minute)), c.expected)
            << c.start << "-" << c.end << " at " << c.hour << ":" << c.minute;
    }
    NotificationPreference off;
    off.dndStartTime = "00:00";
    off.dndEndTime = "23:59";
    EXPECT_FALSE(off.isInDndPeriod(localTime(2025, 5, 1, 12)));
}

TEST(NotificationPreferenceRecord, MissingColumnsReadAsTheirFallbacks)
{
    const NotificationPreference p = NotificationPreference::fromMap({{"id", "p1"}});
    EXPECT_EQ(p.focusReminderMinutes, 0);
    EXPECT_EQ(p.dailySummaryTime, "21:00");
    EXPECT_EQ(p.dndStartTime, "23:00");
    EXPECT_EQ(p.emailDigestFrequency, "weekly");
    EXPECT_FALSE(p.dailySummaryEnabled);
}

TEST(TaskAndGoalRecords, DefaultsTypesAndRoundTrip)
{
    const Goal g = Goal::fromMap({{"id", 5}, {"title", "Focus"}, {"target_type", QVariant()}, {"created_at", "1000"}});
    EXPECT_EQ(g.id, u"5");
    EXPECT_EQ(g.targetType, "increase");
    EXPECT_EQ(g.metricType, "category");
    EXPECT_EQ(g.period, "daily");
    EXPECT_EQ(g.targetMinutes, 60);
    EXPECT_FALSE(g.isActive);
    EXPECT_EQ(Goal::fromMap(g.toMap()).toMap(), g.toMap());
    EXPECT_THROW(Goal::fromMap({{"title", "x"}, {"user_id", 3}}), std::runtime_error);
    EXPECT_THROW(Goal::fromMap({{"title", 3}}), std::runtime_error);

    Tasks t;
    t.title = "General Work";
    t.startTime = localTime(2025, 1, 2, 3, 4, 5);
    t.priority = 2;
    EXPECT_TRUE(t.isGeneral());
    EXPECT_EQ(Tasks::fromMap(t.toMap()).toMap(), t.toMap());
    t.title = "Generalist";
    EXPECT_FALSE(t.isGeneral());
    EXPECT_EQ(Tasks::fromMap({{"title", "x"}, {"priority", "high"}}).priority, std::nullopt);
    EXPECT_THROW(Tasks::fromMap({{"title", "x"}, {"status", 1}}), std::runtime_error);
}

TEST(BlockAndReportRecords, JsonColumnsReadLeniently)
{
    ActivityBlock b = ActivityBlock::fromMap({{"id", "b"}, {"date", "2025-01-01"}, {"apps", "[]"}, {"titles", "oops"},
                                              {"is_ai_enriched", "1"}, {"start_time", "12"}});
    EXPECT_TRUE(b.apps.isEmpty());
    EXPECT_TRUE(b.titles.isEmpty());
    EXPECT_TRUE(b.isAiEnriched);
    EXPECT_EQ(b.startTime, 12);
    EXPECT_EQ(b.blockType, "activity");
    b.apps = {"code", "shell"};
    EXPECT_EQ(ActivityBlock::fromMap(b.toMap()).apps, b.apps);

    const QVariantMap report{{"id", "r"}, {"report_type", "daily"}, {"date", "2025-01-01"}, {"highlights", "{bad"}};
    EXPECT_FALSE(AiReport::fromMap(report).highlights);
    QVariantMap good = report;
    good["highlights"] = R"({"focus":3})";
    EXPECT_EQ(AiReport::fromMap(good).highlights->value("focus").toInt(), 3);
}

} // namespace
} // namespace orvane
