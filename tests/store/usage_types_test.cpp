#include "store/commands/usage_type_commands.h"
#include "store/sql.h"
#include "store/store_internals.h"
#include "support/store_test.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace orvane::test {
namespace {

TEST(UsageTypeRecord, ReadsTimesLenientlyAndNeedsIdAndLabel)
{
    const auto type = UsageType::fromMap({{u"id"_s, u"deep_work"_s},
                                          {u"label"_s, u"Deep Work"_s},
                                          {u"created_at"_s, u"1700000000000"_s},
                                          {u"updated_at"_s, u"soon"_s}});
    EXPECT_EQ(type.createdAt.toMSecsSinceEpoch(), 1700000000000);
    EXPECT_EQ(type.updatedAt.toMSecsSinceEpoch(), 0);
    EXPECT_EQ(type.icon, u"category"_s);
    EXPECT_EQ(type.description, std::nullopt);
    EXPECT_EQ(UsageType::fromMap(type.toMap()), type);
    EXPECT_ANY_THROW(UsageType::fromMap({{u"id"_s, u"x"_s}}));
    EXPECT_ANY_THROW(UsageType::fromMap({{u"id"_s, 5}, {u"label"_s, u"x"_s}}));
}

class UsageTypesTest : public StoreTest {
protected:
    QStringList typeIds()
    {
        QStringList ids;
        for (const auto& type : store().usageTypes().getAll())
            ids.append(type.id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    QString typeOf(const QString& key) { return value(u"SELECT type FROM usage_events WHERE key = ?"_s, {key}).toString(); }

    // 20,000 uploaded events a minute apart, e1 to e20000, every third of "life" and the others of "work"; returns
    // how many are of "work".
    qint64 addWorkAndLifeEvents()
    {
        const qint64 start = localTime(2026, 3, 1).toMSecsSinceEpoch();
        execute(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                "INSERT INTO usage_events (id, category, key, type, start_time, end_time, duration_seconds, "
                "created_at, is_synced) SELECT 'e' || i, 'app', 'k' || (i % 7), "
                "CASE WHEN i % 3 = 0 THEN 'life' ELSE 'work' END, ? + i * 60000, ? + i * 60000 + 30000, 30, ?, 1 "
                "FROM n"_s,
                {start, start, start});
        return count(u"usage_events"_s, u"type = 'work'"_s);
    }
};

struct LabelCase {
    const char* name;
    const char* label;
    const char* id;
};

class AddUsageTypeTest : public UsageTypesTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(AddUsageTypeTest, IdIsTheLabelInLowerCaseWithBlanksAsUnderscores)
{
    store().usageTypes().add(QString::fromUtf8(GetParam().label), u"#101010"_s);
    const auto row = sql::rows(db(), u"SELECT * FROM usage_types WHERE id = ?"_s,
                               {QString::fromUtf8(GetParam().id)});
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row[0].value(u"label"_s).toString(), QString::fromUtf8(GetParam().label));
    EXPECT_EQ(row[0].value(u"icon"_s).toString(), u"category"_s);
    EXPECT_TRUE(row[0].value(u"description"_s).isNull());
    EXPECT_EQ(row[0].value(u"created_at"_s).toLongLong(), clock().nowMs());
}

INSTANTIATE_TEST_SUITE_P(Labels, AddUsageTypeTest,
                         ::testing::Values(LabelCase{"two_words", "Deep Work", "deep_work"},
                                           LabelCase{"double_blank", "Deep  Work", "deep__work"},
                                           LabelCase{"tab_stays", "Deep\tWork", "deep\twork"},
                                           LabelCase{"chinese", "学习 时间", "学习_时间"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UsageTypesTest, AddingALiveTypeAgainIsRefusedAndKeepsItsDescription)
{
    const QString before = value(u"SELECT description FROM usage_types WHERE id = 'work'"_s).toString();
    store().takeChangedTables();
    EXPECT_THROW(store().usageTypes().add(u"Work"_s, u"#000000"_s), std::invalid_argument);
    EXPECT_EQ(value(u"SELECT description FROM usage_types WHERE id = 'work'"_s).toString(), before);
    EXPECT_TRUE(store().takeChangedTables().isEmpty());
}

TEST_F(UsageTypesTest, AddingADeletedTypeBringsItBackWhole)
{
    store().usageTypes().deleteType(u"work"_s);
    db().exec("UPDATE usage_types SET server_updated_at = 77 WHERE id = 'work'");
    store().usageTypes().add(u"Work"_s, u"#000000"_s);
    EXPECT_TRUE(typeIds().contains(u"work"_s));
    EXPECT_EQ(value(u"SELECT color || is_deleted || server_updated_at FROM usage_types WHERE id = 'work'"_s)
                  .toString(),
              u"#00000000"_s);

    auto event = appEvent(u"editor"_s, localTime(2026, 3, 10, 8), 60);
    event.type = u"work"_s;
    store().usageEvents().insertEvents({event});
    EXPECT_EQ(typeOf(u"editor"_s), u"work"_s) << "the id is known to recording again";
}

TEST_F(UsageTypesTest, UpsertReplacesTheRowAndRevivesIt)
{
    db().exec("UPDATE usage_types SET is_deleted = 1 WHERE id = 'life'");
    UsageType life;
    life.id = u"life"_s;
    life.label = u"Home"_s;
    life.description = u"At home"_s;
    life.createdAt = localTime(2026, 1, 1);
    life.updatedAt = localTime(2026, 2, 1);
    store().usageTypes().upsert(life);
    const auto types = store().usageTypes().getAll();
    const auto found = std::find_if(types.begin(), types.end(), [](const UsageType& t) { return t.id == u"life"_s; });
    ASSERT_NE(found, types.end());
    EXPECT_EQ(*found, life);
}

TEST_F(UsageTypesTest, DeletingATypeSoftDeletesItsAssignmentsAndRetypesItsEvents)
{
    store().usageTypes().setAssignment(u"app"_s, u"editor"_s, u"work"_s);
    store().usageTypes().setAssignment(u"app"_s, u"player"_s, u"entertainment"_s);
    store().usageEvents().insertEvents({appEvent(u"editor"_s, localTime(2026, 3, 10, 8), 60)});
    db().exec("UPDATE usage_events SET is_synced = 1");
    store().takeChangedTables();

    store().usageTypes().deleteType(u"work"_s);

    EXPECT_FALSE(typeIds().contains(u"work"_s));
    EXPECT_EQ(count(u"usage_types"_s, u"id = 'work' AND is_deleted = 1"_s), 1);
    EXPECT_EQ(store().usageTypes().getAppCategoryMappings(),
              (QHash<QString, QString>{{u"app:player"_s, u"entertainment"_s}}));
    EXPECT_EQ(count(u"app_usage_types"_s, u"is_deleted = 1"_s), 1);
    EXPECT_EQ(value(u"SELECT type || is_synced FROM usage_events"_s).toString(), u"default1"_s);
    const QSet<QString> written = store().takeChangedTables();
    EXPECT_TRUE(written.contains(u"usage_types"_s));
    EXPECT_TRUE(written.contains(u"app_usage_types"_s)); // the soft-deleted assignment travels too

    // Neither the assignment nor the type is in the caches any more.
    auto next = appEvent(u"editor"_s, localTime(2026, 3, 10, 9), 60);
    next.type = u"work"_s;
    store().usageEvents().insertEvents({next});
    EXPECT_EQ(count(u"usage_events"_s, u"type = 'default'"_s), 2);
}

// A category's events move a slice at a time with jobs run between two (here a tracking batch of the category,
// whose event moves too). A move stopped half-way leaves some events moved and the others as they were, and the
// same move completes it; the day totals follow every slice.
TEST_F(UsageTypesTest, MovingACategorysEventsRunsInSlicesAndTheSameMoveCompletesOneStoppedHalfway)
{
    const qint64 work = addWorkAndLifeEvents();
    struct Stopped {};

    EXPECT_THROW(store().usageEvents().migrateType(u"learning"_s, u"work"_s, [] { throw Stopped{}; }), Stopped);
    const qint64 left = count(u"usage_events"_s, u"type = 'work'"_s);
    EXPECT_GT(left, 0);
    EXPECT_LT(left, work);
    EXPECT_EQ(count(u"usage_events"_s, u"type = 'learning'"_s), work - left);

    int pauses = 0;
    const int moved = store().usageEvents().migrateType(u"learning"_s, u"work"_s, [&] {
        if (++pauses > 1)
            return;
        auto tracked = appEvent(u"editor"_s, localTime(2026, 4, 1, 9), 60);
        tracked.type = u"work"_s;
        store().usageEvents().insertEvents({tracked});
    });
    EXPECT_GE(pauses, 1);
    EXPECT_EQ(moved, left + 1);
    EXPECT_EQ(count(u"usage_events"_s, u"type = 'work'"_s), 0);
    EXPECT_EQ(value(u"SELECT SUM(duration_seconds) FROM usage_day_totals WHERE type = 'learning'"_s).toLongLong(),
              value(u"SELECT SUM(duration_seconds) FROM usage_events WHERE type = 'learning'"_s).toLongLong());
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM usage_day_totals WHERE type = 'work'"_s).toLongLong(), 0);
}

// Moving a category's events and deleting a category both run in slices; an event that takes the category between
// two slices, recorded or retyped where the slices have passed already, is moved as well, so that none is left.
// A deletion leaves the events' is_synced as it was; a move (and a deletion into a target) has them uploaded.
struct RetypingCase {
    const char* name;
    std::function<void(SqliteService&, const SliceBreak&)> run;
    const char* target;
    bool uploadedAgain;
};

class CategoryRetyping : public UsageTypesTest, public ::testing::WithParamInterface<RetypingCase> {};

TEST_P(CategoryRetyping, MovesEveryEventThatTakesTheCategoryMeanwhile)
{
    const qint64 work = addWorkAndLifeEvents();
    const QString target = QString::fromLatin1(GetParam().target);

    int pauses = 0;
    GetParam().run(store(), [&] {
        if (++pauses > 1)
            return;
        store().usageEvents().updateEventCategory(u"e3"_s, u"work"_s); // among the first rows, passed already
        auto tracked = appEvent(u"editor"_s, localTime(2026, 4, 1, 9), 60);
        tracked.type = u"work"_s;
        store().usageEvents().insertEvents({tracked});
    });

    EXPECT_GE(pauses, 1);
    EXPECT_EQ(count(u"usage_events"_s, u"type = 'work'"_s), 0);
    EXPECT_EQ(value(u"SELECT type FROM usage_events WHERE id = 'e3'"_s).toString(), target);
    EXPECT_EQ(count(u"usage_events"_s, u"type = ? AND key = 'editor'"_s, {target}), 1);
    // e3 and the tracked event were unsynced by their own writes.
    EXPECT_EQ(count(u"usage_events"_s, u"type = ? AND is_synced = 0"_s, {target}),
              GetParam().uploadedAgain ? work + 2 : 2);
    EXPECT_EQ(value(u"SELECT SUM(duration_seconds) FROM usage_day_totals WHERE type = ?"_s, {target}).toLongLong(),
              value(u"SELECT SUM(duration_seconds) FROM usage_events WHERE type = ?"_s, {target}).toLongLong());
    EXPECT_EQ(count(u"usage_day_totals"_s, u"type = 'work'"_s), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CategoryRetyping,
    ::testing::Values(
        RetypingCase{"Moving",
                     [](SqliteService& s, const SliceBreak& pause) { s.usageEvents().migrateType(u"learning"_s, u"work"_s, pause); },
                     "learning", true},
        RetypingCase{"Deleting", [](SqliteService& s, const SliceBreak& pause) { s.usageTypes().deleteType(u"work"_s, pause); },
                     "default", false},
        RetypingCase{"DeletingIntoATarget",
                     [](SqliteService& s, const SliceBreak& pause) {
                         commands::DeleteUsageType{u"work"_s, u"learning"_s}(s, pause);
                     },
                     "learning", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UsageTypesTest, AssigningAPairAgainLeavesOneLiveRowUnderANewId)
{
    store().usageTypes().setAssignment(u"app"_s, u"editor"_s, u"work"_s);
    const QString firstId = value(u"SELECT id FROM app_usage_types"_s).toString();
    store().usageTypes().deleteType(u"work"_s);
    store().usageTypes().setAssignment(u"app"_s, u"editor"_s, u"learning"_s);
    EXPECT_EQ(count(u"app_usage_types"_s), 1);
    EXPECT_NE(value(u"SELECT id FROM app_usage_types"_s).toString(), firstId);
    EXPECT_EQ(value(u"SELECT type_id || is_deleted || device_id FROM app_usage_types"_s).toString(),
              u"learning0"_s + kDeviceId);
}

TEST_F(UsageTypesTest, BatchAssignmentAndRetypingMoveNewAndRecordedEvents)
{
    const QDateTime at = localTime(2026, 3, 10, 8);
    auto site = appEvent(u"docs.example"_s, at, 60);
    site.category = u"site"_s;
    store().usageEvents().insertEvents({appEvent(u"editor"_s, at, 60), site});
    db().exec("UPDATE usage_events SET is_synced = 1");

    const QList<UsageTypeAssignment> pairs{{u"app"_s, u"editor"_s, u"work"_s},
                                           {u"site"_s, u"docs.example"_s, u"learning"_s}};
    store().usageTypes().setAssignments(pairs);
    store().usageEvents().updateTypesByKeys(pairs);
    store().usageEvents().updateTypesByKeys({});

    EXPECT_EQ(store().usageTypes().getAppCategoryMappings().size(), 2);
    EXPECT_EQ(typeOf(u"editor"_s), u"work"_s);
    EXPECT_EQ(typeOf(u"docs.example"_s), u"learning"_s);
    EXPECT_EQ(count(u"usage_events"_s, u"is_synced = 0 AND local_updated_at = ?"_s, {clock().nowMs()}), 2);

    store().usageEvents().insertEvents({appEvent(u"editor"_s, at.addSecs(600), 60)});
    EXPECT_EQ(count(u"usage_events"_s, u"type = 'work'"_s), 2);
}

// More keys than one pass takes, and a key changed twice: every key is retyped, the later change holding.
TEST_F(UsageTypesTest, BatchRetypingOfManyKeysKeepsTheLastChangeOfEachKey)
{
    const QDateTime at = localTime(2026, 3, 10, 8);
    QList<UsageEvent> events;
    QList<UsageTypeAssignment> changes;
    for (int i = 0; i < 1200; ++i) {
        const QString key = u"app-%1"_s.arg(i);
        events.append(appEvent(key, at.addSecs(i), 1));
        changes.append({u"app"_s, key, u"work"_s});
    }
    changes.append({u"app"_s, u"app-0"_s, u"life"_s});
    store().usageEvents().insertEvents(events);

    store().usageEvents().updateTypesByKeys(changes);

    EXPECT_EQ(count(u"usage_events"_s, u"type = 'work'"_s), 1199);
    EXPECT_EQ(typeOf(u"app-0"_s), u"life"_s);
}

TEST_F(UsageTypesTest, AFailedBatchStoresNoAssignmentAndLeavesTheCacheAlone)
{
    db().exec("CREATE TRIGGER refuse BEFORE INSERT ON app_usage_types WHEN NEW.key = 'bad' "
              "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_ANY_THROW(store().usageTypes().setAssignments(
        {{u"app"_s, u"editor"_s, u"work"_s},
         {u"app"_s, u"bad"_s, u"work"_s}}));
    EXPECT_EQ(count(u"app_usage_types"_s), 0);
    store().usageEvents().insertEvents({appEvent(u"editor"_s, localTime(2026, 3, 10, 8), 60)});
    EXPECT_EQ(typeOf(u"editor"_s), u"default"_s);
    EXPECT_NO_THROW(store().account().clearAllData()) << "no transaction is left open";
}

} // namespace
} // namespace orvane::test
