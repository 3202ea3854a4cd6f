#include "core/records/usage_event.h"
#include "store/sql.h"
#include "store/store_internals.h"
#include "store/usage_event_dao.h"
#include "support/store_test.h"

#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane::test {
namespace {

class UsageEventsTest : public StoreTest {
protected:
    QVariantMap row(const QString& id)
    {
        return sql::rows(db(), u"SELECT * FROM usage_events WHERE id = ?"_s, {id}).value(0);
    }
    UsageEventDao& dao() { return daos().usageEvents; }

    const QDateTime m_start = localTime(2026, 3, 10, 8, 0, 0);
};

TEST_F(UsageEventsTest, StoringASegmentTwiceKeepsOneRowWithTheLongerEnd)
{
    auto first = appEvent(u"editor"_s, m_start, 60);
    const QString id = dao().insertUsageEvent(first);
    const QVariantMap inserted = row(id);
    EXPECT_EQ(inserted.value(u"created_at"_s).toLongLong(), clock().nowMs());
    EXPECT_EQ(inserted.value(u"start_time"_s).toLongLong(), m_start.toMSecsSinceEpoch());

    auto longer = appEvent(u"editor"_s, m_start, 300);
    longer.type = u"work"_s;
    clock().setNow(clock().nowMs() + 5000);
    EXPECT_EQ(dao().insertUsageEvent(longer), id);

    auto shorter = appEvent(u"editor"_s, m_start, 10);
    shorter.type = u"learning"_s;
    db().exec("UPDATE usage_events SET is_synced = 1");
    EXPECT_EQ(dao().insertUsageEvent(shorter), id);

    EXPECT_EQ(count(u"usage_events"_s), 1);
    const QVariantMap merged = row(id);
    EXPECT_EQ(merged.value(u"end_time"_s).toLongLong(), m_start.addSecs(300).toMSecsSinceEpoch());
    EXPECT_EQ(merged.value(u"duration_seconds"_s).toLongLong(), 300);
    EXPECT_EQ(merged.value(u"type"_s).toString(), u"learning"_s);
    EXPECT_EQ(merged.value(u"is_synced"_s).toLongLong(), 0);
    EXPECT_EQ(merged.value(u"local_updated_at"_s).toLongLong(), clock().nowMs());
    EXPECT_EQ(merged.value(u"created_at"_s).toLongLong(), inserted.value(u"created_at"_s));
}

TEST_F(UsageEventsTest, OtherDevicesCategoriesOrStartsAreSeparateSegments)
{
    dao().insertUsageEvent(appEvent(u"editor"_s, m_start, 60));
    dao().insertUsageEvent(appEvent(u"editor"_s, m_start, 60, u"linux-other"_s));
    dao().insertUsageEvent(appEvent(u"editor"_s, m_start.addMSecs(1), 60));
    auto site = appEvent(u"editor"_s, m_start, 60);
    site.category = u"site"_s;
    dao().insertUsageEvent(site);
    EXPECT_EQ(count(u"usage_events"_s), 4);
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
    auto stored = appEvent(u"editor"_s, m_start, 60);
    stored.title = GetParam().stored;
    stored.appName = GetParam().stored;
    const QString id = dao().insertUsageEvent(stored);
    auto incoming = appEvent(u"editor"_s, m_start, 60);
    incoming.title = GetParam().incoming;
    incoming.appName = GetParam().incoming;
    dao().insertUsageEvent(incoming);
    EXPECT_EQ(row(id).value(u"title"_s), GetParam().expected);
    EXPECT_EQ(row(id).value(u"app_name"_s), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextMergeTest,
    ::testing::Values(TextMergeCase{"stored_wins", u"old"_s, u"new"_s, u"old"_s},
                      TextMergeCase{"empty_stored_takes_new", u""_s, u"new"_s, u"new"_s},
                      TextMergeCase{"null_stored_takes_new", std::nullopt, u"new"_s, u"new"_s},
                      TextMergeCase{"both_empty_is_null", u""_s, u""_s, QVariant()},
                      TextMergeCase{"stored_kept_over_null", u"old"_s, std::nullopt, u"old"_s}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UsageEventsTest, DuplicateRowsCollapseIntoTheFirstOnTheNextInsert)
{
    for (const char* id : {"a", "b", "c"}) {
        sql::execute(db(),
                     u"INSERT INTO usage_events (id, device_id, category, key, start_time, end_time, "
                      "duration_seconds, created_at) VALUES (?, ?, 'app', 'editor', ?, ?, ?, 1)"_s,
                     {QString::fromLatin1(id), kDeviceId, m_start.toMSecsSinceEpoch(),
                      m_start.addSecs(id[0] == 'b' ? 500 : 60).toMSecsSinceEpoch(), id[0] == 'b' ? 500 : 60});
    }
    EXPECT_EQ(dao().insertUsageEvent(appEvent(u"editor"_s, m_start, 30)), u"a"_s);
    EXPECT_EQ(count(u"usage_events"_s, u"is_deleted = 0"_s), 1);
    EXPECT_EQ(count(u"usage_events"_s, u"is_deleted = 1 AND local_updated_at = ?"_s, {clock().nowMs()}), 2);
    EXPECT_EQ(row(u"a"_s).value(u"duration_seconds"_s).toLongLong(), 500);
}

TEST_F(UsageEventsTest, AnEventMergedIntoATombstoneStaysDeleted)
{
    const QString id = dao().insertUsageEvent(appEvent(u"editor"_s, m_start, 60));
    db().exec("UPDATE usage_events SET is_deleted = 1");
    EXPECT_EQ(dao().insertUsageEvent(appEvent(u"editor"_s, m_start, 90)), id);
    EXPECT_EQ(count(u"usage_events"_s, u"is_deleted = 0"_s), 0);
}

TEST_F(UsageEventsTest, NegativeDurationsAreStoredAsZero)
{
    const QString id = dao().insertUsageEvent(appEvent(u"editor"_s, m_start, -40));
    EXPECT_EQ(row(id).value(u"duration_seconds"_s).toLongLong(), 0);
    dao().insertUsageEvent(appEvent(u"editor"_s, m_start, -10));
    EXPECT_EQ(row(id).value(u"duration_seconds"_s).toLongLong(), 0);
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
        store().usageTypes().setAssignment(u"app"_s, u"editor"_s, u"learning"_s);
    auto event = appEvent(u"editor"_s, m_start, 60);
    event.type = QString::fromLatin1(GetParam().ownType);
    store().usageEvents().insertEvents({event});
    EXPECT_EQ(value(u"SELECT type FROM usage_events"_s).toString(), QString::fromLatin1(GetParam().stored));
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
    store().usageEvents().insertEvents({appEvent(u"editor"_s, m_start, 60), appEvent(u"bad"_s, m_start, 60),
                               appEvent(u"shell"_s, m_start, 60)});
    EXPECT_EQ(count(u"usage_events"_s), 2);
    const QStringList failures = logLines(u"写入失败"_s);
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].contains(u"[sqlite]"_s));
    EXPECT_TRUE(failures[0].contains(u"\"key\":\"bad\""_s));
    EXPECT_EQ(logLines(u"New Event Captured"_s).size(), 2);
}

// A long batch writes its new rows many to a statement: a refused event anywhere in it, first or last of a
// statement's rows, still costs only that event, and the day totals count exactly the events stored.
TEST_F(UsageEventsTest, ARefusedEventInALongBatchCostsOnlyItself)
{
    db().exec("CREATE TRIGGER refuse BEFORE INSERT ON usage_events WHEN NEW.key LIKE 'bad%' "
              "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const QList<int> refused{0, 63, 64, 79, 99};
    QList<UsageEvent> batch;
    for (int i = 0; i < 101; ++i) {
        const QString key = (refused.contains(i) ? u"bad"_s : u"app"_s) + QString::number(i);
        batch.append(appEvent(key, m_start.addSecs(i * 60), 60));
    }
    batch.append(appEvent(u"app1"_s, m_start.addSecs(60), 90)); // the same segment again: merged, not added

    store().usageEvents().insertEvents(batch);

    EXPECT_EQ(count(u"usage_events"_s), 101 - refused.size());
    EXPECT_EQ(count(u"usage_events"_s, u"key LIKE 'bad%'"_s), 0);
    EXPECT_EQ(value(u"SELECT duration_seconds FROM usage_events WHERE key = 'app1'"_s).toLongLong(), 90);
    EXPECT_EQ(value(u"SELECT SUM(event_count) FROM usage_day_totals"_s).toLongLong(), 101 - refused.size());
    EXPECT_EQ(value(u"SELECT SUM(duration_seconds) FROM usage_day_totals"_s).toLongLong(),
              value(u"SELECT SUM(duration_seconds) FROM usage_events"_s).toLongLong());
    const QStringList failures = logLines(u"写入失败"_s);
    ASSERT_EQ(failures.size(), refused.size());
    for (const int i : refused)
        EXPECT_EQ(failures.filter(u"\"key\":\"bad%1\""_s.arg(i)).size(), 1) << i;
    EXPECT_EQ(logLines(u"New Event Captured"_s).size(), batch.size() - refused.size());
}

// A database that cannot take the batch keeps none of it and says so: the caller still holds the events.
struct RefusedBatchCase {
    const char* name;
    const char* breakDatabase;
};

class UsageBatchRefusedTest : public UsageEventsTest, public ::testing::WithParamInterface<RefusedBatchCase> {};

TEST_P(UsageBatchRefusedTest, TheWholeBatchFailsAndNothingIsStored)
{
    store().usageEvents().insertEvents({appEvent(u"before"_s, m_start.addSecs(-600), 60)});
    db().exec(GetParam().breakDatabase);
    QList<UsageEvent> batch;
    for (int i = 0; i < 50; ++i) {
        auto event = appEvent(u"app"_s + QString::number(i), m_start.addSecs(i * 60), 60);
        event.title = QString(2000, u'x');
        batch.append(event);
    }
    EXPECT_ANY_THROW(store().usageEvents().insertEvents(batch));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM usage_events"_s).toLongLong(), 1);
    EXPECT_TRUE(logLines(u"New Event Captured"_s).size() == 1) << "only the event stored before";
}

INSTANTIATE_TEST_SUITE_P(
    Database, UsageBatchRefusedTest,
    ::testing::Values(RefusedBatchCase{"full_disk", "PRAGMA max_page_count = 1"},
                      RefusedBatchCase{"column_renamed_by_a_newer_version",
                                       "ALTER TABLE usage_events RENAME COLUMN title TO window_title"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UsageEventsTest, DayReadIsTheHalfOpenLocalDayWithoutSystemAppsNewestFirst)
{
    const QDate day(2026, 3, 10);
    auto explorer = appEvent(u"files"_s, localTime(2026, 3, 10, 9), 60);
    explorer.appName = u"EXPLORER.EXE"_s;
    auto searchHost = appEvent(u"SearchHost"_s, localTime(2026, 3, 10, 9), 60);
    auto nameless = appEvent(u"terminal"_s, localTime(2026, 3, 10, 11), 60);
    nameless.appName = std::nullopt;
    auto lateEvening = appEvent(u"late"_s, localTime(2026, 3, 10, 23, 59, 59).addMSecs(500), 60);
    store().usageEvents().insertEvents({appEvent(u"first"_s, day.startOfDay(), 60),
                               appEvent(u"before"_s, day.startOfDay().addMSecs(-1), 60), explorer,
                               searchHost, nameless, lateEvening,
                               appEvent(u"next_day"_s, day.addDays(1).startOfDay(), 60)});
    db().exec("UPDATE usage_events SET is_synced = 1 WHERE key = 'first'");

    const auto events = store().usageEvents().getEventsForDate(day);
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
    EXPECT_EQ(store().usageEvents().getMaxTimestampForDate(day), 0);
    store().usageEvents().insertEvents({appEvent(u"morning"_s, localTime(2026, 3, 10, 8), 60)});
    clock().setNow(clock().nowMs() + 1000);
    store().usageEvents().insertEvents({appEvent(u"late"_s, localTime(2026, 3, 10, 23, 59, 59).addMSecs(500), 1)});
    const qint64 lateStamp = clock().nowMs();
    clock().setNow(clock().nowMs() + 1000);
    store().usageEvents().insertEvents({appEvent(u"tomorrow"_s, day.addDays(1).startOfDay(), 60)});
    EXPECT_EQ(store().usageEvents().getMaxTimestampForDate(day), lateStamp);
}

TEST_F(UsageEventsTest, DaysOfAClockChangeSpanTheirRealLength)
{
    const ScopedTimeZone berlin("Europe/Berlin");
    for (const QDate day : {QDate(2026, 3, 29), QDate(2026, 10, 25)}) { // 23 and 25 hours long
        const QDateTime lastMinute = day.addDays(1).startOfDay().addSecs(-60);
        ASSERT_EQ(lastMinute.time(), QTime(23, 59));
        store().usageEvents().insertEvents({appEvent(u"late"_s, lastMinute, 30),
                                   appEvent(u"early"_s, day.addDays(1).startOfDay(), 30)});
        ASSERT_EQ(store().usageEvents().getEventsForDate(day).size(), 1) << day.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(store().usageEvents().getEventsForDate(day).first().key, u"late"_s);
    }
}

TEST_F(UsageEventsTest, RetypingAndRenamingTouchDeletedRowsAndMarkThemUnsynced)
{
    const QString editor = dao().insertUsageEvent(appEvent(u"editor"_s, m_start, 60));
    auto site = appEvent(u"editor"_s, m_start.addSecs(60), 60);
    site.category = u"site"_s;
    const QString siteId = dao().insertUsageEvent(site);
    db().exec("UPDATE usage_events SET is_synced = 1, is_deleted = 1");

    store().usageEvents().updateTypeByKey(u"app"_s, u"editor"_s, u"work"_s);
    EXPECT_EQ(row(editor).value(u"type"_s).toString(), u"work"_s);
    EXPECT_EQ(row(siteId).value(u"type"_s).toString(), u"default"_s);
    EXPECT_EQ(row(editor).value(u"is_synced"_s).toInt(), 0);

    EXPECT_EQ(store().usageEvents().migrateType(u"life"_s, u"work"_s), 1);
    store().usageEvents().updateEventCategory(siteId, u"learning"_s);
    EXPECT_EQ(dao().updateAppNameByKey(u"editor"_s, u"Editor Pro"_s), 2);
    EXPECT_EQ(row(editor).value(u"type"_s).toString(), u"life"_s);
    EXPECT_EQ(row(siteId).value(u"type"_s).toString(), u"learning"_s);
    EXPECT_EQ(count(u"usage_events"_s, u"app_name = 'Editor Pro' AND is_synced = 0"_s), 2);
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
    event.key = u"the_key"_s;
    event.appName = GetParam().appName;
    event.title = GetParam().title;
    EXPECT_EQ(event.displayAppName(), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Names, DisplayAppNameTest,
    ::testing::Values(DisplayNameCase{"engine_shows_title", u"UNITY Hub"_s, u"My Game"_s, "My Game"},
                      DisplayNameCase{"python_shows_title", u"python3"_s, u"script.py"_s, "script.py"},
                      DisplayNameCase{"engine_without_title", u"Unity"_s, u""_s, "Unity"},
                      DisplayNameCase{"ordinary_app", u"Editor"_s, u"main.cpp"_s, "Editor"},
                      DisplayNameCase{"no_app_name", std::nullopt, u"Window"_s, "Window"},
                      DisplayNameCase{"nothing_but_key", u""_s, std::nullopt, "the_key"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UsageEventJson, HasTheColumnKeysUtcTimesAndNoNegativeDuration)
{
    UsageEvent event = appEvent(u"editor"_s, localTime(2026, 3, 10, 8), -5);
    event.deviceName = std::nullopt;
    const QJsonObject json = event.toJson();
    EXPECT_EQ(json.size(), 14);
    EXPECT_EQ(json.value(u"duration_seconds"_s).toInteger(), 0);
    EXPECT_TRUE(json.value(u"device_name"_s).isNull());
    EXPECT_TRUE(json.value(u"id"_s).isNull());
    EXPECT_EQ(json.value(u"start_time"_s).toString(),
              localTime(2026, 3, 10, 8).toUTC().toString(Qt::ISODateWithMs));
    EXPECT_TRUE(json.value(u"start_time"_s).toString().endsWith(u'Z'));
    EXPECT_EQ(json.value(u"is_synced"_s), QJsonValue(false));
}

} // namespace
} // namespace orvane::test
