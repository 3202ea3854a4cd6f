#include "settings_fixture.h"

#include "cloud/backend_task_runner.h"
#include "core/change_bus.h"
#include "ui/pages/settings/apps/app_management_data.h"
#include "ui/pages/settings/apps/tracking_rules_state.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane::settings {
namespace {

using test::runTask;

class AppsState : public test::SettingsFixture {
protected:
    QStringList typesOf(const QString& key)
    {
        QStringList types;
        for (const QVariant& v : rows(u"SELECT type FROM usage_events WHERE key = ? ORDER BY device_id"_s, {key}))
            types << v.toString();
        return types;
    }
    QVariantList rows(const QString& query, const QVariantList& values)
    {
        QVariantList out;
        // one column, every row
        const qint64 n = value(u"SELECT COUNT(*) FROM ("_s + query + u")"_s, values).toLongLong();
        for (qint64 i = 0; i < n; ++i)
            out << value(query + u" LIMIT 1 OFFSET "_s + QString::number(i), values);
        return out;
    }
    AppManagementItem itemOf(AppManagementData& data, const QString& key)
    {
        for (const auto* list : {&data.appItems(), &data.siteItems()})
            for (const AppManagementItem& item : *list)
                if (item.key == key)
                    return item;
        ADD_FAILURE() << "no item " << key.toStdString();
        return {};
    }
};

TEST_F(AppsState, ChangingTheCategoryRetypesHistoryOnlyWhenAsked)
{
    use(u"code"_s, 600);
    use(u"code"_s, 600, false, u"win-other"_s);
    use(u"slack"_s, 600);
    AppManagementData data(AppManagementContext::from(context()));
    runTask(data.loadData());

    runTask(data.changeCategory(data.shownData(u"test"_s), itemOf(data, u"slack"_s), u"work"_s, false));
    EXPECT_EQ(typesOf(u"slack"_s), QStringList{u"default"_s}); // past records keep their type
    EXPECT_EQ(itemOf(data, u"slack"_s).type, u"work"_s);         // the assignment names the item

    runTask(data.changeCategory(data.shownData(u"test"_s), itemOf(data, u"code"_s), u"study"_s, true));
    EXPECT_EQ(typesOf(u"code"_s), (QStringList{u"study"_s, u"study"_s})); // every device
    EXPECT_EQ(count(u"usage_events"_s, u"key = 'code' AND is_synced = 0"_s), 2);
    EXPECT_EQ(store().usageTypes().getAppCategoryMappings().value(u"app:code"_s), u"study"_s);
}

TEST_F(AppsState, AliasSaveSyncHistoryAndDelete)
{
    use(u"code"_s, 600);
    use(u"code"_s, 600, false, kDeviceId, test::localTime(2025, 1, 5, 9, 0, 0)); // outside the range
    AppManagementData data(AppManagementContext::from(context()));
    runTask(data.loadData());
    data.setEditingKey(u"code"_s);

    runTask(data.saveSlug(data.shownData(u"test"_s), itemOf(data, u"code"_s), u"Editor"_s));
    EXPECT_FALSE(data.editingKey());
    EXPECT_EQ(itemOf(data, u"code"_s).alias, u"Editor"_s);
    EXPECT_EQ(count(u"usage_events"_s, u"app_name = 'Editor'"_s), 0); // names change only on request

    runTask(data.syncHistory(data.shownData(u"test"_s), itemOf(data, u"code"_s), u"Editor"_s));
    EXPECT_EQ(count(u"usage_events"_s, u"app_name = 'Editor'"_s), 2); // every period

    runTask(data.deleteSlug(data.shownData(u"test"_s), itemOf(data, u"code"_s)));
    EXPECT_FALSE(itemOf(data, u"code"_s).alias);
    EXPECT_EQ(count(u"usage_events"_s, u"app_name = 'Editor'"_s), 2); // written names stay

    data.setFilter(AppStatusFilter::HasAlias);
    EXPECT_TRUE(data.filteredItems().isEmpty());
}

// A search finds an item by the alias shown at once, and no longer by one just removed.
TEST_F(AppsState, ASearchFollowsAnAliasAsItIsSavedAndRemoved)
{
    use(u"code"_s, 600);
    AppManagementData data(AppManagementContext::from(context()));
    runTask(data.loadData());
    data.setSearch(u"weixin"_s);
    EXPECT_TRUE(data.filteredItems().isEmpty());

    runTask(data.saveSlug(data.shownData(u"test"_s), itemOf(data, u"code"_s), u"微信"_s));
    ASSERT_EQ(data.filteredItems().size(), 1);
    EXPECT_EQ(data.filteredItems().first().key, u"code"_s);

    runTask(data.deleteSlug(data.shownData(u"test"_s), itemOf(data, u"code"_s)));
    EXPECT_TRUE(data.filteredItems().isEmpty());
}

TEST_F(AppsState, SummaryCountsEverythingEverRecorded)
{
    use(u"code"_s, 600, false, kDeviceId, test::localTime(2024, 6, 1, 9, 0, 0));
    use(u"slack"_s, 600, false, u"win-other"_s);
    use(u"github.com"_s, 600, true);
    store().aliases().set(u"app:code"_s, u"Editor"_s);
    store().aliases().set(u"site:github.com"_s, u"Hub"_s);
    store().aliases().set(u"device:win-other"_s, u"Laptop"_s); // not an item
    store().usageTypes().setAssignment(u"app"_s, u"gone"_s, u"work"_s); // no usage left, still counts
    const CatalogueSummary summary = store().ask<CatalogueSummary>({});
    EXPECT_EQ(summary.apps, 2);
    EXPECT_EQ(summary.sites, 1);
    EXPECT_EQ(summary.named, 2);
    EXPECT_EQ(summary.categorized, 1);
}

TEST_F(AppsState, TrackingRulesListAndAssignments)
{
    TrackingRulesState& rules = TrackingRulesState::of(context());
    waitForStoreJobs();
    ASSERT_TRUE(rules.state().hasValue());
    EXPECT_EQ(rules.state().value()->usageTypes.first().id, u"default"_s); // synthetic first

    use(u"C:\\Tools:x"_s, 60);
    runTask(rules.setAssignment(BoundStore(worker(), u"test"_s), u"app:C:\\Tools:x"_s, u"work"_s, true));
    EXPECT_EQ(store().usageTypes().getAppCategoryMappings().value(u"app:C:\\Tools:x"_s), u"work"_s); // the whole key
    EXPECT_EQ(typesOf(u"C:\\Tools:x"_s), QStringList{u"work"_s});
    runTask(rules.setAssignment(BoundStore(worker(), u"test"_s), u"site:github.com"_s, u"study"_s, false));
    EXPECT_EQ(store().usageTypes().getAppCategoryMappings().value(u"site:github.com"_s), u"study"_s);

    // A stored "default" replaces the synthetic one.
    UsageType stored = store().usageTypes().getAll().first();
    stored.id = u"default"_s;
    stored.label = u"Other"_s;
    store().usageTypes().upsert(stored);
    rules.invalidate();
    waitForStoreJobs();
    EXPECT_EQ(rules.state().value()->usageTypes.size(), store().usageTypes().getAll().size());

    // A sync that names only other tables does not reload (once the writes above have reached the bus).
    clock().advance(ChangeBus::kBatchDelayMs);
    waitForStoreJobs();
    QSignalSpy changed(&rules, &ProviderBase::changed);
    bus().notifyTable(u"tasks"_s);
    clock().advance(100);
    EXPECT_EQ(changed.count(), 0);
    bus().notifyTable(u"app_usage_types"_s);
    clock().advance(100);
    EXPECT_GE(changed.count(), 1);
}

// A change made elsewhere (another screen, a sync) shows; a write made here reloads the catalogue and the
// categories once, through the bus.
TEST_F(AppsState, ChangesMadeElsewhereShowAndAWriteHereReloadsOnce)
{
    use(u"code"_s, 600);
    TrackingRulesState& rules = TrackingRulesState::of(context());
    AppManagementData data(AppManagementContext::from(context()));
    runTask(data.loadData());
    deliverChanges();
    int catalogueLoads = 0;
    int rulesLoads = 0;
    QObject::connect(&data, &CatalogueData::loadStarted, [&] { ++catalogueLoads; });
    QObject::connect(&rules, &ProviderBase::changed, [&] { rulesLoads += rules.state().isLoading(); });

    auto alias = [](SqliteService& s) { s.aliases().set(u"app:code"_s, u"Editor"_s); };
    runTask(worker().run(std::move(alias)));
    deliverChanges();
    EXPECT_EQ(itemOf(data, u"code"_s).alias, u"Editor"_s);
    EXPECT_EQ(catalogueLoads, 1);

    catalogueLoads = 0;
    runTask(rules.addUsageType(BoundStore(worker(), u"test"_s), u"Reading"_s, u"#112233"_s));
    runTask(data.changeCategory(data.shownData(u"test"_s), itemOf(data, u"code"_s), u"reading"_s, false));
    deliverChanges();
    EXPECT_EQ(itemOf(data, u"code"_s).type, u"reading"_s);
    EXPECT_EQ(data.getTypeName(u"reading"_s), u"Reading"_s);
    EXPECT_EQ(catalogueLoads, 1) << "both writes reach the catalogue in one bus batch";
    EXPECT_EQ(rulesLoads, 1);
}
} // namespace
} // namespace orvane::settings
