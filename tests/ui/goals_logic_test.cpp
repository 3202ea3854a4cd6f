#include "goals_fixture.h"
#include "language_guard.h"
#include "ui/pages/goals/goal_form.h"
#include "ui/pages/goals/goal_history.h"
#include "ui/pages/goals/goal_logic.h"
#include "ui/pages/goals/goal_templates.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

using goals::GoalFilter;

Goal goal(const QString& id, const QString& period = u"daily"_s, const QString& type = u"increase"_s)
{
    Goal g;
    g.id = id;
    g.title = id;
    g.period = period;
    g.targetType = type;
    return g;
}

QStringList ids(const QList<Goal>& goals)
{
    QStringList out;
    for (const Goal& g : goals)
        out << *g.id;
    return out;
}

TEST(GoalLogic, FormatsMinutes)
{
    const std::pair<qint64, const char*> cases[] = {{5, "5m"}, {45, "45m"}, {60, "1h"}, {95, "1h 35m"}, {150, "2h 30m"}, {480, "8h"}};
    for (const auto& [minutes, expected] : cases)
        EXPECT_EQ(goals::formatMinutes(minutes), QString::fromLatin1(expected)) << minutes;
}

TEST(GoalLogic, FiltersKeepTheListOrder)
{
    const QList<Goal> all{goal(u"a"_s, u"weekly"_s), goal(u"b"_s, u"daily"_s, u"decrease"_s), goal(u"c"_s), goal(u"inactive"_s)};
    GoalEvaluations progress;
    progress.insert(u"a"_s, {60, 60, 1.0, true});
    progress.insert(u"b"_s, {90, 60, 1.5, false});
    progress.insert(u"c"_s, {10, 60, 0.16, false});
    const std::pair<GoalFilter, QStringList> cases[] = {
        {GoalFilter::All, {u"a"_s, u"b"_s, u"c"_s, u"inactive"_s}},
        {GoalFilter::Achieved, {u"a"_s}},
        {GoalFilter::InProgress, {u"b"_s, u"c"_s, u"inactive"_s}},
        {GoalFilter::AtLeast, {u"a"_s, u"c"_s, u"inactive"_s}},
        {GoalFilter::NoMoreThan, {u"b"_s}},
        {GoalFilter::Daily, {u"b"_s, u"c"_s, u"inactive"_s}},
        {GoalFilter::Weekly, {u"a"_s}},
    };
    for (const auto& [filter, expected] : cases)
        EXPECT_EQ(ids(goals::applyFilter(all, progress, filter)), expected) << int(filter);
    EXPECT_TRUE(goals::applyFilter(all, {}, GoalFilter::Achieved).isEmpty()) << "progress still loading";
    EXPECT_EQ(goals::toggledFilter(GoalFilter::Daily, GoalFilter::Daily), GoalFilter::All);
    EXPECT_EQ(goals::toggledFilter(GoalFilter::All, GoalFilter::All), GoalFilter::All);
    EXPECT_EQ(goals::toggledFilter(GoalFilter::Daily, GoalFilter::Weekly), GoalFilter::Weekly);
}

TEST(GoalLogic, DropsReorderAroundGoalsHiddenByTheFilter)
{
    const QList<Goal> all{goal(u"A"_s, u"weekly"_s), goal(u"B"_s), goal(u"C"_s)};
    const QList<Goal> daily = goals::applyFilter(all, {}, GoalFilter::Daily); // B, C
    struct Case {
        const char* name;
        QList<Goal> shown;
        int from, to;
        QStringList expected;
    };
    const Case cases[] = {
        {"C above B", daily, 1, 0, {u"A"_s, u"C"_s, u"B"_s}},
        {"B below C", daily, 0, 2, {u"A"_s, u"C"_s, u"B"_s}},
        {"back in place", daily, 0, 1, {u"A"_s, u"B"_s, u"C"_s}},
        {"first to the end", all, 0, 3, {u"B"_s, u"C"_s, u"A"_s}},
        {"last to the top", all, 2, 0, {u"C"_s, u"A"_s, u"B"_s}},
    };
    for (const Case& c : cases) {
        const auto order = goals::reordered(all, c.shown, c.from, c.to);
        ASSERT_TRUE(order) << c.name;
        EXPECT_EQ(ids(*order), c.expected) << c.name;
    }
    EXPECT_FALSE(goals::reordered(all, daily, 0, 5));
    EXPECT_FALSE(goals::reordered(all, {goal(u"stranger"_s), goal(u"B"_s)}, 0, 1));
}

TEST(GoalLogic, ProgressColourThresholds)
{
    EXPECT_EQ(goals::progressColor(0.6, false), QColor::fromRgba(0xFF2563EB));
    EXPECT_EQ(goals::progressColor(0.61, false), goals::decreaseColor());
    EXPECT_EQ(goals::progressColor(1.5, false), goals::decreaseColor());
    EXPECT_EQ(goals::progressColor(0.0, true), goals::increaseColor());
}

TEST(GoalLogic, QuickLogTakesWholeMinutesAboveZeroUpToThePeriodsMinutes)
{
    Goal daily = goal(u"d"_s);
    Goal weekly = goal(u"w"_s, u"weekly"_s);
    EXPECT_EQ(goals::quickLogMaximum(daily), 1440);
    EXPECT_EQ(goals::quickLogMaximum(weekly), 10080);
    const std::pair<const char*, std::optional<qint64>> cases[] = {
        {"45", 45}, {" 1440 ", 1440}, {"20000", 20000}, {"0", std::nullopt}, {"-5", std::nullopt},
        {"", std::nullopt}, {"abc", std::nullopt},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(goals::typedMinutes(QString::fromLatin1(input)), expected) << input;
    EXPECT_EQ(goals::steppedMinutes(0, -30, 1440), 0);
    EXPECT_EQ(goals::steppedMinutes(30, 30, 1440), 60);
    EXPECT_EQ(goals::steppedMinutes(1430, 30, 1440), 1440);
}

class GoalHistoryFigures : public test::GoalsFixture {};

TEST_F(GoalHistoryFigures, ThirtyCalendarDaysAndTheFirstRecordOfADayDecides)
{
    const QString id = addGoal({.title = u"Focus"_s, .target = 60});
    addRecord(id, 0, 30, 60, false);
    addRecord(id, 1, 120, 60, true);
    addRecord(id, 1, 10, 60, false); // a second record of that day
    addRecord(id, 29, 60, 60, true);
    addRecord(id, 30, 60, 60, true); // the day before the 30 days
    // Late in the evening: "30 days" still starts at midnight 29 days ago.
    clock().setNow(clock().now().date().startOfDay().addSecs(23 * 3600).toMSecsSinceEpoch());

    const QList<GoalRecord> records = store().ask<GoalRecordsAnswer>({id, clock().now().date(), 30}).records;
    ASSERT_EQ(records.size(), 4);
    const goals::HistoryFigures figures = goals::historyFigures(records);
    EXPECT_EQ(figures.total, 4);
    EXPECT_EQ(figures.achieved, 2);
    EXPECT_EQ(figures.achievementRate, 50);
    EXPECT_EQ(goals::historyFigures({}).achievementRate, 0);

    const QList<QDate> week = goals::lastDays(clock().now().date(), 7);
    EXPECT_EQ(week.last(), clock().now().date());
    EXPECT_EQ(goals::weekScale(records, week, 60), 120);
    EXPECT_EQ(goals::weekScale({}, week, 0), 1);
    const GoalRecord* yesterday = goals::recordOn(records, clock().now().date().addDays(-1));
    ASSERT_NE(yesterday, nullptr);
    EXPECT_DOUBLE_EQ(goals::recordRatio(yesterday), 1.0);
    EXPECT_DOUBLE_EQ(goals::recordRatio(nullptr), 0.0);
}

TEST_F(GoalHistoryFigures, CalendarDaysAcrossAClockChange)
{
    test::ScopedTimeZone zone("Europe/Berlin");
    clock().setNow(test::localTime(2026, 3, 30, 8, 0, 0).toMSecsSinceEpoch()); // the day after the spring change
    const QList<QDate> days = goals::lastDays(clock().now().date(), 7);
    EXPECT_EQ(days.first(), QDate(2026, 3, 24));
    EXPECT_EQ(days.last(), QDate(2026, 3, 30));
    const QString id = addGoal({.title = u"Focus"_s});
    addRecord(id, 6, 10, 60, false);
    EXPECT_EQ(store().ask<GoalRecordsAnswer>({id, clock().now().date(), 7}).records.size(), 1);
}

class GoalTemplates : public test::GoalsFixture {};

TEST_F(GoalTemplates, SummariesAndTitlesInBothLanguages)
{
    {
        test::LanguageGuard english(Language::English);
        QStringList summaries;
        for (const GoalTemplate& t : goals::goalTemplates())
            summaries << goals::templateSummary(t);
        EXPECT_EQ(summaries, (QStringList{u"≥ At least · 4h · Daily"_s, u"≤ No more than · 1h · Daily"_s,
                                          u"≥ At least · 30m · Daily"_s, u"≥ At least · 3h · Weekly"_s,
                                          u"≤ No more than · 8h · Daily"_s, u"≥ At least · 1h · Daily"_s}));
        EXPECT_EQ(goals::templateTitle(u"unknownKey"_s), u"unknownKey"_s);
    }
    test::LanguageGuard chinese(Language::Chinese);
    const Goal reading = goals::goalFromTemplate(goals::goalTemplates()[2], {}, clock().now());
    EXPECT_EQ(reading.title, u"每天阅读30分钟"_s);
    EXPECT_EQ(reading.metricType, u"manual"_s);
    EXPECT_EQ(reading.targetMinutes, 30);
    EXPECT_FALSE(reading.id);
    EXPECT_FALSE(reading.metricKey);
    EXPECT_EQ(reading.createdAt, clock().now());
    EXPECT_EQ(goals::templateSummary(goals::goalTemplates()[3]), u"≥ 至少 · 3h · 每周"_s);
}

TEST_F(GoalTemplates, SocialMediaMeasuresTheSocialCategoryWhenThereIsOne)
{
    const GoalTemplate& social = goals::goalTemplates()[1];
    const Goal withoutCategory = goals::goalFromTemplate(social, store().usageTypes().getAll(), clock().now());
    EXPECT_EQ(withoutCategory.metricType, u"total"_s);
    EXPECT_FALSE(withoutCategory.metricKey);

    store().usageTypes().add(u"Social Media"_s, u"#FF9800"_s);
    const Goal withCategory = goals::goalFromTemplate(social, store().usageTypes().getAll(), clock().now());
    EXPECT_EQ(withCategory.metricType, u"category"_s);
    EXPECT_EQ(withCategory.metricKey, u"social_media"_s);
    EXPECT_EQ(withCategory.targetType, u"decrease"_s);
}

} // namespace
} // namespace orvane
