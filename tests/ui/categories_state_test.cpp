#include "settings_fixture.h"
#include "support/qt_printers.h"

#include "cloud/backend_task_runner.h"
#include "ui/pages/settings/apps/app_management_data.h"
#include "ui/pages/settings/apps/tracking_rules_state.h"
#include "ui/pages/settings/categories/category_color_state.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

using test::runTask;

class CategoriesState : public test::SettingsFixture {
protected:
    std::optional<UsageType> stored(const QString& id)
    {
        for (const UsageType& type : store().usageTypes().getAll())
            if (type.id == id)
                return type;
        return std::nullopt;
    }
    UsageType described(const QString& id, const QString& label, const QString& description)
    {
        UsageType type;
        type.id = id;
        type.label = label;
        type.description = description;
        type.color = u"#111111"_s;
        type.icon = u"work_icon"_s;
        type.createdAt = test::localTime(2025, 1, 1, 8, 0, 0);
        type.updatedAt = type.createdAt;
        store().usageTypes().upsert(type);
        return type;
    }
};

TEST_F(CategoriesState, AddingTrimsRefusesBlankAndExistingNamesAndRevivesDeletedOnes)
{
    TrackingRulesState& rules = TrackingRulesState::of(context());
    runTask(rules.addUsageType(BoundStore(worker(), u"test"_s), u"  Deep Work "_s, u"#7C3AED"_s, u"Focus"_s));
    ASSERT_TRUE(stored(u"deep_work"_s));
    EXPECT_EQ(stored(u"deep_work"_s)->label, u"Deep Work"_s);
    EXPECT_EQ(stored(u"deep_work"_s)->description, u"Focus"_s);

    EXPECT_THROW(runTask(rules.addUsageType(BoundStore(worker(), u"test"_s), u"   "_s, u"#7C3AED"_s)), std::invalid_argument);
    try {
        runTask(rules.addUsageType(BoundStore(worker(), u"test"_s), u"deep work"_s, u"#EF4444"_s));
        ADD_FAILURE() << "a second deep_work was accepted";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(u"already exists"_s));
    }
    EXPECT_EQ(stored(u"deep_work"_s)->description, u"Focus"_s); // untouched

    runTask(rules.deleteUsageType(BoundStore(worker(), u"test"_s), u"deep_work"_s, std::nullopt));
    runTask(rules.addUsageType(BoundStore(worker(), u"test"_s), u"Deep Work"_s, u"#EF4444"_s));
    EXPECT_EQ(stored(u"deep_work"_s)->color, u"#EF4444"_s);
}

TEST_F(CategoriesState, RecolouringKeepsEverythingElse)
{
    const UsageType original = described(u"focus_time"_s, u"Work"_s, u"Editors and terminals"_s); // id not from label
    const qsizetype before = store().usageTypes().getAll().size();
    runTask(TrackingRulesState::of(context()).updateUsageType(BoundStore(worker(), u"test"_s), u"focus_time"_s, u"#10B981"_s));
    const UsageType after = *stored(u"focus_time"_s);
    EXPECT_EQ(after.color, u"#10B981"_s);
    EXPECT_EQ(after.description, original.description);
    EXPECT_EQ(after.icon, original.icon);
    EXPECT_EQ(after.createdAt, original.createdAt);
    EXPECT_EQ(after.label, original.label);
    EXPECT_EQ(store().usageTypes().getAll().size(), before); // no duplicate under "work"

    // The manager edits the description as well.
    runTask(TrackingRulesState::of(context()).updateUsageType(BoundStore(worker(), u"test"_s), u"focus_time"_s, u"#10B981"_s, u""_s));
    EXPECT_EQ(stored(u"focus_time"_s)->description.value_or(u"x"_s), u""_s);

    // The synthetic "default" becomes a stored category.
    runTask(TrackingRulesState::of(context()).updateUsageType(BoundStore(worker(), u"test"_s), u"default"_s, u"#64748B"_s));
    ASSERT_TRUE(stored(u"default"_s));
    EXPECT_EQ(stored(u"default"_s)->color, u"#64748B"_s);
}

TEST_F(CategoriesState, DeletingMovesRecordsToTheTargetOrToDefault)
{
    described(u"games"_s, u"Games"_s, u"Play"_s);
    described(u"fun"_s, u"Fun"_s, u"Play too"_s);
    use(u"steam"_s, 600);
    use(u"chess"_s, 600);
    execute(u"UPDATE usage_events SET type = 'games'"_s);
    store().usageTypes().setAssignment(u"app"_s, u"steam"_s, u"games"_s);
    // Goals measuring the deleted category follow its records; others stay as they are.
    const auto goal = [&](const QString& metricType, const QString& key) {
        Goal g;
        g.title = key;
        g.metricType = metricType;
        g.metricKey = key;
        return store().goals().insertGoal(g);
    };
    const QString gaming = goal(u"category"_s, u"games"_s);
    const QString both = goal(u"category"_s, u"games,fun"_s);
    const QString app = goal(u"app"_s, u"games"_s);
    const auto measured = [&](const QString& id) { return store().goals().getGoalById(id)->metricKey.value_or(QString()); };
    TrackingRulesState& rules = TrackingRulesState::of(context());

    runTask(rules.deleteUsageType(BoundStore(worker(), u"test"_s), u"games"_s, u"fun"_s));
    EXPECT_FALSE(stored(u"games"_s));
    EXPECT_EQ(count(u"usage_events"_s, u"type = 'fun'"_s), 2);
    EXPECT_FALSE(store().usageTypes().getAppCategoryMappings().contains(u"app:steam"_s)); // assignments go, not moved
    EXPECT_EQ(measured(gaming), u"fun"_s);
    EXPECT_EQ(measured(both), u"fun"_s);
    EXPECT_EQ(measured(app), u"games"_s);

    runTask(rules.deleteUsageType(BoundStore(worker(), u"test"_s), u"fun"_s, u""_s)); // an empty target is none
    EXPECT_EQ(count(u"usage_events"_s, u"type = 'default'"_s), 2);
    EXPECT_EQ(measured(gaming), u"default"_s);
    EXPECT_EQ(measured(both), u"default"_s);
}

// The settings lists show each category in the colour the home page and the insights give it.
TEST_F(CategoriesState, SettingsListsReadStoredColoursAsTheSharedStateDoes)
{
    const QStringList texts{u"#802563EB"_s, u"12#3456"_s, u"#ff0000"_s, u"#FFF"_s, u""_s, u"#GG63EB"_s};
    for (qsizetype i = 0; i < texts.size(); ++i)
        store().usageTypes().add(u"Kind"_s + QString::number(i), texts[i]);
    CategoryColorState& colours = CategoryColorState::of(context());
    waitForStoreJobs();
    ASSERT_TRUE(colours.state().hasValue());
    settings::AppManagementData lists(settings::AppManagementContext::from(context()));
    runTask(lists.loadData());

    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString id = u"kind"_s + QString::number(i);
        ASSERT_TRUE(colours.state().value()->contains(id)) << texts[i].toStdString();
        EXPECT_EQ(lists.getTypeColor(id), colours.state().value()->value(id)) << texts[i].toStdString();
    }
}

TEST_F(CategoriesState, ColoursAndRulesFollowALocalWriteThroughTheBus)
{
    CategoryColorState& colours = CategoryColorState::of(context());
    TrackingRulesState& rules = TrackingRulesState::of(context());
    waitForStoreJobs();
    ASSERT_TRUE(colours.state().hasValue());
    EXPECT_FALSE(colours.state().value()->contains(u"default"_s)); // ids without a category have no entry

    runTask(rules.addUsageType(BoundStore(worker(), u"test"_s), u"Reading"_s, u"#802563EB"_s));
    deliverChanges();
    ASSERT_TRUE(colours.state().value()->contains(u"reading"_s));
    EXPECT_EQ(colours.state().value()->value(u"reading"_s), QColor::fromRgba(0x802563EBu));
    const auto& types = rules.state().value()->usageTypes;
    EXPECT_TRUE(std::any_of(types.cbegin(), types.cend(), [](const UsageType& t) { return t.id == u"reading"; }));

    runTask(rules.deleteUsageType(BoundStore(worker(), u"test"_s), u"reading"_s, std::nullopt));
    deliverChanges();
    EXPECT_FALSE(colours.state().value()->contains(u"reading"_s));
}

QCoro::Task<> keepColours(CategoryColorState& colours, std::optional<QHash<QString, QColor>>& kept)
{
    kept = co_await colours.colors();
}

TEST_F(CategoriesState, ColoursAwaitedAcrossTwoReloadsInOneTurnArriveOnce)
{
    store().usageTypes().add(u"Reading"_s, u"#802563EB"_s);
    CategoryColorState& colours = CategoryColorState::of(context()); // its first load is under way
    std::optional<QHash<QString, QColor>> kept;
    QCoro::Task<> waiting = keepColours(colours, kept);

    colours.invalidate();
    colours.invalidate(); // the wait sees `changed` twice before it resumes

    ASSERT_TRUE(QTest::qWaitFor([&] { return kept.has_value(); }, 5000));
    EXPECT_EQ(kept->value(u"reading"_s), QColor::fromRgba(0x802563EBu));
    waitForStoreJobs();
}

} // namespace
} // namespace orvane
