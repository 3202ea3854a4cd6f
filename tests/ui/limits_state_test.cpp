#include "settings_fixture.h"

#include "cloud/backend_task_runner.h"
#include "ui/pages/settings/apps/catalogue.h"
#include "ui/pages/settings/limits/app_limits_settings.h"
#include "ui/pages/settings/limits/limits_data.h"
#include "ui/text/language.h"

#include <QColor>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane::settings {
namespace {

using test::localTime;
using test::runTask;

// ---- catalogue rows and ranges -------------------------------------------------------------------------------

struct RowCase {
    const char* name;
    CatalogueEntry app;
    QHash<QString, QString> aliases;
    QHash<QString, QString> assignments;
    QString displayName;
    std::optional<QString> alias;
    QString type;
    bool hasAlias;
    QString shownName;
};

class CatalogueRow : public ::testing::TestWithParam<RowCase> {};

TEST_P(CatalogueRow, BuildsTheItem)
{
    const RowCase& c = GetParam();
    const AppManagementItem item = AppManagementItem::fromApp(c.app, c.aliases, c.assignments);
    EXPECT_EQ(item.slug, u"app:"_s + item.key);
    EXPECT_EQ(item.displayName, c.displayName);
    EXPECT_EQ(item.alias, c.alias);
    EXPECT_EQ(item.type, c.type);
    EXPECT_EQ(item.hasAlias(), c.hasAlias);
    EXPECT_EQ(item.shownName(), c.shownName);
    EXPECT_EQ(item.isCategorized(), c.type != u"default");
}

const CatalogueEntry kCode{u"code"_s, u"VS Code"_s, 60, u"work"_s};

INSTANTIATE_TEST_SUITE_P(
    Cases, CatalogueRow,
    ::testing::Values(
        RowCase{"empty_name_shows_the_key", {u"code"_s, u""_s, 0, {}},
                {}, {}, u"code"_s, std::nullopt, u"default"_s, false, u"code"_s},
        RowCase{"row_type_without_assignment", kCode, {}, {}, u"VS Code"_s, std::nullopt, u"work"_s, false, u"VS Code"_s},
        RowCase{"lower_case_assignment_wins", kCode, {}, {{u"app:code"_s, u"study"_s}, {u"App:code"_s, u"fun"_s}},
                u"VS Code"_s, std::nullopt, u"study"_s, false, u"VS Code"_s},
        RowCase{"capitalised_assignment_next", kCode, {}, {{u"App:code"_s, u"fun"_s}}, u"VS Code"_s, std::nullopt,
                u"fun"_s, false, u"VS Code"_s},
        RowCase{"empty_alias_is_no_alias_but_names_the_item", kCode, {{u"code"_s, u""_s}}, {}, u"VS Code"_s, u""_s,
                u"work"_s, false, u""_s},
        RowCase{"alias", kCode, {{u"code"_s, u"Editor"_s}}, {}, u"VS Code"_s, u"Editor"_s, u"work"_s, true,
                u"Editor"_s}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CatalogueSiteRow, IsAddressedByItsHost)
{
    const AppManagementItem item
        = AppManagementItem::fromSite({u"github.com"_s, {}, 0, u"work"_s}, {}, {{u"Site:github.com"_s, u"study"_s}});
    EXPECT_EQ(item.slug, u"site:github.com"_s);
    EXPECT_EQ(item.displayName, u"github.com"_s);
    EXPECT_EQ(item.kind, u"site"_s);
    EXPECT_EQ(item.duration, 0);
    EXPECT_EQ(item.type, u"study"_s);
}

struct CatalogueRangeCase {
    const char* name;
    TimeRange range;
    QDate today;
    std::optional<QDate> first;
};

class CatalogueTimeRange : public ::testing::TestWithParam<CatalogueRangeCase> {};

TEST_P(CatalogueTimeRange, StartsAtLocalMidnight)
{
    const CatalogueRangeCase& c = GetParam();
    const std::optional<qint64> start = timeRangeStartMs(c.range, QDateTime(c.today, QTime(15, 30)));
    if (!c.first) {
        EXPECT_FALSE(start);
        return;
    }
    ASSERT_TRUE(start);
    EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(*start), c.first->startOfDay());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CatalogueTimeRange,
    ::testing::Values(CatalogueRangeCase{"day", TimeRange::Day, {2026, 3, 10}, QDate(2026, 3, 10)},
                      CatalogueRangeCase{"week_on_sunday_starts_six_days_earlier", TimeRange::Week, {2026, 3, 15}, QDate(2026, 3, 9)},
                      CatalogueRangeCase{"week_on_monday_first_of_march", TimeRange::Week, {2027, 3, 1}, QDate(2027, 3, 1)},
                      CatalogueRangeCase{"week_crosses_the_month", TimeRange::Week, {2025, 4, 2}, QDate(2025, 3, 31)},
                      CatalogueRangeCase{"month", TimeRange::Month, {2026, 3, 10}, QDate(2026, 3, 1)},
                      CatalogueRangeCase{"year", TimeRange::Year, {2026, 3, 10}, QDate(2026, 1, 1)},
                      CatalogueRangeCase{"all_is_unbounded", TimeRange::All, {2026, 3, 10}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CatalogueTexts, DurationsAndLimits)
{
    const std::pair<qint64, const char16_t*> durations[]{{59, u"0m"}, {3600, u"1h 0m"}, {3725, u"1h 2m"}, {5400, u"1h 30m"}};
    for (const auto& [seconds, text] : durations)
        EXPECT_EQ(formatDuration(seconds), QString::fromUtf16(text)) << seconds;
    const std::pair<qint64, const char16_t*> limits[]{{0, u"0m/day"}, {45, u"45m/day"}, {60, u"1h/day"},
                                                     {90, u"1h 30m/day"}, {120, u"2h/day"}};
    for (const auto& [minutes, text] : limits)
        EXPECT_EQ(formatLimit(minutes), QString::fromUtf16(text)) << minutes;
}

TEST(CatalogueTexts, LabelsFollowTheLanguage)
{
    setActiveLanguage(Language::Chinese);
    EXPECT_EQ(labelOf(LimitViewFilter::HasLimit), u"已限制"_s);
    EXPECT_EQ(labelOf(TimeRange::Week), u"本周"_s);
    EXPECT_EQ(labelOf(AppStatusFilter::NoAlias), u"未命名"_s);
    setActiveLanguage(Language::English);
    EXPECT_EQ(labelOf(MappingSort::Name), u"By Name"_s);
    EXPECT_EQ(labelOf(AppStatusFilter::Uncategorized), u"Uncategorized"_s);
}

// ---- rule editor ---------------------------------------------------------------------------------------------

struct DraftCase {
    const char* name;
    QString limit;
    QString warning;
    std::optional<qint64> storedLimit; // none: refused
    qint64 storedWarning;
    bool alert = true;
};

class LimitRuleDraft : public ::testing::TestWithParam<DraftCase> {};

TEST_P(LimitRuleDraft, ReadsOrRefusesTheFields)
{
    const DraftCase& c = GetParam();
    LimitRuleInput input;
    input.appKey = u"code"_s;
    input.limitText = c.limit;
    input.warningText = c.warning;
    input.showDialog = c.alert;
    const LimitRuleResult result = buildLimitRule(input, QDateTime::fromMSecsSinceEpoch(1000));
    if (!c.storedLimit) {
        EXPECT_FALSE(result.rule);
        EXPECT_FALSE(result.error.isEmpty());
        return;
    }
    ASSERT_TRUE(result.rule) << result.error.toStdString();
    EXPECT_EQ(result.rule->dailyLimitMinutes, *c.storedLimit);
    EXPECT_EQ(result.rule->warningMinutes, c.storedWarning);
    EXPECT_FALSE(result.rule->id);
    EXPECT_FALSE(result.rule->categoryId);
    EXPECT_EQ(result.rule->startMinute, 0);
    EXPECT_EQ(result.rule->endMinute, 1440);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LimitRuleDraft,
    ::testing::Values(DraftCase{"defaults", u"60"_s, u"5"_s, 60, 5}, DraftCase{"empty_limit_is_60", u""_s, u"5"_s, 60, 5},
                      DraftCase{"letters_in_warning_give_5", u" 30 "_s, u"abc"_s, 30, 5},
                      DraftCase{"fraction_is_60", u"12.5"_s, u"0"_s, 60, 0},
                      DraftCase{"whole_day", u"1440"_s, u"1440"_s, 1440, 1440},
                      DraftCase{"zero_blocks_all_day", u"0"_s, u"0"_s, 0, 0},
                      DraftCase{"zero_keeps_its_reminder_unchecked", u"0"_s, u"5"_s, 0, 5},
                      DraftCase{"negative_refused", u"-10"_s, u"0"_s, std::nullopt, 0},
                      DraftCase{"over_a_day_refused", u"1441"_s, u"5"_s, std::nullopt, 0},
                      DraftCase{"negative_warning_refused", u"30"_s, u"-1"_s, std::nullopt, 0},
                      DraftCase{"warning_past_limit_refused", u"30"_s, u"31"_s, std::nullopt, 0},
                      DraftCase{"hidden_warning_past_limit_is_kept", u"3"_s, u"5"_s, 3, 5, false},
                      DraftCase{"hidden_warning_is_stored_as_read", u"30"_s, u"abc"_s, 30, 5, false}),
    [](const auto& info) { return std::string(info.param.name); });

class LimitsState : public test::SettingsFixture {};

TEST_F(LimitsState, EditingARuleKeepsItsIdentityAndHours)
{
    AppLimitRule stored;
    stored.appKey = u"category:games"_s;
    stored.categoryId = u"games"_s;
    stored.dailyLimitMinutes = 30;
    stored.startMinute = 540;
    stored.endMinute = 1020;
    stored.deviceId = u"win-other"_s;
    const QString id = store().limits().upsert(stored);
    const AppLimitRule existing = *store().limits().getByKey(u"category:games"_s);

    LimitRuleInput input;
    input.appKey = existing.appKey;
    input.categoryId = u"games"_s;
    input.existing = existing;
    input.limitText = u"90"_s;
    input.autoClose = true;
    const LimitRuleResult result = buildLimitRule(input, clock().now());
    ASSERT_TRUE(result.rule);
    runTask(AppLimitsSettings::of(context()).saveRule(BoundStore(worker(), u"test"_s), *result.rule));

    const AppLimitRule saved = *store().limits().getByKey(u"category:games"_s);
    EXPECT_EQ(saved.id, id);
    EXPECT_EQ(saved.deviceId, u"win-other"_s);
    EXPECT_EQ(saved.categoryId, u"games"_s);
    EXPECT_EQ(saved.startMinute, 540);
    EXPECT_EQ(saved.endMinute, 1020);
    EXPECT_EQ(saved.dailyLimitMinutes, 90);
    EXPECT_TRUE(saved.isAutoClose);
    EXPECT_EQ(count(u"app_limits"_s), 1);
}

// ---- rule writes and the enforcer ----------------------------------------------------------------------------

TEST_F(LimitsState, EveryWriteStoresAndRefreshesTheEnforcer)
{
    AppLimitsSettings& rules = AppLimitsSettings::of(context());
    AppLimitRule rule;
    rule.appKey = u"code"_s;
    rule.dailyLimitMinutes = 30;
    runTask(rules.saveRule(BoundStore(worker(), u"test"_s), rule));
    rule.dailyLimitMinutes = 45;
    runTask(rules.saveRule(BoundStore(worker(), u"test"_s), rule)); // replaces the rule of the key
    EXPECT_EQ(enforcer.refreshes, 2);
    ASSERT_EQ(store().limits().getAll().size(), 1);
    EXPECT_EQ(store().limits().getAll().first().dailyLimitMinutes, 45);

    const QString id = *store().limits().getByKey(u"code"_s)->id;
    runTask(rules.toggleRule(u"code"_s, false));
    EXPECT_EQ(enforcer.refreshes, 3);
    EXPECT_FALSE(store().limits().getByKey(u"code"_s)->isEnabled);
    EXPECT_EQ(store().limits().getByKey(u"code"_s)->id, id);

    runTask(rules.toggleRule(u"nothing"_s, true)); // no rule: nothing, not even a refresh
    EXPECT_EQ(enforcer.refreshes, 3);

    runTask(rules.deleteRule(BoundStore(worker(), u"test"_s), u"nothing"_s)); // completes and still refreshes
    runTask(rules.deleteRule(BoundStore(worker(), u"test"_s), u"code"_s));
    EXPECT_EQ(enforcer.refreshes, 5);
    EXPECT_TRUE(store().limits().getAll().isEmpty());
}

TEST_F(LimitsState, AFailingEnforcerLeavesTheRuleStored)
{
    enforcer.throws = true;
    AppLimitRule rule;
    rule.appKey = u"code"_s;
    rule.dailyLimitMinutes = 30;
    EXPECT_NO_THROW(runTask(AppLimitsSettings::of(context()).saveRule(BoundStore(worker(), u"test"_s), rule)));
    EXPECT_EQ(enforcer.refreshes, 1);
    EXPECT_TRUE(store().limits().getByKey(u"code"_s));
}

// ---- the limits catalogue ------------------------------------------------------------------------------------

TEST_F(LimitsState, LoadsFiltersAndSortsTheCatalogue)
{
    use(u"code"_s, 3600);
    use(u"slack"_s, 600);
    use(u"zoom"_s, 1200);
    use(u"github.com"_s, 900, true);
    store().aliases().set(u"app:zoom"_s, u""_s); // an empty alias: no alias, yet the name it sorts by
    AppLimitRule disabled;
    disabled.appKey = u"slack"_s;
    disabled.isEnabled = false;
    disabled.dailyLimitMinutes = 20;
    store().limits().upsert(disabled);
    store().usageTypes().setAssignment(u"site"_s, u"github.com"_s, u"work"_s);
    store().usageTypes().setAssignment(u"app"_s, u"code"_s, u"work"_s);

    LimitsData data(LimitsContext::from(context()));
    runTask(data.loadData());
    EXPECT_FALSE(data.isLoading());
    EXPECT_TRUE(data.tabsShown());
    const auto keys = [&] {
        QStringList k;
        for (const AppManagementItem& item : data.filteredItems())
            k << item.key;
        return k;
    };
    EXPECT_EQ(keys(), (QStringList{u"code"_s, u"zoom"_s, u"slack"_s}));
    data.setFilter(LimitViewFilter::HasLimit); // a disabled rule is a rule
    EXPECT_EQ(keys(), QStringList{u"slack"_s});
    data.setFilter(LimitViewFilter::All);
    data.setSort(MappingSort::Name);
    EXPECT_EQ(keys(), (QStringList{u"zoom"_s, u"code"_s, u"slack"_s}));
    data.setSearch(u"   "_s);
    EXPECT_EQ(keys().size(), 3);
    data.setSearch(u" SLA "_s);
    EXPECT_EQ(keys(), QStringList{u"slack"_s});

    EXPECT_EQ(data.getCategoryDuration(u"work"_s), 3600 + 900); // sites count too
    EXPECT_EQ(data.getAppCountForType(u"work"_s), 2);
    EXPECT_EQ(data.getTypeName(u"nosuch"_s), u"nosuch"_s);
    EXPECT_EQ(data.getTypeColor(u"nosuch"_s), QColor::fromRgba(0x809E9E9Eu)); // the grey of an unreadable colour
    ASSERT_FALSE(data.usageTypes().isEmpty());
    EXPECT_EQ(data.usageTypes().first().id, u"default"_s); // synthetic, first

    data.setViewMode(1);
    EXPECT_TRUE(data.search().isEmpty());
    const QList<UsageType> categories = data.filteredCategories();
    ASSERT_FALSE(categories.isEmpty());
    EXPECT_EQ(categories.first().id, u"work"_s); // the most used type first
}

TEST_F(LimitsState, OpensOnTheWebsitesWhenThereAreNoApplications)
{
    LimitsData data(LimitsContext::from(context()));
    runTask(data.loadData());
    EXPECT_EQ(data.tab(), u"app"_s); // neither: stays
    use(u"github.com"_s, 900, true);
    runTask(data.loadData());
    EXPECT_EQ(data.tab(), u"site"_s);
    EXPECT_FALSE(data.tabsShown());
}

TEST_F(LimitsState, RangeAndDeviceNarrowTheUsage)
{
    use(u"code"_s, 600);
    use(u"code"_s, 1200, false, u"win-other"_s);
    use(u"code"_s, 3000, false, kDeviceId, localTime(2026, 2, 20, 9, 0, 0));
    LimitsData data(LimitsContext::from(context()));
    runTask(data.loadData());
    ASSERT_EQ(data.appItems().size(), 1);
    EXPECT_EQ(data.appItems().first().duration, 1800); // this month, both devices
    runTask(data.setSelectedDeviceId(u"win-other"_s));
    EXPECT_EQ(data.appItems().first().duration, 1200);
    EXPECT_EQ(data.devices().size(), 2);
    runTask(data.setSelectedDeviceId(std::nullopt));
    runTask(data.setTimeRange(TimeRange::All));
    EXPECT_EQ(data.appItems().first().duration, 4800);
}

TEST_F(LimitsState, RuleWritesReloadKeepingTheScrollAndOfferUncoveredCategories)
{
    use(u"code"_s, 600);
    LimitsData data(LimitsContext::from(context()));
    runTask(data.loadData());
    const qsizetype types = data.usageTypes().size();
    EXPECT_EQ(data.addCategoryCandidates().size(), types);

    QList<bool> preserved;
    QObject::connect(&data, &CatalogueData::loadFinished, [&](bool preserve) { preserved << preserve; });
    AppLimitRule rule;
    rule.appKey = categoryRuleKey(u"default"_s);
    rule.categoryId = u"default"_s;
    rule.isEnabled = false;
    rule.dailyLimitMinutes = 60;
    runTask(data.saveRule(data.shownData(u"test"_s), rule));
    deliverChanges();
    EXPECT_EQ(preserved, QList<bool>{true});
    ASSERT_TRUE(data.getCategoryRule(u"default"_s));
    EXPECT_EQ(data.addCategoryCandidates().size(), types - 1); // a disabled rule counts
    runTask(data.toggleAppRule(rule.appKey, true));
    deliverChanges();
    EXPECT_TRUE(data.getCategoryRule(u"default"_s)->isEnabled);
    runTask(data.deleteRule(data.shownData(u"test"_s), rule.appKey));
    deliverChanges();
    EXPECT_FALSE(data.getCategoryRule(u"default"_s));
    EXPECT_EQ(enforcer.refreshes, 3);
}

TEST_F(LimitsState, AFailedLoadKeepsTheListsAndReportsTheError)
{
    use(u"code"_s, 600);
    LimitsData data(LimitsContext::from(context()));
    runTask(data.loadData());
    execute(u"DROP TABLE app_limits"_s);
    runTask(data.loadData());
    EXPECT_FALSE(data.isLoading());
    EXPECT_FALSE(data.loadError().isEmpty());
    EXPECT_EQ(data.appItems().size(), 1);
}

TEST_F(LimitsState, RulesWrittenElsewhereShowAndAWriteHereReloadsOnce)
{
    use(u"code"_s, 600);
    AppLimitsSettings& limits = AppLimitsSettings::of(context());
    LimitsData data(LimitsContext::from(context()));
    runTask(data.loadData());
    deliverChanges();
    int limitLoads = 0;
    QObject::connect(&limits, &ProviderBase::changed, [&] { limitLoads += limits.state().isLoading(); });

    AppLimitRule rule;
    rule.appKey = u"code"_s;
    rule.dailyLimitMinutes = 30;
    rule.updatedAt = clock().now();
    auto write = [rule](SqliteService& s) { s.limits().upsert(rule); }; // a sync, say
    runTask(worker().run(std::move(write)));
    deliverChanges();
    ASSERT_TRUE(data.ruleOf(u"code"_s).has_value());
    EXPECT_EQ(data.ruleOf(u"code"_s)->dailyLimitMinutes, 30);
    ASSERT_EQ(limits.state().value()->size(), 1);
    EXPECT_EQ(limitLoads, 1);

    limitLoads = 0;
    runTask(data.toggleAppRule(u"code"_s, false));
    deliverChanges();
    EXPECT_FALSE(data.ruleOf(u"code"_s)->isEnabled);
    EXPECT_FALSE(limits.state().value()->first().isEnabled);
    EXPECT_EQ(limitLoads, 1);
}
} // namespace
} // namespace orvane::settings
