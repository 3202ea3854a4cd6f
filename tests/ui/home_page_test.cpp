#include "home_fixture.h"
#include "keyboard_probe.h"
#include "support/signal_gate.h"
#include "language_guard.h"
#include "support/fake_platform.h"
#include "support/qt_printers.h"
#include "tracking/usage_aggregator.h"
#include "tracking/usage_persistor.h"
#include "ui/components/generic_timeline.h"
#include "ui/components/mini_calendar.h"
#include "ui/components/task_duration_ticker.h"
#include "ui/kit/chip.h"
#include "ui/kit/plain_tooltip.h"
#include "ui/kit/snack_bar.h"
#include "ui/pages/home/ai_insights_card.h"
#include "ui/pages/home/control_panel.h"
#include "ui/pages/home/goal_progress_section.h"
#include "ui/pages/home/home_narrow_views.h"
#include "ui/pages/home/home_page.h"
#include "ui/pages/home/home_top_bar.h"
#include "ui/pages/home/task_action_card.h"
#include "ui/style/app_theme.h"
#include "ui/style/theme_colors.h"

#include <QCoro/QCoroSignal>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <future>

namespace orvane {
namespace {

using test::localTime;

class HomePageTest : public test::HomeTest {
protected:
    void SetUp() override
    {
        HomeTest::SetUp();
        aggregator = std::make_unique<UsageAggregator>(foreground, idle, clock(), worker().dataGeneration(),
                                                       kDeviceId, u"laptop"_s,
                                                       [](const QString&) { return std::optional<QString>(); });
        aggregator->start();
        persistor = std::make_unique<UsagePersistor>(worker(), clock(), dataPath() + u"/spool"_s);
    }

    void TearDown() override
    {
        page.reset();
        persistor.reset();
        aggregator.reset();
        HomeTest::TearDown();
    }

    HomePage& makePage(int width, BlockRegenerator regenerate = {})
    {
        page = std::make_unique<HomePage>(HomeContext{worker(), clock(), StoreTest::bus(), *aggregator, paused,
                                                      std::move(regenerate), categorize, openReports, goals, {}});
        page->resize(width, 700);
        page->show();
        settle();
        return *page;
    }

    TaskActionCard* card(const QString& title)
    {
        settle();
        for (TaskActionCard* c : page->findChildren<TaskActionCard*>()) {
            if (c->isVisible() && c->task().title == title)
                return c;
        }
        return nullptr;
    }

    QPushButton* visibleButton(const QString& name) const
    {
        for (QPushButton* button : page->window()->findChildren<QPushButton*>(name)) {
            if (button->isVisible())
                return button;
        }
        return nullptr;
    }

    QString snack() const
    {
        const SnackMessage* message = SnackBar::of(page.get()).current();
        return message ? message->text : QString();
    }

    test::LanguageGuard english{Language::English};
    test::FakeForegroundSource foreground;
    test::FakeIdleSource idle;
    std::unique_ptr<UsageAggregator> aggregator;
    std::unique_ptr<UsagePersistor> persistor;
    bool paused = false;
    std::function<QCoro::Task<>()> categorize;
    std::function<void()> openReports;
    std::function<std::shared_ptr<HomeGoals>()> goals;
    std::unique_ptr<HomePage> page;
};

TEST_F(HomePageTest, The800PixelWidthSwitchesLayoutsAndADeviceChosenWideStillFilters)
{
    store().usageEvents().insertEvents({test::appEvent(u"editor"_s, localTime(2026, 3, 10, 8, 0), 600),
                               test::appEvent(u"browser"_s, localTime(2026, 3, 10, 8, 30), 600, u"desk-1"_s)});
    makePage(799);
    EXPECT_FALSE(page->isWideLayout());
    EXPECT_EQ(page->controlPanel(), nullptr);
    EXPECT_NE(page->findChild<QWidget*>(u"homeStatusBar"_s), nullptr);

    auto* statusBar = page->findChild<home::StatusBar*>();
    page->resize(800, 700);
    settle();
    ASSERT_TRUE(page->isWideLayout());
    ControlPanel* panel = page->controlPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(page->topBar(), nullptr);
    EXPECT_EQ(page->timeline()->tracks().size(), 3); // tasks, activity and one track (both devices share a name)

    page->state().selectDevice(u"phone"_s);
    settle();
    page->resize(600, 700);
    settle();
    EXPECT_FALSE(page->isWideLayout());
    EXPECT_EQ(page->timeline()->tracks().size(), 2);
    EXPECT_EQ(page->timeline()->tracks().at(0).label, u"Tasks"_s);
    EXPECT_TRUE(statusBar->isVisible()); // each layout is made once and shown again
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(page->timeline()->isVisible());

    page->resize(800, 700);
    settle();
    EXPECT_EQ(page->controlPanel(), panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(statusBar->isVisible());
    EXPECT_TRUE(page->timeline()->isVisible());
}

// Tab goes through the wide page as it reads: the top bar from left to right (the day's arrows on either side of
// its date, the pause toggle, the device pills, which come with the data), then the timeline, then the control
// panel, with no unnamed stop on the way.
TEST_F(HomePageTest, TabGoesThroughTheWidePageAsItReads)
{
    store().usageEvents().insertEvents({test::appEvent(u"editor"_s, localTime(2026, 3, 10, 8, 0), 600),
                                        test::appEvent(u"browser"_s, localTime(2026, 3, 10, 8, 30), 600, u"desk-1"_s)});
    addTask(u"Alpha"_s, localTime(2026, 3, 1, 9, 0));
    addTask(u"Beta"_s, localTime(2026, 3, 1, 10, 0));
    auto noGoals = std::make_shared<test::FakeGoals>();
    noGoals->setGoals({});
    goals = [noGoals] { return noGoals; };
    makePage(1280);
    HomeTopBar* bar = page->topBar();
    ASSERT_NE(bar, nullptr);
    const QList<QWidget*> reached = test::tabChain(*bar->dateButton(), 300);
    ASSERT_GE(reached.size(), 5);
    const auto partOf = [&](const QWidget* stop) {
        const QList<const QWidget*> parts{bar, page->timeline(), page->controlPanel()};
        for (qsizetype i = 0; i < parts.size(); ++i)
            if (parts[i] == stop || parts[i]->isAncestorOf(stop))
                return int(i);
        return -1;
    };
    QList<int> parts;
    QList<int> barLefts;
    QList<QWidget*> panelStops;
    for (QWidget* stop : reached) {
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(stop)->text(QAccessible::Name).isEmpty())
            << "an unnamed stop: " << stop->metaObject()->className() << " " << stop->objectName().toStdString();
        parts << partOf(stop);
        if (parts.last() == 0 && stop != reached.last())
            barLefts << stop->mapTo(bar, QPoint(0, 0)).x();
        if (parts.last() == 2)
            panelStops << stop;
    }
    // The right panel reads down: the goal strip's invitation, the category chips, the todo cards.
    ASSERT_GE(panelStops.size(), 4);
    for (qsizetype i = 1; i < panelStops.size(); ++i) {
        const QRect was(panelStops[i - 1]->mapTo(page.get(), QPoint(0, 0)), panelStops[i - 1]->size());
        const QRect now(panelStops[i]->mapTo(page.get(), QPoint(0, 0)), panelStops[i]->size());
        const bool sameLine = now.top() < was.bottom() && was.top() < now.bottom();
        EXPECT_TRUE(sameLine ? now.left() > was.left() : now.top() > was.top())
            << "a jump from " << panelStops[i - 1]->accessibleName().toStdString() << " to "
            << panelStops[i]->accessibleName().toStdString();
    }
    // From the date round to the arrow before it: the page is the window.
    EXPECT_EQ(parts.last(), 0);
    EXPECT_LT(reached.last()->mapTo(bar, QPoint(0, 0)).x(), bar->dateButton()->mapTo(bar, QPoint(0, 0)).x());
    parts.removeLast();
    EXPECT_TRUE(std::ranges::is_sorted(parts)) << testing::PrintToString(std::vector<int>(parts.begin(), parts.end()));
    EXPECT_FALSE(parts.contains(-1));
    EXPECT_GE(barLefts.size(), 4) << "the next day, the toggle and the pills";
    EXPECT_TRUE(std::ranges::is_sorted(barLefts)) << testing::PrintToString(std::vector<int>(barLefts.begin(), barLefts.end()));
}

// At every stop Tab meets, wide and narrow, a screen reader finds a node named in the language shown (the timeline
// by what it shows, not the unnamed view inside it), and the window shows where the focus is in both themes.
TEST_F(HomePageTest, EveryStopOfTheKeysIsNamedInTheLanguageShownAndDrawsItsFocus)
{
    store().usageEvents().insertEvents({test::appEvent(u"editor"_s, localTime(2026, 3, 10, 8, 0), 600),
                                        test::appEvent(u"browser"_s, localTime(2026, 3, 10, 8, 30), 600, u"desk-1"_s)});
    addTask(u"Alpha"_s, localTime(2026, 3, 1, 9, 0));
    test::LanguageGuard english(Language::English);
    for (const int width : {1280, 1000, 600}) {
        SCOPED_TRACE(width);
        setActiveLanguage(Language::English);
        makePage(width);
        test::expectEveryTabStopNamed(*page, 80);
        test::expectEveryTabStopDrawsItsFocus(*page, 80);
        test::switchLanguage(*page, Language::Chinese);
        const QStringList switched = test::namesOf(test::namedTabStops(*page, 80));
        makePage(width);
        EXPECT_EQ(switched, test::namesOf(test::namedTabStops(*page, 80)));
    }
}

TEST_F(HomePageTest, EventsTrackedOnThisDeviceAppearOnTodaysTimelineOnceWritten)
{
    makePage(1200);
    EXPECT_EQ(page->timeline()->tracks().size(), 2);
    persistor->add(test::appEvent(u"editor"_s, localTime(2026, 3, 10, 8, 58), 60), worker().dataGeneration().stamp());
    EXPECT_EQ(page->timeline()->tracks().size(), 2);
    persistor->flushAll();
    settle();
    EXPECT_EQ(page->timeline()->tracks().size(), 2) << "the bus gathers changes for 100 ms first";
    clock().advance(ChangeBus::kBatchDelayMs);
    clock().advance(HomeDataState::kTrackRefreshIntervalMs);
    settle();
    ASSERT_EQ(page->timeline()->tracks().size(), 3);
    EXPECT_EQ(page->timeline()->tracks().at(2).blocks.size(), 1);
}

TEST_F(HomePageTest, AThemeChangeRedrawsTheBarsInTheNewColours)
{
    makePage(1200);
    const auto corner = [&] { return page->topBar()->grab().toImage().pixel(2, 2); };
    AppTheme::apply(*qApp, false);
    settle();
    EXPECT_EQ(corner(), ThemeColors::of(false).appBarBackground.rgb());
    AppTheme::apply(*qApp, true);
    settle();
    EXPECT_EQ(corner(), ThemeColors::of(true).appBarBackground.rgb());
    AppTheme::apply(*qApp, false);
}

// A page that was hidden during a switch takes the new theme when it is next shown: its cards are made again in
// the new colours, and it shows what a page made in that theme shows, with nothing left of the old one.
TEST_F(HomePageTest, APageHiddenDuringAThemeSwitchShowsTheNewThemeWhenShown)
{
    addTask(u"Alpha"_s, localTime(2026, 3, 1, 9, 0));
    AppTheme::apply(*qApp, false);
    makePage(1200);
    ASSERT_NE(card(u"Alpha"_s), nullptr);
    const QImage light = page->grab().toImage();
    page->hide();
    AppTheme::apply(*qApp, true);
    settle();
    page->show();
    settle();
    const auto unfocused = [](QWidget& shot) { // the focus ring drawn where one window has the keys
        if (QWidget* focus = QApplication::focusWidget())
            focus->clearFocus();
        return shot.grab().toImage();
    };
    const QImage shown = unfocused(*page);
    const QImage shownCard = card(u"Alpha"_s)->grab().toImage();

    std::unique_ptr<HomePage> hidden = std::move(page);
    makePage(1200);
    EXPECT_NE(shown, light);
    EXPECT_EQ(card(u"Alpha"_s)->grab().toImage(), shownCard);
    EXPECT_EQ(unfocused(*page), shown);
    AppTheme::apply(*qApp, false);
}

TEST_F(HomePageTest, TwoQuickArrowPressesStepOnceFromTheShownDayAndTheFutureShowsOnlyTheFixedTracks)
{
    store().usageEvents().insertEvents({test::appEvent(u"editor"_s, localTime(2026, 3, 9, 8, 0), 600)});
    test::SignalGate gate;
    makePage(1200, [&gate](QDateTime) -> QCoro::Task<> { co_await qCoro(&gate, &test::SignalGate::opened); });
    auto* previous = page->topBar()->findChild<QToolButton*>(u"previousDay"_s);
    previous->click();
    settle();
    page->topBar()->findChild<QToolButton*>(u"previousDay"_s)->click();
    settle(); // both loads wait for their block rebuild
    gate.open();
    settle();
    EXPECT_EQ(page->state().heldData()->date.date(), QDate(2026, 3, 9));
    EXPECT_EQ(page->topBar()->dateButton()->text(), u"Monday, Mar 9"_s);

    page->topBar()->findChild<QToolButton*>(u"nextDay"_s)->click();
    settle();
    page->topBar()->findChild<QToolButton*>(u"nextDay"_s)->click();
    settle();
    EXPECT_EQ(page->state().heldData()->date.date(), QDate(2026, 3, 11));
    EXPECT_EQ(page->timeline()->tracks().size(), 2);
    QStringList pills;
    for (QToolButton* pill : page->topBar()->findChildren<QToolButton*>(u"devicePill"_s))
        pills.append(pill->text());
    EXPECT_EQ(pills, QStringList{u"All"_s});
}

TEST_F(HomePageTest, ANewDayOrARunningTaskUpdatesTheHeaderAndTheNarrowTopInPlace)
{
    test::LanguageGuard en(Language::English);
    makePage(1200);
    HomeTopBar* bar = page->topBar();
    QPushButton* date = bar->dateButton();
    date->setFocus();
    bar->findChild<QToolButton*>(u"previousDay"_s)->click();
    settle();
    EXPECT_EQ(page->topBar(), bar);
    EXPECT_EQ(date->text(), u"Monday, Mar 9"_s);
    EXPECT_EQ(date->window()->focusWidget(), date);

    makePage(600);
    auto* status = page->findChild<home::StatusBar*>();
    ASSERT_NE(status, nullptr);
    auto* header = page->findChild<home::DateHeader*>();
    EXPECT_FALSE(page->findChild<home::RunningTaskMini*>()->isVisible());
    store().tasks().startTask(addTask(u"Alpha"_s, localTime(2026, 3, 10, 8, 0)));
    page->state().invalidate();
    settle();
    EXPECT_EQ(page->findChild<home::StatusBar*>(), status);
    EXPECT_EQ(page->findChild<home::DateHeader*>(), header);
    auto* title = page->findChild<QLabel*>(u"runningTitle"_s);
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->isVisible());
    EXPECT_EQ(title->text(), u"Alpha"_s);
}

TEST_F(HomePageTest, TheCalendarMovesToTheChosenDayAndCloses)
{
    makePage(1200);
    page->topBar()->dateButton()->click();
    settle();
    ASSERT_NE(page->calendarPopup(), nullptr);
    auto* calendar = page->calendarPopup()->findChild<MiniCalendar*>();
    ASSERT_NE(calendar, nullptr);
    // Screen readers find a named dialog whose focus is on the shown day.
    QAccessibleInterface* popup = QAccessible::queryAccessibleInterface(calendar->parentWidget());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->role(), QAccessible::Dialog);
    EXPECT_EQ(popup->text(QAccessible::Name), u"Calendar"_s);
    EXPECT_EQ(QApplication::focusWidget(), calendar->dayButton(page->state().heldData()->date.date().day()));
    calendar->dayButton(5)->click();
    settle();
    EXPECT_EQ(page->state().heldData()->date.date(), QDate(2026, 3, 5));
    EXPECT_EQ(page->calendarPopup(), nullptr);
}

// The wide layout's bar and panel take the sizes of the window's width at every resize, as a page made at that
// width has them.
TEST_F(HomePageTest, TheWideLayoutFollowsTheWindowAsItGrows)
{
    const auto sizes = [this] {
        settle();
        const QMargins bar = page->topBar()->layout()->contentsMargins();
        const QMargins panel = page->controlPanel()->layout()->contentsMargins();
        return QList<int>{page->topBar()->height(), bar.left(), bar.right(), panel.left(), panel.top()};
    };
    makePage(1000);
    EXPECT_EQ(sizes(), (QList<int>{50, 17, 17, 11, 11}));
    page->resize(1440, 900);
    EXPECT_EQ(sizes(), (QList<int>{56, 24, 24, 16, 16}));
    page->resize(1200, 900);
    const QList<int> resized = sizes();
    makePage(1200);
    EXPECT_EQ(resized, sizes());
}

TEST_F(HomePageTest, ThePauseToggleStopsAndRestartsTracking)
{
    makePage(1200);
    QToolButton* toggle = page->topBar()->trackingToggle();
    EXPECT_EQ(toggle->text(), u"Tracking"_s);
    toggle->click();
    settle();
    EXPECT_TRUE(paused);
    EXPECT_FALSE(aggregator->isRunning());
    EXPECT_EQ(page->topBar()->trackingToggle()->text(), u"Paused"_s);
    EXPECT_EQ(page->topBar()->trackingToggle()->toolTip(), plainTooltip(u"Resume tracking"_s));

    page->topBar()->trackingToggle()->click();
    settle();
    EXPECT_FALSE(paused);
    EXPECT_TRUE(aggregator->isRunning());
}

TEST_F(HomePageTest, AFailedLoadShowsTheErrorViewAndRetryLoadsTheSameDayAgain)
{
    makePage(1200);
    test::runTask(page->state().updateDate(localTime(2026, 3, 7, 12, 0)));
    execute(u"ALTER TABLE task_sessions RENAME TO task_sessions_away"_s);
    page->state().invalidate();
    settle();
    auto* retry = page->findChild<QPushButton*>(u"homeRetry"_s);
    ASSERT_TRUE(retry->isVisible());
    EXPECT_EQ(page->findChild<QLabel*>(u"homeErrorMessage"_s)->text(), u"Failed to load"_s);

    execute(u"ALTER TABLE task_sessions_away RENAME TO task_sessions"_s);
    retry->click();
    settle();
    EXPECT_FALSE(retry->isVisible());
    EXPECT_EQ(page->state().heldData()->date.date(), QDate(2026, 3, 7));
}

TEST_F(HomePageTest, OneTaskActionAtATimeAndEachOutcomeIsReported)
{
    const QString a = addTask(u"Alpha"_s, localTime(2026, 3, 1, 9, 0));
    const QString b = addTask(u"Beta"_s, localTime(2026, 3, 1, 10, 0));
    store().tasks().startTask(a);
    makePage(1200);
    // The database worker is held busy, so that the first action's write waits.
    std::promise<void> release;
    auto held = worker().run([wait = release.get_future().share()](SqliteService&) { wait.wait(); });
    const auto shown = [this](const QString& title) -> TaskActionCard* { // card() would wait for the worker
        QCoreApplication::processEvents();
        for (TaskActionCard* c : page->findChildren<TaskActionCard*>()) {
            if (c->isVisible() && c->task().title == title)
                return c;
        }
        return nullptr;
    };

    shown(u"Alpha"_s)->button(u"Pause"_s)->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(page->controlPanel()->busyTask(), a);
    EXPECT_EQ(shown(u"Alpha"_s)->button(u"Pause"_s), nullptr); // a spinner instead
    shown(u"Beta"_s)->button(u"Start"_s)->click();
    QCoreApplication::processEvents();

    release.set_value();
    settle();
    EXPECT_EQ(store().tasks().getTaskById(b)->status, u"pending"_s);
    EXPECT_FALSE(page->controlPanel()->busyTask());
    EXPECT_EQ(store().tasks().getTaskById(a)->status, u"paused"_s);
    EXPECT_EQ(snack(), u"Paused: Alpha"_s);
}

// Every todo card has the same buttons: a screen reader hears which task each acts on.
TEST_F(HomePageTest, EachTodoCardsButtonsNameTheirTask)
{
    test::LanguageGuard english(Language::English);
    const QString a = addTask(u"Alpha"_s, localTime(2026, 3, 1, 9, 0));
    addTask(u"Beta"_s, localTime(2026, 3, 1, 10, 0));
    store().tasks().startTask(a);
    makePage(1200);
    QHash<QString, QStringList> named;
    for (TaskActionCard* card : page->findChildren<TaskActionCard*>())
        if (card->isVisible())
            named.insert(card->task().title, test::stopNamesIn(*card));
    EXPECT_EQ(named.value(u"Alpha"_s), (QStringList{u"Pause Alpha"_s, u"Complete Alpha"_s}));
    EXPECT_EQ(named.value(u"Beta"_s), (QStringList{u"Start Beta"_s, u"Complete Beta"_s}));
}

TEST_F(HomePageTest, CompletionAsksFirstAndARefusalIsShownWithTheStoreMessage)
{
    const QString id = addTask(u"Alpha"_s, localTime(2026, 3, 1, 9, 0));
    makePage(1200);
    card(u"Alpha"_s)->button(u"Complete"_s)->click();
    settle();
    QPushButton* cancel = visibleButton(u"completeCancel"_s);
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    settle();
    EXPECT_EQ(store().tasks().getTaskById(id)->status, u"pending"_s);
    EXPECT_EQ(snack(), QString());

    card(u"Alpha"_s)->button(u"Complete"_s)->click();
    settle();
    visibleButton(u"completeConfirm"_s)->click();
    settle();
    EXPECT_EQ(store().tasks().getTaskById(id)->status, u"completed"_s);
    EXPECT_EQ(snack(), u"Completed: Alpha"_s);
    clock().advance(ChangeBus::kBatchDelayMs); // the bus tells of the write: the completed task leaves the list
    settle();
    EXPECT_EQ(card(u"Alpha"_s), nullptr);

    // A locked task has no complete button; the store refuses one that gets there anyway.
    Tasks locked;
    locked.title = u"Locked"_s;
    locked.isLocked = true;
    locked.createdAt = localTime(2026, 3, 1, 11, 0);
    locked.id = store().tasks().insertTask(locked);
    test::runTask(page->state().updateDate(clock().now()));
    settle();
    EXPECT_EQ(card(u"Locked"_s)->button(u"Complete"_s), nullptr);
    SnackBar::of(page.get()).dismiss();
    auto run = page->controlPanel()->runAction(locked, ControlPanel::Action::Complete);
    settle();
    visibleButton(u"completeConfirm"_s)->click();
    settle();
    EXPECT_TRUE(snack().startsWith(u"Failed to complete task: "_s)) << snack().toStdString();
    EXPECT_FALSE(page->controlPanel()->busyTask());
}

TEST_F(HomePageTest, TheNarrowStopButtonPausesTheRunningTaskAtOnce)
{
    const QString id = addTask(u"Alpha"_s, localTime(2026, 3, 1, 9, 0));
    store().tasks().startTask(id);
    makePage(600);
    auto* stop = page->findChild<QToolButton*>(u"runningStop"_s);
    ASSERT_NE(stop, nullptr);
    stop->click();
    settle();
    EXPECT_EQ(store().tasks().getTaskById(id)->status, u"paused"_s);
    const auto stops = page->findChildren<QToolButton*>(u"runningStop"_s);
    EXPECT_TRUE(std::none_of(stops.begin(), stops.end(), [](QToolButton* b) { return b->isVisible(); }));
}

// The running task's time counts on only while a task runs: a ticker left counting in a hidden running box
// wakes the app every frame, also when it is hidden in the tray.
TEST_F(HomePageTest, TheRunningTimeCountsOnlyWhileATaskRuns)
{
    struct {
        int width;
        const char* box;
    } const layouts[] = {{1200, "runningBanner"}, {600, "runningTaskMini"}};
    for (const auto& layout : layouts) {
        const QString id = addTask(u"Alpha"_s, localTime(2026, 3, 1, 9, 0));
        makePage(layout.width);
        const auto ticker = [this, &layout] {
            auto* box = page->findChild<QWidget*>(QString::fromLatin1(layout.box));
            return box ? box->findChild<TaskDurationTicker*>() : nullptr;
        };
        ASSERT_NE(ticker(), nullptr) << layout.box;
        EXPECT_FALSE(ticker()->isTicking()) << layout.box << ": no task runs";

        store().tasks().startTask(id);
        clock().advanceSeconds(5);
        store().tasks().pauseTask(id); // the task now has a time of its own
        store().tasks().startTask(id);
        test::runTask(page->state().updateDate(clock().now()));
        settle();
        EXPECT_TRUE(ticker()->isTicking()) << layout.box << ": the task runs";

        store().tasks().pauseTask(id);
        test::runTask(page->state().updateDate(clock().now()));
        settle();
        EXPECT_FALSE(ticker()->isTicking()) << layout.box << ": the task was paused";
    }
}

TEST_F(HomePageTest, TheGoalStripAndTheStreakChipAppearWhenTheGoalsExist)
{
    makePage(600);
    EXPECT_EQ(page->findChild<GoalProgressSection*>(), nullptr);
    EXPECT_FALSE(page->findChild<QWidget*>(u"streakChip"_s)->isVisible());

    auto fake = std::make_shared<test::FakeGoals>();
    goals = [fake] { return fake; };
    makePage(600);
    ASSERT_NE(page->findChild<GoalProgressSection*>(), nullptr);
    Goal goal;
    goal.id = u"g"_s;
    goal.title = u"Focus"_s;
    goal.currentStreak = 6;
    fake->setGoals({goal});
    settle();
    QWidget* chip = nullptr;
    for (QWidget* w : page->findChildren<QWidget*>(u"streakChip"_s))
        chip = w->isVisible() ? w : chip;
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(chip->findChild<QLabel*>(u"chipValue"_s)->text(), u"6d"_s);

    page->resize(1200, 700);
    settle();
    EXPECT_NE(page->controlPanel()->findChild<GoalProgressSection*>(), nullptr);
}

TEST_F(HomePageTest, CategoryChipsThatOverflowTheirRowLeaveRoomForTheirScrollBar)
{
    for (int i = 0; i < 12; ++i)
        addTask(u"Category %1"_s.arg(i), localTime(2026, 3, 1, 8, i), u"pending"_s, {}, u"category"_s);
    makePage(1000);
    QScrollArea* chips = page->controlPanel()->categoryChips();
    ASSERT_TRUE(chips->horizontalScrollBar()->isVisible());
    const int barTop = chips->horizontalScrollBar()->mapTo(chips, QPoint(0, 0)).y();
    EXPECT_GT(barTop, 0);
    for (Chip* chip : chips->widget()->findChildren<Chip*>()) {
        const QRect shown(chip->mapTo(chips, QPoint(0, 0)), chip->size());
        EXPECT_LT(shown.bottom(), barTop) << chip->text().toStdString(); // not cut by the bar
    }

    // Few chips: no bar, and no room kept for one.
    for (int i = 0; i < 12; ++i)
        execute(u"DELETE FROM tasks WHERE title = ?"_s, {u"Category %1"_s.arg(i)});
    test::runTask(page->state().updateDate(clock().now()));
    settle();
    chips = page->controlPanel()->categoryChips();
    EXPECT_FALSE(chips->horizontalScrollBar()->isVisible());
    EXPECT_LE(chips->height(), chips->widget()->sizeHint().height() + 4);
}

TEST_F(HomePageTest, ThePanelKeepsItsSummaryChipsAndBannerWithTheFocusAcrossAReloadAndAThemeSwitch)
{
    addTask(u"Work"_s, localTime(2026, 3, 1, 8, 0), u"pending"_s, {}, u"category"_s);
    const QString alpha = addTask(u"Alpha"_s, localTime(2026, 3, 1, 9, 0));
    store().tasks().startTask(alpha);
    makePage(1200);
    ControlPanel* panel = page->controlPanel();
    const auto chip = [panel](const QString& text) -> Chip* {
        for (Chip* c : panel->categoryChips()->findChildren<Chip*>())
            if (c->isVisibleTo(panel) && c->text() == text)
                return c;
        return nullptr;
    };
    auto* hours = panel->findChild<QLabel*>(u"focusHours"_s);
    auto* banner = panel->findChild<QWidget*>(u"runningBanner"_s);
    auto* stop = banner->findChild<QToolButton*>(u"runningStop"_s);
    Chip* work = chip(u"Work"_s);
    ASSERT_NE(work, nullptr);
    work->setFocus();

    addTask(u"Home"_s, localTime(2026, 3, 1, 8, 30), u"pending"_s, {}, u"category"_s);
    execute(u"UPDATE tasks SET title = 'Alpha 2' WHERE id = ?"_s, {alpha});
    test::runTask(page->state().updateDate(clock().now()));
    settle();
    AppTheme::apply(*qApp, true);
    settle();
    AppTheme::apply(*qApp, false);
    settle();

    EXPECT_EQ(panel->findChild<QLabel*>(u"focusHours"_s), hours);
    EXPECT_EQ(panel->findChild<QWidget*>(u"runningBanner"_s), banner);
    EXPECT_EQ(banner->findChild<QToolButton*>(u"runningStop"_s), stop);
    EXPECT_EQ(banner->findChild<QLabel*>(u"runningTitle"_s)->text(), u"Alpha 2"_s);
    EXPECT_EQ(chip(u"Work"_s), work);
    EXPECT_NE(chip(u"Home"_s), nullptr);
    EXPECT_EQ(work->window()->focusWidget(), work);

    // The kept stop button pauses the task it shows now, and the banner hides.
    stop->click();
    settle();
    EXPECT_FALSE(banner->isVisible());
    EXPECT_EQ(store().tasks().getTaskById(alpha)->status, u"paused"_s);
}

class AiCardTest : public test::HomeTest {
protected:
    void addUncategorized(int count)
    {
        QList<UsageEvent> events;
        for (int i = 0; i < count; ++i)
            events.append(test::appEvent(u"tool-%1"_s.arg(i), localTime(2026, 3, 10, 8, i), 60));
        store().usageEvents().insertEvents(events);
    }
    void addReport(const QString& date)
    {
        execute(u"INSERT INTO ai_reports (id, report_type, period_start, period_end, date, title, content, created_at, "
                 "updated_at) VALUES (?, 'daily', 0, 0, ?, 'Day', '', 0, 0)"_s,
                {u"r-"_s + date, date});
    }
    AiInsightsCard* makeCard()
    {
        auto* card = new AiInsightsCard(worker(), clock(), categorize, [this] { ++reportsOpened; }, &host);
        host.show();
        settle();
        return card;
    }
    QString tileText(AiInsightsCard& card, const QString& tile)
    {
        settle();
        for (QWidget* w : card.findChildren<QWidget*>(tile)) {
            if (w->isVisible())
                return w->findChild<QLabel*>(u"tileText"_s)->text();
        }
        return {};
    }

    QWidget host;
    test::LanguageGuard english{Language::English};
    std::function<QCoro::Task<>()> categorize = []() -> QCoro::Task<> { co_return; };
    int reportsOpened = 0;
};

TEST_F(AiCardTest, StaysHiddenBelowFiveUncategorisedAppsWithoutTodaysReport)
{
    addUncategorized(4);
    addReport(u"2026-03-09"_s); // yesterday's does not count
    auto card = makeCard();
    EXPECT_FALSE(card->isVisible());
    EXPECT_FALSE(card->hasTodayReport());
}

TEST_F(AiCardTest, ShowsTodaysReportAndFiveUncategorisedApps)
{
    addUncategorized(5);
    addReport(u"2026-03-10"_s);
    auto card = makeCard();
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(tileText(*card, u"reportTile"_s), u"Today's AI summary is ready"_s);
    EXPECT_EQ(tileText(*card, u"categorizeTile"_s), u"5 uncategorized apps found"_s);
    card->findChild<QWidget*>(u"reportTile"_s)->findChild<QPushButton*>(u"tileAction"_s)->click();
    settle();
    EXPECT_EQ(reportsOpened, 1);

    test::LanguageGuard zh(Language::Chinese);
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(card, &change);
    EXPECT_EQ(tileText(*card, u"categorizeTile"_s), u"发现 5 个未分类应用"_s);
}

TEST_F(AiCardTest, ARunIgnoresASecondTapAndHidesTheCardWhenFewAppsAreLeft)
{
    addUncategorized(6);
    test::SignalGate gate;
    int runs = 0;
    categorize = [&]() -> QCoro::Task<> {
        ++runs;
        co_await qCoro(&gate, &test::SignalGate::opened);
        execute(u"UPDATE usage_events SET type = 'work' WHERE key != 'tool-0'"_s);
    };
    auto card = makeCard();
    auto first = card->runCategorization();
    EXPECT_TRUE(card->isBusy());
    auto second = card->runCategorization();
    EXPECT_EQ(runs, 1);
    gate.open();
    EXPECT_FALSE(card->isBusy());
    test::runTask(std::move(first)); // the counts load again
    EXPECT_EQ(card->uncategorizedCount(), 1);
    EXPECT_FALSE(card->isVisible());
}

TEST_F(AiCardTest, TheTilesKeepTheirWidgetsAndTheFocusAcrossALoadAndAThemeSwitch)
{
    addUncategorized(6);
    addReport(u"2026-03-10"_s);
    categorize = [this]() -> QCoro::Task<> {
        execute(u"UPDATE usage_events SET type = 'work' WHERE key = 'tool-0'"_s);
        co_return;
    };
    auto card = makeCard();
    QWidget* tile = card->findChild<QWidget*>(u"categorizeTile"_s);
    auto* view = card->findChild<QWidget*>(u"reportTile"_s)->findChild<QPushButton*>(u"tileAction"_s);
    view->setFocus();

    AppTheme::apply(*qApp, true);
    settle();
    AppTheme::apply(*qApp, false);
    test::runTask(card->runCategorization());

    EXPECT_EQ(tileText(*card, u"categorizeTile"_s), u"5 uncategorized apps found"_s);
    EXPECT_EQ(card->findChild<QWidget*>(u"categorizeTile"_s), tile);
    EXPECT_EQ(card->findChild<QWidget*>(u"reportTile"_s)->findChild<QPushButton*>(u"tileAction"_s), view);
    EXPECT_EQ(view->window()->focusWidget(), view);
}

TEST_F(AiCardTest, NeverCountsMoreThanAHundred)
{
    addUncategorized(120);
    auto card = makeCard();
    EXPECT_EQ(card->uncategorizedCount(), 100);
}

} // namespace
} // namespace orvane

