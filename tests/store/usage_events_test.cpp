#include "core/records/usage_event.h"
#include "store/sql.h"
#include "store/store_internals.h"
#include "store/usage_event_dao.h"
#include "support/store_test.h"

#include <QJsonObject>

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

class UsageEventsTest : public StoreTest {
protected:
    QVariantMap row(const QString& id)
    {
        return sql::rows(db(), QStringLiteral("SELECT * FROM usage_events WHERE id = ?"), {id}).value(0);
    }
    UsageEventDao& dao() { return daos().usageEvents; }

    const QDateTime m_start = localTime(2026, 3, 10, 8, 0, 0);
};

TEST_F(UsageEventsTest, StoringASegmentTwiceKeepsOneRowWithTheLongerEnd)
{
    auto first = appEvent(QStringLiteral("editor"), m_start, 60);
    const QString id = dao().insertUsageEvent(first);
    const QVariantMap inserted = row(id);
    EXPECT_EQ(inserted.value(QStringLiteral("created_at")).toLongLong(), clock().nowMs());
    EXPECT_EQ(inserted.value(QStringLiteral("start_time")).toLongLong(), m_start.toMSecsSinceEpoch());

    auto longer = appEvent(QStringLiteral("editor"), m_start, 300);
    longer.type = QStringLiteral("work");
    clock().setNow(clock().nowMs() + 5000);
    EXPECT_EQ(dao().insertUsageEvent(longer), id);

    auto shorter = appEvent(QStringLiteral("editor"), m_start, 10);
    shorter.type = QStringLiteral("learning");
    db().exec("UPDATE usage_events SET is_synced = 1");
    EXPECT_EQ(dao().insertUsageEvent(shorter), id);

    EXPECT_EQ(count(QStringLiteral("usage_events")), 1);
    const QVariantMap merged = row(id);
    EXPECT_EQ(merged.value(QStringLiteral("end_time")).toLongLong(), m_start.addSecs(300).toMSecsSinceEpoch());
    EXPECT_EQ(merged.value(QStringLiteral("duration_seconds")).toLongLong(), 300);
    EXPECT_EQ(merged.value(QStringLiteral("type")).toString(), QStringLiteral("learning"));
    EXPECT_EQ(merged.value(QStringLiteral("is_synced")).toLongLong(), 0);
    EXPECT_EQ(merged.value(QStringLiteral("local_updated_at")).toLongLong(), clock().nowMs());
    EXPECT_EQ(merged.value(QStringLiteral("created_at")).toLongLong(), inserted.value(QStringLiteral("created_at")));
}

TEST_F(UsageEventsTest, OtherDevicesCategoriesOrStartsAreSeparateSegments)
{
    dao().insertUsageEvent(appEvent(QStringLiteral("editor"), m_start, 60));
    dao().insertUsageEvent(appEvent(QStringLiteral("editor"), m_start, 60, QStringLiteral("linux-other")));
    dao().insertUsageEvent(appEvent(QStringLiteral("editor"), m_start.addMSecs(1), 60));
    auto site = appEvent(QStringLiteral("editor"), m_start, 60);
    site.category = QStringLiteral("site");
    dao().insertUsageEvent(site);
    EXPECT_EQ(count(QStringLiteral("usage_events")), 4);
}

struct TextMergeCase {
    const char* name;
    std::optional<QString> stored;
    std::optional<QString> incoming;
    QVariant expected; // invalid: NULL
};

class TextMergeTest : public UsageEventsTest, public ::testing::WithParamInterface<TextMergeCase> {};

TEST_P(TextMergeTest, TitleAndAppNameKeepTheStoredTextUnlessItIsEmpty)
{
    auto stored = appEvent(QStringLiteral("editor"), m_start, 60);
    stored.title = GetParam().stored;
    stored.appName = GetParam().stored;
    const QString id = dao().insertUsageEvent(stored);
    auto incoming = appEvent(QStringLiteral("editor"), m_start, 60);
    incoming.title = GetParam().incoming;
    incoming.appName = GetParam().incoming;
    dao().insertUsageEvent(incoming);
    EXPECT_EQ(row(id).value(QStringLiteral("title")), GetParam().expected);
    EXPECT_EQ(row(id).value(QStringLiteral("app_name")), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextMergeTest,
    ::testing::Values(TextMergeCase{"stored_wins", QStringLiteral("old"), QStringLiteral("new"), QStringLiteral("old")},
                      TextMergeCase{"empty_stored_takes_new", QStringLiteral(""), QStringLiteral("new"), QStringLiteral("new")},
                      TextMergeCase{"null_stored_takes_new", std::nullopt, QStringLiteral("new"), QStringLiteral("new")},
                      TextMergeCase{"both_empty_is_null", QStringLiteral(""), QStringLiteral(""), QVariant()},
                      TextMergeCase{"stored_kept_over_null", QStringLiteral("old"), std::nullopt, QStringLiteral("old")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UsageEventsTest, DuplicateRowsCollapseIntoTheFirstOnTheNextInsert)
{
    for (const char* id : {"a", "b", "c"}) {
        sql::execute(db(),
                     QStringLiteral("INSERT INTO usage_events (id, device_id, category, key, start_time, end_time, "
                                    "duration_seconds, created_at) VALUES (?, ?, 'app', 'editor', ?, ?, ?, 1)"),
                     {QString::fromLatin1(id), kDeviceId, m_start.toMSecsSinceEpoch(),
                      m_start.addSecs(id[0] == 'b' ? 500 : 60).toMSecsSinceEpoch(), id[0] == 'b' ? 500 : 60});
    }
    EXPECT_EQ(dao().insertUsageEvent(appEvent(QStringLiteral("editor"), m_start, 30)), QStringLiteral("a"));
    EXPECT_EQ(count(QStringLiteral("usage_events"), QStringLiteral("is_deleted = 0")), 1);
    EXPECT_EQ(count(QStringLiteral("usage_events"), QStringLiteral("is_deleted = 1 AND local_updated_at = ?"), {clock().nowMs()}), 2);
    EXPECT_EQ(row(QStringLiteral("a")).value(QStringLiteral("duration_seconds")).toLongLong(), 500);
}

TEST_F(UsageEventsTest, AnEventMergedIntoATombstoneStaysDeleted)
{
    const QString id = dao().insertUsageEvent(appEvent(QStringLiteral("editor"), m_start, 60));
    db().exec("UPDATE usage_events SET is_deleted = 1");
    EXPECT_EQ(dao().insertUsageEvent(appEvent(QStringLiteral("editor"), m_start, 90)), id);
    EXPECT_EQ(count(QStringLiteral("usage_events"), QStringLiteral("is_deleted = 0")), 0);
}

TEST_F(UsageEventsTest, NegativeDurationsAreStoredAsZero)
{
    const QString id = dao().insertUsageEvent(appEvent(QStringLiteral("editor"), m_start, -40));
    EXPECT_EQ(row(id).value(QStringLiteral("duration_seconds")).toLongLong(), 0);
    dao().insertUsageEvent(appEvent(QStringLiteral("editor"), m_start, -10));
    EXPECT_EQ(row(id).value(QStringLiteral("duration_seconds")).toLongLong(), 0);
}

struct TypeCase {
    const char* name;
    bool assigned;       // "app:editor" assigned to "learning"
    const char* ownType; // the event's own type
    const char* stored;
};

class TypeResolutionTest : public UsageEventsTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(TypeResolutionTest, AssignmentWinsThenAKnownOwnTypeThenDefault)
{
    if (GetParam().assigned)
        store().setUsageTypeAssignment(QStringLiteral("app"), QStringLiteral("editor"), QStringLiteral("learning"));
    auto event = appEvent(QStringLiteral("editor"), m_start, 60);
    event.type = QString::fromLatin1(GetParam().ownType);
    store().insertUsageEvents({event});
    EXPECT_EQ(value(QStringLiteral("SELECT type FROM usage_events")).toString(), QString::fromLatin1(GetParam().stored));
}

INSTANTIATE_TEST_SUITE_P(Types, TypeResolutionTest,
                         ::testing::Values(TypeCase{"assignment_over_known_type", true, "work", "learning"},
                                           TypeCase{"known_own_type", false, "work", "work"},
                                           TypeCase{"unknown_own_type", false, "made_up", "default"},
                                           TypeCase{"default_stays", false, "default", "default"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UsageEventsTest, ABatchSkipsAFailingEventLogsItAndStoresTheRest)
{
    db().exec("CREATE TRIGGER refuse BEFORE INSERT ON usage_events WHEN NEW.key = 'bad' "
              "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    store().insertUsageEvents({appEvent(QStringLiteral("editor"), m_start, 60), appEvent(QStringLiteral("bad"), m_start, 60),
                               appEvent(QStringLiteral("shell"), m_start, 60)});
    EXPECT_EQ(count(QStringLiteral("usage_events")), 2);
    const QStringList failures = logLines(QStringLiteral("写入失败"));
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].contains(QStringLiteral("[sqlite]")));
    EXPECT_TRUE(failures[0].contains(QStringLiteral("\"key\":\"bad\"")));
    EXPECT_EQ(logLines(QStringLiteral("New Event Captured")).size(), 2);
}

TEST_F(UsageEventsTest, DayReadIsTheHalfOpenLocalDayWithoutSystemAppsNewestFirst)
{
    const QDate day(2026, 3, 10);
    auto explorer = appEvent(QStringLiteral("files"), localTime(2026, 3, 10, 9), 60);
    explorer.appName = QStringLiteral("EXPLORER.EXE");
    auto searchHost = appEvent(QStringLiteral("SearchHost"), localTime(2026, 3, 10, 9), 60);
    auto nameless = appEvent(QStringLiteral("terminal"), localTime(2026, 3, 10, 11), 60);
    nameless.appName = std::nullopt;
    auto lateEvening = appEvent(QStringLiteral("late"), localTime(2026, 3, 10, 23, 59, 59).addMSecs(500), 60);
    store().insertUsageEvents({appEvent(QStringLiteral("first"), day.startOfDay(), 60),
                               appEvent(QStringLiteral("before"), day.startOfDay().addMSecs(-1), 60), explorer,
                               searchHost, nameless, lateEvening,
                               appEvent(QStringLiteral("next_day"), day.addDays(1).startOfDay(), 60)});
    db().exec("UPDATE usage_events SET is_synced = 1 WHERE key = 'first'");

    const auto events = store().getUsageEventsForDate(day);
    QStringList keys;
    for (const auto& event : events)
        keys.append(event.key);
    EXPECT_EQ(keys, QStringList({"late", "terminal", "first"}));
    EXPECT_TRUE(events.last().isSynced);
    EXPECT_EQ(events.last().startTime, day.startOfDay());
    EXPECT_EQ(events.last().durationSeconds, 60);
    EXPECT_EQ(events[1].appName, std::nullopt);
    ASSERT_TRUE(events[0].id);
}

TEST_F(UsageEventsTest, MaxTimestampCoversTheWholeDayIncludingItsLastSecond)
{
    const QDate day(2026, 3, 10);
    EXPECT_EQ(store().getMaxEventTimestampForDate(day), 0);
    store().insertUsageEvents({appEvent(QStringLiteral("morning"), localTime(2026, 3, 10, 8), 60)});
    clock().setNow(clock().nowMs() + 1000);
    store().insertUsageEvents({appEvent(QStringLiteral("late"), localTime(2026, 3, 10, 23, 59, 59).addMSecs(500), 1)});
    const qint64 lateStamp = clock().nowMs();
    clock().setNow(clock().nowMs() + 1000);
    store().insertUsageEvents({appEvent(QStringLiteral("tomorrow"), day.addDays(1).startOfDay(), 60)});
    EXPECT_EQ(store().getMaxEventTimestampForDate(day), lateStamp);
}

TEST_F(UsageEventsTest, DaysOfAClockChangeSpanTheirRealLength)
{
    const ScopedTimeZone berlin("Europe/Berlin");
    for (const QDate day : {QDate(2026, 3, 29), QDate(2026, 10, 25)}) { // 23 and 25 hours long
        const QDateTime lastMinute = day.addDays(1).startOfDay().addSecs(-60);
        ASSERT_EQ(lastMinute.time(), QTime(23, 59));
        store().insertUsageEvents({appEvent(QStringLiteral("late"), lastMinute, 30),
                                   appEvent(QStringLiteral("early"), day.addDays(1).startOfDay(), 30)});
        ASSERT_EQ(store().getUsageEventsForDate(day).size(), 1) << day.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(store().getUsageEventsForDate(day).first().key, QStringLiteral("late"));
    }
}

TEST_F(UsageEventsTest, RetypingAndRenamingTouchDeletedRowsAndMarkThemUnsynced)
{
    const QString editor = dao().insertUsageEvent(appEvent(QStringLiteral("editor"), m_start, 60));
    auto site = appEvent(QStringLiteral("editor"), m_start.addSecs(60), 60);
    site.category = QStringLiteral("site");
    const QString siteId = dao().insertUsageEvent(site);
    db().exec("UPDATE usage_events SET is_synced = 1, is_deleted = 1");

    store().updateTypeByKey(QStringLiteral("app"), QStringLiteral("editor"), QStringLiteral("work"));
    EXPECT_EQ(row(editor).value(QStringLiteral("type")).toString(), QStringLiteral("work"));
    EXPECT_EQ(row(siteId).value(QStringLiteral("type")).toString(), QStringLiteral("default"));
    EXPECT_EQ(row(editor).value(QStringLiteral("is_synced")).toInt(), 0);

    EXPECT_EQ(store().migrateType(QStringLiteral("life"), QStringLiteral("work")), 1);
    store().updateEventCategory(siteId, QStringLiteral("learning"));
    EXPECT_EQ(dao().updateAppNameByKey(QStringLiteral("editor"), QStringLiteral("Editor Pro")), 2);
    EXPECT_EQ(row(editor).value(QStringLiteral("type")).toString(), QStringLiteral("life"));
    EXPECT_EQ(row(siteId).value(QStringLiteral("type")).toString(), QStringLiteral("learning"));
    EXPECT_EQ(count(QStringLiteral("usage_events"), QStringLiteral("app_name = 'Editor Pro' AND is_synced = 0")), 2);
}

struct DisplayNameCase {
    const char* name;
    std::optional<QString> appName;
    std::optional<QString> title;
    const char* expected;
};

class DisplayAppNameTest : public ::testing::TestWithParam<DisplayNameCase> {};

TEST_P(DisplayAppNameTest, PicksTheMostTellingName)
{
    UsageEvent event;
    event.key = QStringLiteral("the_key");
    event.appName = GetParam().appName;
    event.title = GetParam().title;
    EXPECT_EQ(event.displayAppName(), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Names, DisplayAppNameTest,
    ::testing::Values(DisplayNameCase{"engine_shows_title", QStringLiteral("UNITY Hub"), QStringLiteral("My Game"), "My Game"},
                      DisplayNameCase{"python_shows_title", QStringLiteral("python3"), QStringLiteral("script.py"), "script.py"},
                      DisplayNameCase{"engine_without_title", QStringLiteral("Unity"), QStringLiteral(""), "Unity"},
                      DisplayNameCase{"ordinary_app", QStringLiteral("Editor"), QStringLiteral("main.cpp"), "Editor"},
                      DisplayNameCase{"no_app_name", std::nullopt, QStringLiteral("Window"), "Window"},
                      DisplayNameCase{"nothing_but_key", QStringLiteral(""), std::nullopt, "the_key"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UsageEventJson, HasTheColumnKeysUtcTimesAndNoNegativeDuration)
{
    UsageEvent event = appEvent(QStringLiteral("editor"), localTime(2026, 3, 10, 8), -5);
    event.deviceName = std::nullopt;
    const QJsonObject json = event.toJson();
    EXPECT_EQ(json.size(), 14);
    EXPECT_EQ(json.value(QStringLiteral("duration_seconds")).toInteger(), 0);
    EXPECT_TRUE(json.value(QStringLiteral("device_name")).isNull());
    EXPECT_TRUE(json.value(QStringLiteral("id")).isNull());
    EXPECT_EQ(json.value(QStringLiteral("start_time")).toString(),
              localTime(2026, 3, 10, 8).toUTC().toString(Qt::ISODateWithMs));
    EXPECT_TRUE(json.value(QStringLiteral("start_time")).toString().endsWith(u'Z'));
    EXPECT_EQ(json.value(QStringLiteral("is_synced")), QJsonValue(false));
}

} // namespace
} // namespace orvane::test
