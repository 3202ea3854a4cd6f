#include "language_guard.h"
#include "support/qt_printers.h"
#include "support/store_test.h"
#include "ui/pages/home/home_layout.h"
#include "ui/pages/home/home_narrow_views.h"
#include "ui/text/language.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace orvane {
namespace {

using test::localTime;

struct PatternCase {
    int width;
    const char* pattern;
};

class NarrowDatePattern : public ::testing::TestWithParam<PatternCase> {};

TEST_P(NarrowDatePattern, ShortensAsTheWidthShrinks)
{
    EXPECT_EQ(home::narrowDatePattern(GetParam().width), QString::fromLatin1(GetParam().pattern));
}

INSTANTIATE_TEST_SUITE_P(Widths, NarrowDatePattern,
                         ::testing::Values(PatternCase{359, "M/d (ddd)"}, PatternCase{360, "ddd, MMM d"},
                                           PatternCase{399, "ddd, MMM d"}, PatternCase{400, "ddd, MMMM d"}));

TEST(HomeDates, TheWideDateIsEnglishInBothLanguagesAndTheNarrowOneFollowsTheLanguage)
{
    const QDateTime day = localTime(2026, 3, 10, 9, 0);
    {
        test::LanguageGuard zh(Language::Chinese);
        EXPECT_EQ(home::wideDateText(day), u"Tuesday, Mar 10"_s);
        EXPECT_EQ(home::narrowDateText(day, 359), u"3/10 (周二)"_s);
    }
    test::LanguageGuard en(Language::English);
    EXPECT_EQ(home::narrowDateText(day, 400), u"Tue, March 10"_s);
}

TEST(HomeDates, DayStepsFollowTheCalendarAcrossALongDay)
{
    test::ScopedTimeZone zone("Europe/Berlin");
    // 25 October 2026 has 25 hours there: 86,400 seconds after 00:30 is still the 25th.
    const QDateTime shown(QDate(2026, 10, 25), QTime(0, 30));
    EXPECT_EQ(home::stepDay(shown, 1).date(), QDate(2026, 10, 26));
    EXPECT_EQ(home::stepDay(QDateTime(QDate(2026, 10, 26), QTime(0, 30)), -1).date(), QDate(2026, 10, 25));
    EXPECT_EQ(home::stepDay(shown, 1).time(), QTime(0, 30));
}

// A running task resumed at 10:00, seen at 11:00, with blocks on two devices.
struct ContextCase {
    const char* name;
    QList<std::tuple<const char*, int, int>> blocks; // title, start and end in minutes after 09:00
    QStringList expected;                             // "title seconds"
};

class ContextBar : public ::testing::TestWithParam<ContextCase> {};

TEST_P(ContextBar, SumsTheApplicationsUsedSinceTheResume)
{
    const QDateTime base = localTime(2026, 3, 10, 9, 0);
    HomeData data;
    QList<TimeBlock> first;
    QList<TimeBlock> second;
    int n = 0;
    for (const auto& [title, from, to] : GetParam().blocks) {
        TimeBlock block(u"evt-%1"_s.arg(n), base.addSecs(from * 60), base.addSecs(to * 60), QString::fromUtf8(title),
                        Qt::red);
        (n++ % 2 ? second : first).append(block);
    }
    data.tracks = {TimelineTrack(u"manual"_s, u"tasks_track"_s, {}, {TimeBlock(u"sess-1"_s, base, base.addSecs(7200),
                                                                               u"Not an app"_s, Qt::blue)}),
                   TimelineTrack(u"dev-a"_s, u"a"_s, {}, first), TimelineTrack(u"dev-b"_s, u"b"_s, {}, second)};
    Tasks task;
    task.status = u"running"_s;
    task.lastResumeTime = base.addSecs(3600);
    QStringList got;
    for (const home::ContextEntry& entry : home::contextEntries(data, task, base.addSecs(7200)))
        got.append(entry.title + u" "_s + QString::number(entry.seconds));
    EXPECT_EQ(got, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContextBar,
    ::testing::Values(
        ContextCase{"nothing_since_the_resume", {{"Editor", 0, 60}}, {}},
        ContextCase{"clipped_to_the_resume_and_now", {{"Editor", 50, 70}, {"Browser", 110, 130}}, {"Editor 600", "Browser 600"}},
        ContextCase{"summed_over_devices_largest_first",
                    {{"Editor", 60, 65}, {"Browser", 65, 80}, {"Editor", 80, 95}},
                    {"Editor 1200", "Browser 900"}},
        ContextCase{"four_apps_keep_three", {{"A", 60, 70}, {"B", 70, 75}, {"C", 75, 90}, {"D", 90, 110}},
                    {"D 1200", "C 900", "A 600"}},
        ContextCase{"ties_keep_their_first_order", {{"A", 60, 65}, {"B", 65, 70}}, {"A 300", "B 300"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContextBarEntries, ForFortySecondsShowsZeroMinutesAndATaskNotRunningShowsNothing)
{
    const QDateTime base = localTime(2026, 3, 10, 9, 0);
    HomeData data;
    data.tracks = {TimelineTrack(u"dev-a"_s, u"a"_s, {},
                                 {TimeBlock(u"evt-1"_s, base, base.addSecs(40), u"Editor"_s, Qt::red)})};
    Tasks task;
    task.status = u"running"_s;
    task.lastResumeTime = base;
    const auto entries = home::contextEntries(data, task, base.addSecs(600));
    ASSERT_EQ(entries.size(), 1);
    QWidget parent;
    auto* bar = new home::ContextBar(&parent);
    bar->setEntries(entries);
    EXPECT_EQ(bar->findChild<QLabel*>(u"contextEntry"_s)->text(), u"Editor 0m"_s);
    EXPECT_FALSE(bar->isHidden());
    bar->setEntries({});
    EXPECT_TRUE(bar->isHidden());

    task.status = u"paused"_s;
    EXPECT_TRUE(home::contextEntries(data, task, base.addSecs(600)).isEmpty());
}

TEST(HomeStatusBar, ShowsFocusAndTasksAndTheStreakOnlyWhenAGoalHasOne)
{
    test::LanguageGuard en(Language::English);
    QWidget parent;
    auto value = [](QWidget* bar, const QString& chip) {
        QWidget* w = bar->findChild<QWidget*>(chip);
        return w ? w->findChild<QLabel*>(u"chipValue"_s)->text() : QString();
    };
    auto* bar = new home::StatusBar(&parent);
    bar->setValues({3725, 0, 0, 0}, 0);
    EXPECT_EQ(value(bar, u"focusChip"_s), u"1h2m"_s);
    EXPECT_EQ(value(bar, u"tasksChip"_s), u"0/0"_s);
    EXPECT_TRUE(bar->findChild<QWidget*>(u"streakChip"_s)->isHidden());

    test::LanguageGuard zh(Language::Chinese);
    bar->setValues({60, 0, 1, 3}, 4);
    EXPECT_FALSE(bar->findChild<QWidget*>(u"streakChip"_s)->isHidden());
    EXPECT_EQ(value(bar, u"focusChip"_s), u"0时1分"_s);
    EXPECT_EQ(value(bar, u"tasksChip"_s), u"1/3"_s);
    EXPECT_EQ(value(bar, u"streakChip"_s), u"4天"_s);
}

TEST(HomeTimelineFilter, KeepsTheFixedTracksAndTheChosenDevice)
{
    test::LanguageGuard en(Language::English);
    HomeData data;
    data.tracks = {TimelineTrack(u"manual"_s, u"tasks_track"_s, {}, {}), TimelineTrack(u"activity"_s, u"activity_track"_s, {}, {}),
                   TimelineTrack(u"dev-laptop"_s, u"laptop"_s, {}, {}), TimelineTrack(u"dev-desk"_s, u"desk"_s, {}, {})};
    auto labels = [&] {
        QStringList result;
        for (const TimelineTrack& track : home::visibleTracks(data))
            result.append(track.label);
        return result;
    };
    data.selectedDevice = u"All"_s;
    EXPECT_EQ(labels(), (QStringList{u"Tasks"_s, u"Activity"_s, u"laptop"_s, u"desk"_s}));
    data.selectedDevice = u"desk"_s;
    EXPECT_EQ(labels(), (QStringList{u"Tasks"_s, u"Activity"_s, u"desk"_s}));
    data.selectedDevice = u"phone"_s; // no events on this day
    EXPECT_EQ(labels(), (QStringList{u"Tasks"_s, u"Activity"_s}));
}

TEST(ControlPanelTodos, GeneralFirstThenByStatusThenOldestAndFilteredByCategory)
{
    auto todo = [](const char* title, const char* status, int hour, const char* parent = "work") {
        Tasks task;
        task.id = QString::fromLatin1(title);
        task.title = QString::fromLatin1(title);
        task.status = QString::fromLatin1(status);
        task.parentId = QString::fromLatin1(parent);
        task.createdAt = localTime(2026, 3, 10, hour);
        return std::make_shared<const Tasks>(task);
    };
    // Held order: newest created first.
    const QList<SharedTask> todos{todo("D", "pending", 11), todo("General", "pending", 10), todo("A", "running", 9),
                             todo("B", "paused", 8), todo("C", "pending", 7), todo("E", "pending", 6, "home")};
    QStringList titles;
    for (const SharedTask& task : home::panelTodos(todos, u"work"_s))
        titles.append(task->title);
    EXPECT_EQ(titles, (QStringList{u"General"_s, u"A"_s, u"B"_s, u"C"_s, u"D"_s}));
    EXPECT_EQ(home::panelTodos(todos, std::nullopt).size(), 6);
    EXPECT_TRUE(home::panelTodos(todos, u"empty"_s).isEmpty());

    // The banner's running task is the first in the held order, whatever the list shows first.
    const QList<SharedTask> twoRunning{todo("Late", "running", 10), todo("Early", "running", 9)};
    EXPECT_EQ(home::runningTask(twoRunning)->title, u"Late"_s);
    EXPECT_EQ(home::panelTodos(twoRunning, std::nullopt).first()->title, u"Early"_s);
}

TEST(ControlPanelSummary, CompletionPercentIsTruncated)
{
    EXPECT_EQ(home::completionPercent({0, 0, 3, 4}), 75);
    EXPECT_EQ(home::completionPercent({0, 0, 1, 3}), 33);
    EXPECT_EQ(home::completionPercent({0, 0, 0, 0}), 0);
}

} // namespace
} // namespace orvane
