#include "store/sql.h"
#include "store/store_internals.h"
#include "support/store_test.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orvane::test {
namespace {

TEST(UsageTypeRecord, ReadsTimesLenientlyAndNeedsIdAndLabel)
{
    const auto type = UsageType::fromMap({{QStringLiteral("id"), QStringLiteral("deep_work")},
                                          {QStringLiteral("label"), QStringLiteral("Deep Work")},
                                          {QStringLiteral("created_at"), QStringLiteral("1700000000000")},
                                          {QStringLiteral("updated_at"), QStringLiteral("soon")}});
    EXPECT_EQ(type.createdAt.toMSecsSinceEpoch(), 1700000000000);
    EXPECT_EQ(type.updatedAt.toMSecsSinceEpoch(), 0);
    EXPECT_EQ(type.icon, QStringLiteral("category"));
    EXPECT_EQ(type.description, std::nullopt);
    EXPECT_EQ(UsageType::fromMap(type.toMap()), type);
    EXPECT_ANY_THROW(UsageType::fromMap({{QStringLiteral("id"), QStringLiteral("x")}}));
    EXPECT_ANY_THROW(UsageType::fromMap({{QStringLiteral("id"), 5}, {QStringLiteral("label"), QStringLiteral("x")}}));
}

class UsageTypesTest : public StoreTest {
protected:
    QStringList typeIds()
    {
        QStringList ids;
        for (const auto& type : store().getAllUsageTypes())
            ids.append(type.id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    QString typeOf(const QString& key) { return value(QStringLiteral("SELECT type FROM usage_events WHERE key = ?"), {key}).toString(); }
};

struct LabelCase {
    const char* name;
    const char* label;
    const char* id;
};

class AddUsageTypeTest : public UsageTypesTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(AddUsageTypeTest, IdIsTheLabelInLowerCaseWithBlanksAsUnderscores)
{
    store().addUsageType(QString::fromUtf8(GetParam().label), QStringLiteral("#101010"));
    const auto row = sql::rows(db(), QStringLiteral("SELECT * FROM usage_types WHERE id = ?"),
                               {QString::fromUtf8(GetParam().id)});
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row[0].value(QStringLiteral("label")).toString(), QString::fromUtf8(GetParam().label));
    EXPECT_EQ(row[0].value(QStringLiteral("icon")).toString(), QStringLiteral("category"));
    EXPECT_TRUE(row[0].value(QStringLiteral("description")).isNull());
    EXPECT_EQ(row[0].value(QStringLiteral("created_at")).toLongLong(), clock().nowMs());
}

INSTANTIATE_TEST_SUITE_P(Labels, AddUsageTypeTest,
                         ::testing::Values(LabelCase{"two_words", "Deep Work", "deep_work"},
                                           LabelCase{"double_blank", "Deep  Work", "deep__work"},
                                           LabelCase{"tab_stays", "Deep\tWork", "deep\twork"},
                                           LabelCase{"chinese", "学习 时间", "学习_时间"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UsageTypesTest, AddingALiveTypeAgainIsRefusedAndKeepsItsDescription)
{
    const QString before = value(QStringLiteral("SELECT description FROM usage_types WHERE id = 'work'")).toString();
    int changes = 0;
    store().setOnUsageTypeChanged([&changes] { ++changes; });
    EXPECT_THROW(store().addUsageType(QStringLiteral("Work"), QStringLiteral("#000000")), std::invalid_argument);
    EXPECT_EQ(value(QStringLiteral("SELECT description FROM usage_types WHERE id = 'work'")).toString(), before);
    EXPECT_EQ(changes, 0);
}

TEST_F(UsageTypesTest, AddingADeletedTypeBringsItBackWhole)
{
    store().deleteUsageType(QStringLiteral("work"));
    db().exec("UPDATE usage_types SET server_updated_at = 77 WHERE id = 'work'");
    store().addUsageType(QStringLiteral("Work"), QStringLiteral("#000000"));
    EXPECT_TRUE(typeIds().contains(QStringLiteral("work")));
    EXPECT_EQ(value(QStringLiteral("SELECT color || is_deleted || server_updated_at FROM usage_types WHERE id = 'work'"))
                  .toString(),
              QStringLiteral("#00000000"));

    auto event = appEvent(QStringLiteral("editor"), localTime(2026, 3, 10, 8), 60);
    event.type = QStringLiteral("work");
    store().insertUsageEvents({event});
    EXPECT_EQ(typeOf(QStringLiteral("editor")), QStringLiteral("work")) << "the id is known to recording again";
}

TEST_F(UsageTypesTest, UpsertReplacesTheRowAndRevivesIt)
{
    db().exec("UPDATE usage_types SET is_deleted = 1 WHERE id = 'life'");
    UsageType life;
    life.id = QStringLiteral("life");
    life.label = QStringLiteral("Home");
    life.description = QStringLiteral("At home");
    life.createdAt = localTime(2026, 1, 1);
    life.updatedAt = localTime(2026, 2, 1);
    store().upsertUsageType(life);
    const auto types = store().getAllUsageTypes();
    const auto found = std::find_if(types.begin(), types.end(), [](const UsageType& t) { return t.id == QStringLiteral("life"); });
    ASSERT_NE(found, types.end());
    EXPECT_EQ(*found, life);
}

TEST_F(UsageTypesTest, DeletingATypeSoftDeletesItsAssignmentsAndRetypesItsEvents)
{
    store().setUsageTypeAssignment(QStringLiteral("app"), QStringLiteral("editor"), QStringLiteral("work"));
    store().setUsageTypeAssignment(QStringLiteral("app"), QStringLiteral("player"), QStringLiteral("entertainment"));
    store().insertUsageEvents({appEvent(QStringLiteral("editor"), localTime(2026, 3, 10, 8), 60)});
    db().exec("UPDATE usage_events SET is_synced = 1");
    int typeChanges = 0;
    int assignmentChanges = 0;
    store().setOnUsageTypeChanged([&typeChanges] { ++typeChanges; });
    store().setOnUsageTypeAssignmentChanged([&assignmentChanges] { ++assignmentChanges; });

    store().deleteUsageType(QStringLiteral("work"));

    EXPECT_FALSE(typeIds().contains(QStringLiteral("work")));
    EXPECT_EQ(count(QStringLiteral("usage_types"), QStringLiteral("id = 'work' AND is_deleted = 1")), 1);
    EXPECT_EQ(store().getAppCategoryMappings(),
              (QHash<QString, QString>{{QStringLiteral("app:player"), QStringLiteral("entertainment")}}));
    EXPECT_EQ(count(QStringLiteral("app_usage_types"), QStringLiteral("is_deleted = 1")), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT type || is_synced FROM usage_events")).toString(), QStringLiteral("default1"));
    EXPECT_EQ(typeChanges, 1);
    EXPECT_EQ(assignmentChanges, 0);

    // Neither the assignment nor the type is in the caches any more.
    auto next = appEvent(QStringLiteral("editor"), localTime(2026, 3, 10, 9), 60);
    next.type = QStringLiteral("work");
    store().insertUsageEvents({next});
    EXPECT_EQ(count(QStringLiteral("usage_events"), QStringLiteral("type = 'default'")), 2);
}

TEST_F(UsageTypesTest, AssigningAPairAgainLeavesOneLiveRowUnderANewId)
{
    store().setUsageTypeAssignment(QStringLiteral("app"), QStringLiteral("editor"), QStringLiteral("work"));
    const QString firstId = value(QStringLiteral("SELECT id FROM app_usage_types")).toString();
    store().deleteUsageType(QStringLiteral("work"));
    store().setUsageTypeAssignment(QStringLiteral("app"), QStringLiteral("editor"), QStringLiteral("learning"));
    EXPECT_EQ(count(QStringLiteral("app_usage_types")), 1);
    EXPECT_NE(value(QStringLiteral("SELECT id FROM app_usage_types")).toString(), firstId);
    EXPECT_EQ(value(QStringLiteral("SELECT type_id || is_deleted || device_id FROM app_usage_types")).toString(),
              QStringLiteral("learning0") + kDeviceId);
}

TEST_F(UsageTypesTest, BatchAssignmentAndRetypingMoveNewAndRecordedEvents)
{
    const QDateTime at = localTime(2026, 3, 10, 8);
    auto site = appEvent(QStringLiteral("docs.example"), at, 60);
    site.category = QStringLiteral("site");
    store().insertUsageEvents({appEvent(QStringLiteral("editor"), at, 60), site});
    db().exec("UPDATE usage_events SET is_synced = 1");

    const QList<UsageTypeAssignment> pairs{{QStringLiteral("app"), QStringLiteral("editor"), QStringLiteral("work")},
                                           {QStringLiteral("site"), QStringLiteral("docs.example"), QStringLiteral("learning")}};
    store().batchSetUsageTypeAssignments(pairs);
    store().batchUpdateTypeByKeys(pairs);
    store().batchUpdateTypeByKeys({});

    EXPECT_EQ(store().getAppCategoryMappings().size(), 2);
    EXPECT_EQ(typeOf(QStringLiteral("editor")), QStringLiteral("work"));
    EXPECT_EQ(typeOf(QStringLiteral("docs.example")), QStringLiteral("learning"));
    EXPECT_EQ(count(QStringLiteral("usage_events"), QStringLiteral("is_synced = 0 AND local_updated_at = ?"), {clock().nowMs()}), 2);

    store().insertUsageEvents({appEvent(QStringLiteral("editor"), at.addSecs(600), 60)});
    EXPECT_EQ(count(QStringLiteral("usage_events"), QStringLiteral("type = 'work'")), 2);
}

TEST_F(UsageTypesTest, AFailedBatchStoresNoAssignmentAndLeavesTheCacheAlone)
{
    db().exec("CREATE TRIGGER refuse BEFORE INSERT ON app_usage_types WHEN NEW.key = 'bad' "
              "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_ANY_THROW(store().batchSetUsageTypeAssignments(
        {{QStringLiteral("app"), QStringLiteral("editor"), QStringLiteral("work")},
         {QStringLiteral("app"), QStringLiteral("bad"), QStringLiteral("work")}}));
    EXPECT_EQ(count(QStringLiteral("app_usage_types")), 0);
    store().insertUsageEvents({appEvent(QStringLiteral("editor"), localTime(2026, 3, 10, 8), 60)});
    EXPECT_EQ(typeOf(QStringLiteral("editor")), QStringLiteral("default"));
    EXPECT_NO_THROW(store().clearAllData()) << "no transaction is left open";
}

} // namespace
} // namespace orvane::test
