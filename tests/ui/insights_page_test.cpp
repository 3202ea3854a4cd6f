#include "insights_fixture.h"
#include "keyboard_probe.h"
#include "language_guard.h"
#include "support/fake_date_time_picker.h"
#include "support/test_environment.h"
#include "ui/kit/overlay.h"
#include "ui/components/standard_date_time_picker.h"
#include "ui/components/generic_timeline.h"
#include "ui/kit/segmented_button.h"
#include "ui/kit/virtual_row_list.h"
#include "ui/pages/insights/day_insights_view.h"
#include "ui/pages/insights/insights_page.h"
#include "ui/pages/insights/insights_range.h"
#include "ui/pages/insights/insights_task_tree.h"
#include "ui/pages/insights/insights_widgets.h"
#include "ui/pages/insights/period_insights_view.h"
#include "ui/style/app_theme.h"


#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>

namespace orvane {
namespace {

using test::localTime;
using insightsui::ListRow;

// ---- texts and formats -----------------------------------------------------------------------------------------

TEST(InsightsFormats, DurationsInListsAndClockForm)
{
    struct Case { qint64 seconds; const char* list; const char* clock; const char* hourMinute; };
    const Case cases[] = {{59, "0m", "0:59", "0h 0m"},
                          {309, "5m", "5:09", "0h 5m"},
                          {3600, "1h", "1:00:00", "1h 0m"},
                          {3660, "1h 1m", "1:01:00", "1h 1m"},
                          {3909, "1h 5m", "1:05:09", "1h 5m"}};
    for (const Case& c : cases) {
        EXPECT_EQ(insightsui::formatDuration(c.seconds), QString::fromLatin1(c.list));
        EXPECT_EQ(insightsui::formatClock(c.seconds), QString::fromLatin1(c.clock));
        EXPECT_EQ(insightsui::formatHourMinute(c.seconds), QString::fromLatin1(c.hourMinute));
    }
    EXPECT_EQ(insightsui::formatTaskDuration(7200), u"2h 0m"_s);
    test::LanguageGuard zh(Language::Chinese);
    EXPECT_EQ(insightsui::formatSummaryDuration(3660), u"1时 1分"_s);
}

TEST(InsightsDateLabel, NamesTheShownPeriodPerScope)
{
    test::LanguageGuard en(Language::English);
    const QDateTime now = localTime(2026, 3, 18, 10);
    struct Case { InsightsScope scope; QDateTime selected; const char* label; };
    const Case cases[] = {
        {InsightsScope::Day, localTime(2026, 3, 18, 0, 5), "Today"},
        {InsightsScope::Day, localTime(2026, 3, 9, 12), "03-09"},
        {InsightsScope::Week, localTime(2026, 3, 11), "03/09 - 03/15"}, // a past week: Monday to Sunday
        {InsightsScope::Week, localTime(2026, 3, 17), "03/16 - 03/18"}, // this week: up to today
        {InsightsScope::Month, localTime(2026, 2, 10), "2026-02"},
        {InsightsScope::Year, localTime(2025, 7, 1), "2025"},
    };
    for (const Case& c : cases) {
        const DateTimeRange range = insightsRange::compute(c.scope, c.selected, now);
        EXPECT_EQ(insightsui::dateLabel(c.scope, c.selected, range, now), QString::fromLatin1(c.label));
    }
}

TEST(InsightsTrendLabels, SparseLabelsPerKindOfBar)
{
    test::LanguageGuard en(Language::English);
    const auto labels = [](TrendKind kind, int count, QDateTime first, bool months) {
        QStringList out;
        for (int i = 0; i < count; ++i)
            out.append(TrendChart::barLabel(kind, count, i, months ? first.addMonths(i) : (kind == TrendKind::Hours ? first.addSecs(3600 * i) : first.addDays(i))));
        return out.join(u',');
    };
    EXPECT_EQ(labels(TrendKind::Hours, 24, localTime(2026, 3, 9), false),
              u"0h,,,,,,6h,,,,,,12h,,,,,,18h,,,,,"_s);
    EXPECT_EQ(labels(TrendKind::Days, 7, localTime(2026, 3, 9), false), u"Mon,Tue,Wed,Thu,Fri,Sat,Sun"_s);
    EXPECT_EQ(labels(TrendKind::Days, 12, localTime(2026, 3, 1), false), u"1,,,,,6,,,,,11,"_s);
    EXPECT_EQ(labels(TrendKind::Months, 3, localTime(2026, 1, 1), true), u"Jan,,Mar"_s);
}

TEST(InsightsDevices, AllFirstAndIconsByType)
{
    test::LanguageGuard en(Language::English);
    EXPECT_EQ(PeriodInsightsView::deviceName({u"All"_s, u"all_devices"_s, std::nullopt}), u"All Devices"_s);
    EXPECT_EQ(PeriodInsightsView::deviceKind({u"All"_s, u"all_devices"_s, std::nullopt}), insightsui::DeviceKind::All);
    EXPECT_EQ(PeriodInsightsView::deviceKind({u"p"_s, u"p"_s, u"iOS 17"_s}), insightsui::DeviceKind::IPhone);
    EXPECT_EQ(PeriodInsightsView::deviceKind({u"l"_s, u"l"_s, u"Linux"_s}), insightsui::DeviceKind::Computer);
    EXPECT_EQ(PeriodInsightsView::deviceKind({u"MacBook"_s, u"MacBook"_s, std::nullopt}), insightsui::DeviceKind::Laptop);
}

// ---- the page --------------------------------------------------------------------------------------------------

class InsightsPageTest : public test::InsightsFixture {
public:
    void SetUp() override
    {
        InsightsFixture::SetUp();
        addEvent({.key = u"editor"_s, .start = localTime(2026, 3, 10, 8), .seconds = 1200, .type = u"work"_s,
                  .deviceId = u"dev-a"_s, .deviceName = u"laptop"_s});
        addEvent({.key = u"player"_s, .start = localTime(2026, 3, 10, 8, 30), .seconds = 300,
                  .type = u"entertainment"_s, .deviceId = u"dev-b"_s, .deviceName = u"desk"_s});
        addIdle(localTime(2026, 3, 10, 8, 40), 200, u"dev-b"_s, u"desk"_s);
    }

    void TearDown() override
    {
        m_page.reset();
        InsightsFixture::TearDown();
    }

    InsightsPage& page(int width = 1280)
    {
        if (!m_page) {
            m_page = std::make_unique<InsightsPage>(InsightsContext{worker(), clock(), bus(), picker});
            m_page->resize(width, 800);
            m_page->show();
            settlePage();
        }
        return *m_page;
    }

    void dropPage() { m_page.reset(); }

    void settlePage()
    {
        QCoreApplication::processEvents(); // the page hands choices on through queued calls
        QElapsedTimer waited;
        waited.start();
        while ((m_page->state().isBusy() || worker().pendingJobs() > 0) && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // The rows on screen: a row that went out of the list is hidden at once and deleted later.
    QList<ListRow*> rowsOf(QWidget* card)
    {
        QList<ListRow*> shown;
        for (ListRow* row : card->findChildren<ListRow*>()) {
            if (!row->isHidden())
                shown.append(row);
        }
        return shown;
    }

    QWidget* card(const QString& title)
    {
        for (insightsui::BentoCard* c : m_page->findChildren<insightsui::BentoCard*>()) {
            if (c->isVisible() && c->title() == title.toUpper())
                return c;
        }
        return nullptr;
    }

    test::FakeDateTimePicker picker;

private:
    std::unique_ptr<InsightsPage> m_page;
};

// At every stop Tab meets, on the day and the week, wide and narrow, a screen reader finds a node named in the
// language shown, and the window shows where the focus is in both themes: a list of rows without controls of its
// own, a stop so that the keys scroll it, is named by its card's title, as the timeline is by what it shows.
TEST_F(InsightsPageTest, EveryStopOfTheKeysIsNamedInTheLanguageShownAndDrawsItsFocus)
{
    test::LanguageGuard english(Language::English);
    const auto shown = [this](InsightsScope scope, int width) -> InsightsPage& {
        dropPage();
        InsightsPage& p = page(width);
        p.state().switchScope(scope);
        settlePage();
        return p;
    };
    for (const InsightsScope scope : {InsightsScope::Day, InsightsScope::Week}) {
        for (const int width : {1280, 500}) {
            SCOPED_TRACE(testing::Message() << (scope == InsightsScope::Day ? "day " : "week ") << width);
            setActiveLanguage(Language::English);
            InsightsPage& p = shown(scope, width);
            test::expectEveryTabStopNamed(p, 60);
            test::expectEveryTabStopDrawsItsFocus(p, 60);
            test::switchLanguage(p, Language::Chinese);
            const QStringList switched = test::namesOf(test::namedTabStops(p, 60));
            EXPECT_EQ(switched, test::namesOf(test::namedTabStops(shown(scope, width), 60)));
        }
    }
}

TEST_F(InsightsPageTest, HeaderAndViewsFollowTheWidth)
{
    test::LanguageGuard en(Language::English);
    InsightsPage& p = page(600);
    EXPECT_FALSE(p.isDesktopHeader()); // exactly 600 is still narrow
    ASSERT_NE(p.dayView(), nullptr);
    EXPECT_FALSE(p.dayView()->isWide());
    p.resize(601, 800);
    settlePage();
    EXPECT_TRUE(p.isDesktopHeader());
    p.resize(799, 800);
    settlePage();
    EXPECT_FALSE(p.dayView()->isWide());
    p.resize(800, 800);
    settlePage();
    EXPECT_TRUE(p.dayView()->isWide());

    // The wide cards' margins and the gaps between them follow the window as it grows.
    const auto spacing = [&] {
        settlePage();
        QWidget* shown = card(u"Specific Apps"_s);
        return QList<int>{shown->layout()->contentsMargins().left(), shown->parentWidget()->layout()->spacing()};
    };
    EXPECT_EQ(spacing(), (QList<int>{12, 8}));
    p.resize(1440, 900);
    EXPECT_EQ(spacing(), (QList<int>{20, 12}));
}

TEST_F(InsightsPageTest, EveryCardOfAnEmptyDaySaysSoInOneLook)
{
    test::LanguageGuard en(Language::English);
    InsightsPage& p = page(943);
    p.state().navigateDate(-3); // a day without records
    settlePage();
    QList<QLabel*> empties;
    for (QLabel* label : p.findChildren<QLabel*>()) {
        if (label->isVisible() && (label->text() == u"No Data"_s || label->text() == u"No tasks"_s))
            empties.append(label);
    }
    ASSERT_EQ(empties.size(), 6) << "the two charts and the four lists";
    for (QLabel* label : empties) {
        label->ensurePolished();
        EXPECT_EQ(label->font(), empties.first()->font()) << label->text().toStdString();
        EXPECT_EQ(label->palette().color(QPalette::WindowText), empties.first()->palette().color(QPalette::WindowText));
    }
}

TEST_F(InsightsPageTest, DeviceChoiceListsAllThenTheDaysTracks)
{
    test::LanguageGuard en(Language::English);
    InsightsPage& p = page();
    QComboBox* devices = p.deviceChoice();
    ASSERT_NE(devices, nullptr);
    QStringList shown;
    for (int i = 0; i < devices->count(); ++i)
        shown.append(devices->itemText(i));
    EXPECT_EQ(shown, (QStringList{u"ALL"_s, u"DESK"_s, u"LAPTOP"_s})); // the newest event's device first
    EXPECT_EQ(devices->currentIndex(), 0);
    EXPECT_EQ(p.dayView()->timeline()->tracks().size(), 2);

    devices->setCurrentIndex(2);
    emit devices->activated(2);
    settlePage();
    EXPECT_FALSE(p.state().isBusy()); // no reload for the day's device choice
    ASSERT_EQ(p.dayView()->timeline()->tracks().size(), 1);
    EXPECT_EQ(p.dayView()->timeline()->tracks().first().label, u"laptop"_s);
    EXPECT_EQ(p.deviceChoice()->currentText(), u"LAPTOP"_s);

    // A device without a track on the day: no current choice and one empty track.
    p.state().navigateDate(-1);
    settlePage();
    EXPECT_EQ(p.deviceChoice()->currentIndex(), -1);
    ASSERT_EQ(p.dayView()->timeline()->tracks().size(), 1);
    EXPECT_TRUE(p.dayView()->timeline()->tracks().first().blocks.isEmpty());
}

TEST_F(InsightsPageTest, HighlightTintsItsRowAndDimsTheOthers)
{
    test::LanguageGuard en(Language::English);
    InsightsPage& p = page();
    p.state().toggleIdleDisplay();
    settlePage();
    QList<ListRow*> rows = rowsOf(card(u"Software Types"_s));
    ASSERT_EQ(rows.size(), 2); // the idle row is not a selectable row
    QTest::mouseClick(rows.last(), Qt::LeftButton);
    settlePage();
    rows = rowsOf(card(u"Software Types"_s));
    ASSERT_EQ(rows.size(), 2);
    const ListRow* entertainment = rows.last();
    EXPECT_TRUE(entertainment->isSelected());
    EXPECT_NEAR(entertainment->tint().alphaF(), 0.1, 0.01);
    EXPECT_TRUE(rows.first()->isDimmed());
    // Only the highlighted group's applications are listed.
    const QList<ListRow*> apps = rowsOf(card(u"Specific Apps"_s));
    ASSERT_EQ(apps.size(), 1);
    EXPECT_EQ(apps.first()->text(), u"player"_s);
}

TEST_F(InsightsPageTest, IdleToggleOnlyForADayWithIdleTime)
{
    test::LanguageGuard en(Language::English);
    InsightsPage& p = page();
    const auto idleButton = [&p]() -> QToolButton* {
        for (QToolButton* b : p.header()->findChildren<QToolButton*>()) {
            if (!b->isHidden() && (b->text() == u"Show Idle"_s || b->text() == u"Hide Idle"_s))
                return b;
        }
        return nullptr;
    };
    ASSERT_NE(idleButton(), nullptr);
    idleButton()->click();
    settlePage();
    ASSERT_NE(idleButton(), nullptr);
    EXPECT_EQ(idleButton()->text(), u"Hide Idle"_s);
    p.state().switchScope(InsightsScope::Week);
    settlePage();
    EXPECT_EQ(idleButton(), nullptr);
    EXPECT_TRUE(p.deviceChoice()->isHidden());
    ASSERT_NE(p.periodView(), nullptr);
}

TEST_F(InsightsPageTest, NavigatorStepsAndPicksDates)
{
    test::LanguageGuard en(Language::English);
    InsightsPage& p = page();
    auto* navigator = p.header()->findChild<insightsui::DateNavigator*>();
    ASSERT_NE(navigator, nullptr);
    EXPECT_FALSE(navigator->nextButton()->isEnabled()); // today
    navigator->previousButton()->click();
    settlePage();
    navigator = p.header()->findChild<insightsui::DateNavigator*>();
    EXPECT_EQ(navigator->labelButton()->text(), u"03-09"_s);
    EXPECT_TRUE(navigator->nextButton()->isEnabled());

    picker.dates.push_back(QDate(2026, 2, 14));
    navigator->labelButton()->click();
    settlePage();
    EXPECT_EQ(p.state().selection().selectedDate, localTime(2026, 2, 14));
    EXPECT_EQ(p.header()->findChild<insightsui::DateNavigator*>()->labelButton()->text(), u"02-14"_s);
}

// The date picker opened with the mouse gives the focus back to the date it was opened from when it closes, not to
// what had the focus before the click (a tool button takes none from a click).
TEST(InsightsDatePicker, ClosingGivesTheFocusBackToTheDate)
{
    test::LanguageGuard en(Language::English);
    QWidget window;
    window.resize(800, 600);
    auto* rail = new QPushButton(u"Home"_s, &window);
    auto* navigator = new insightsui::DateNavigator(standardDateTimePicker(), &window);
    navigator->move(200, 10);
    window.show();
    test::focusInActiveWindow(*rail);
    QTest::mouseClick(navigator->labelButton(), Qt::LeftButton);
    auto* overlay = window.findChild<Overlay*>();
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(overlay->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(overlay->isFinished());
    EXPECT_EQ(QApplication::focusWidget(), navigator->labelButton());
    test::waitForSpawnedTasks();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(InsightsPageTest, TheHeaderKeepsItsControlsAcrossResultsAndWidths)
{
    test::LanguageGuard en(Language::English);
    InsightsPage& p = page(500);
    QWidget* header = p.header();
    auto* navigator = header->findChild<insightsui::DateNavigator*>();
    QComboBox* devices = p.deviceChoice();
    ASSERT_TRUE(navigator && devices);
    navigator->previousButton()->setFocus();

    p.state().navigateDate(-1);
    settlePage();
    p.resize(1280, 800);
    settlePage();
    EXPECT_TRUE(p.isDesktopHeader());
    EXPECT_EQ(p.header(), header);
    EXPECT_EQ(header->findChild<insightsui::DateNavigator*>(), navigator);
    EXPECT_EQ(navigator->labelButton()->text(), u"03-09"_s);
    EXPECT_EQ(p.deviceChoice(), devices);
    EXPECT_EQ(header->window()->focusWidget(), navigator->previousButton());
}

TEST_F(InsightsPageTest, PeriodDevicesAndCategoriesSelectInTheirLists)
{
    test::LanguageGuard en(Language::English);
    const QString work = addTask(u"Work"_s, std::nullopt, u"category"_s);
    InsightsPage& p = page();
    p.state().switchScope(InsightsScope::Week);
    settlePage();
    QList<QPushButton*> devices = card(u"Devices"_s)->findChildren<QPushButton*>();
    ASSERT_EQ(devices.size(), 3);
    EXPECT_EQ(devices[0]->text(), u"All Devices"_s);
    EXPECT_TRUE(devices[0]->isChecked());
    devices[2]->click();
    settlePage();
    EXPECT_EQ(p.periodView()->stats().selectedDevice, u"laptop"_s);
    EXPECT_EQ(p.periodView()->stats().totalUsageSeconds, 1200);

    QList<ListRow*> categories = rowsOf(card(u"Categories"_s));
    ASSERT_EQ(categories.size(), 2);
    EXPECT_TRUE(categories[0]->isSelected()); // All Categories while none is chosen
    QTest::mouseClick(categories[1], Qt::LeftButton);
    settlePage();
    categories = rowsOf(card(u"Categories"_s));
    EXPECT_FALSE(categories[0]->isSelected());
    EXPECT_TRUE(categories[1]->isSelected());
    EXPECT_EQ(p.state().selection().selectedCategoryId, work);
}

// A row that a click chooses is a list item that Tab reaches and that Space, Enter and a screen reader's Press
// choose; a screen reader hears which row is chosen.
TEST_F(InsightsPageTest, RowsAreChosenFromTheKeyboardAndByScreenReaders)
{
    test::LanguageGuard en(Language::English);
    const QString work = addTask(u"Work"_s, std::nullopt, u"category"_s);
    const QString report = addTask(u"Report"_s, work);
    addSession(report, localTime(2026, 3, 9, 8), 600);
    InsightsPage& p = page();
    p.state().switchScope(InsightsScope::Week);
    settlePage();
    QList<ListRow*> categories = rowsOf(card(u"Categories"_s));
    ASSERT_EQ(categories.size(), 2);
    EXPECT_TRUE(test::tabChain(*categories[0], 10).contains(categories[1]));
    test::focusInActiveWindow(*categories[1]);
    QTest::keyClick(categories[1], Qt::Key_Space);
    settlePage();
    EXPECT_EQ(p.state().selection().selectedCategoryId, work);
    categories = rowsOf(card(u"Categories"_s));
    test::focusInActiveWindow(*categories[0]);
    QTest::keyClick(categories[0], Qt::Key_Enter, Qt::KeypadModifier);
    settlePage();
    EXPECT_EQ(p.state().selection().selectedCategoryId, std::nullopt);

    const QList<ListRow*> tasks = rowsOf(card(u"Tasks"_s));
    ASSERT_EQ(tasks.size(), 1);
    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(tasks[0]);
    ASSERT_TRUE(row && row->actionInterface());
    EXPECT_EQ(row->role(), QAccessible::ListItem);
    EXPECT_EQ(row->text(QAccessible::Name), u"Report"_s);
    EXPECT_FALSE(row->state().selected);
    row->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    settlePage();
    EXPECT_EQ(p.state().selection().selectedTaskId, report);
    row = QAccessible::queryAccessibleInterface(rowsOf(card(u"Tasks"_s)).at(0));
    EXPECT_TRUE(row->state().selectable && row->state().selected);
}

TEST_F(InsightsPageTest, ALongPeriodTaskListMakesTheRowsInViewAndEveryRowCanBeReached)
{
    test::LanguageGuard en(Language::English);
    for (int i = 0; i < 300; ++i)
        addSession(addTask(u"Task %1"_s.arg(i), std::nullopt), localTime(2026, 3, 9, 8).addSecs(i * 60), 60);
    InsightsPage& p = page();
    p.state().switchScope(InsightsScope::Week);
    settlePage();
    const QList<Tasks>& tasks = p.periodView()->stats().activeTasks;
    ASSERT_EQ(tasks.size(), 300);
    auto* list = card(u"Tasks"_s)->findChild<VirtualRowList*>();
    ASSERT_NE(list, nullptr);
    EXPECT_LT(rowsOf(card(u"Tasks"_s)).size(), 60) << "rows out of view are not made";

    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    const QList<ListRow*> shown = rowsOf(card(u"Tasks"_s));
    const auto last = std::ranges::find_if(shown, [&](ListRow* r) { return r->text() == tasks.last().title; });
    ASSERT_NE(last, shown.end());
    QTest::mouseClick(*last, Qt::LeftButton);
    settlePage();
    EXPECT_EQ(p.state().selection().selectedTaskId, tasks.last().id);
}

TEST_F(InsightsPageTest, AFailedLoadOffersRetry)
{
    test::LanguageGuard en(Language::English);
    InsightsPage& p = page();
    sql::execute(StoreInternals::database(store()), u"ALTER TABLE usage_events RENAME TO usage_events_away"_s);
    p.state().navigateDate(-1);
    settlePage();
    auto* retry = p.overview()->findChild<QPushButton*>(u"retryButton"_s);
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(retry->text(), u"Retry"_s);
    // The header keeps nothing of the previous result: no scope, no date, no device choice, in either width.
    for (const int width : {1280, 500}) {
        p.resize(width, 800);
        settlePage();
        EXPECT_TRUE(p.header()->findChild<SegmentedButton*>()->isHidden()) << width;
        EXPECT_TRUE(p.header()->findChild<insightsui::DateNavigator*>()->isHidden()) << width;
        EXPECT_TRUE(p.deviceChoice()->isHidden()) << width;
    }
    p.resize(1280, 800);
    settlePage();
    sql::execute(StoreInternals::database(store()), u"ALTER TABLE usage_events_away RENAME TO usage_events"_s);
    retry->click();
    settlePage();
    EXPECT_FALSE(p.state().state().hasError());
    ASSERT_NE(p.dayView(), nullptr);
    EXPECT_EQ(p.state().state().value()->selectedDate, localTime(2026, 3, 9, 9));
}

bool showsText(QWidget* in, const QString& text)
{
    for (QLabel* label : in->findChildren<QLabel*>()) {
        if (label->isVisible() && label->text() == text)
            return true;
    }
    return false;
}

// New results, a theme switch and a language switch update the cards where they are: the same card widgets (and
// the row widgets of kept rows) show the new data, texts and colours.
TEST_F(InsightsPageTest, PeriodCardsUpdateInPlace)
{
    test::LanguageGuard en(Language::English);
    addSession(addTask(u"Write report"_s, std::nullopt), localTime(2026, 3, 9, 10), 600);
    addIdle(localTime(2026, 3, 10, 8, 40), 3600);
    InsightsPage& p = page();
    p.state().switchScope(InsightsScope::Week);
    settlePage();
    const QPointer<QWidget> tasks = card(u"Tasks"_s);
    ASSERT_NE(tasks, nullptr);
    ASSERT_EQ(rowsOf(tasks).size(), 1);
    const QPointer<ListRow> row = rowsOf(tasks).first();
    EXPECT_EQ(row->text(), u"Write report"_s);

    p.state().switchScope(InsightsScope::Month);
    settlePage();
    EXPECT_EQ(card(u"Tasks"_s), tasks);
    EXPECT_FALSE(row.isNull()) << "a kept row keeps its widget";

    p.state().navigateDate(-1); // February: nothing
    settlePage();
    EXPECT_EQ(card(u"Tasks"_s), tasks);
    EXPECT_TRUE(rowsOf(tasks).isEmpty());
    EXPECT_TRUE(showsText(tasks, u"No active tasks"_s));

    AppTheme::apply(*qApp, true);
    AppTheme::apply(*qApp, false);
    QCoreApplication::processEvents();
    EXPECT_EQ(card(u"Tasks"_s), tasks);

    test::switchLanguage(p, Language::Chinese);
    EXPECT_EQ(card(u"任务"_s), tasks);
    EXPECT_TRUE(showsText(tasks, u"暂无活跃任务"_s));
    EXPECT_TRUE(showsText(p.periodView(), u"手动记录"_s));

    p.state().navigateDate(1); // back to March, with its idle hour
    settlePage();
    const QList<QLabel*> labels = p.periodView()->findChildren<QLabel*>();
    EXPECT_TRUE(std::ranges::any_of(labels, [](QLabel* l) { return l->isVisible() && l->text().startsWith(u"Idle: 1h "_s); }))
        << "the idle line reads the same in both languages";
}

TEST_F(InsightsPageTest, DayCardsUpdateInPlaceAndTheIdleRowOpens)
{
    test::LanguageGuard en(Language::English);
    InsightsPage& p = page();
    p.state().toggleIdleDisplay();
    settlePage();
    const QPointer<QWidget> software = card(u"Software Types"_s);
    ASSERT_NE(software, nullptr);
    QWidget* idle = nullptr;
    for (QWidget* w : software->findChildren<QWidget*>()) {
        if (w->isVisible() && w->accessibleName() == u"Idle Time"_s)
            idle = w;
    }
    ASSERT_NE(idle, nullptr);
    const int closed = idle->height();
    QTest::mouseClick(idle, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_GT(idle->height(), closed) << "the explanation opens under the row";
    EXPECT_EQ(idle->accessibleDescription(), u"No input detected for an extended period"_s);

    p.state().navigateDate(-1);
    settlePage();
    EXPECT_EQ(card(u"Software Types"_s), software);
    EXPECT_TRUE(showsText(software, u"No Data"_s));
    AppTheme::apply(*qApp, true);
    AppTheme::apply(*qApp, false);
    test::switchLanguage(p, Language::Chinese);
    EXPECT_EQ(card(u"软件类型"_s), software);
    EXPECT_TRUE(showsText(software, u"暂无数据"_s));
}

// The narrow period view's task tree: lines are made only while in view, a task opens onto its categories and a
// category onto its applications, and what is open stays open through a reload.
TEST_F(InsightsPageTest, NarrowTaskTreeIsAVirtualListThatOpensStepByStep)
{
    test::LanguageGuard en(Language::English);
    addEvent({.key = u"editor"_s, .start = localTime(2026, 3, 9, 8), .seconds = 1200, .type = u"work"_s});
    addSession(addTask(u"Focus"_s, std::nullopt), localTime(2026, 3, 9, 8), 1200);
    for (int i = 0; i < 300; ++i)
        addSession(addTask(u"Task %1"_s.arg(i), std::nullopt), localTime(2026, 3, 9, 12).addSecs(i * 60), 60);
    InsightsPage& p = page(600);
    p.state().switchScope(InsightsScope::Week);
    settlePage();
    InsightsTaskTree* tree = p.periodView()->taskTree();
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(tree->isVisible());
    const auto lines = [tree] {
        QList<TaskTreeRow*> shown;
        for (TaskTreeRow* row : tree->findChildren<TaskTreeRow*>()) {
            if (!row->isHidden())
                shown.append(row);
        }
        std::ranges::sort(shown, {}, &TaskTreeRow::index);
        return shown;
    };
    const auto line = [&lines](const QString& title) -> TaskTreeRow* {
        for (TaskTreeRow* row : lines()) {
            if (row->accessibleName() == title)
                return row;
        }
        return nullptr;
    };
    EXPECT_LT(lines().size(), 60) << "lines out of view are not made";
    ASSERT_NE(line(u"Focus"_s), nullptr); // the largest first

    line(u"Focus"_s)->click();
    QCoreApplication::processEvents();
    ASSERT_GE(lines().size(), 2);
    EXPECT_EQ(lines()[1]->line().kind, TaskTreeRow::Kind::Category);
    EXPECT_EQ(lines()[1]->line().open, false);
    lines()[1]->click();
    QCoreApplication::processEvents();
    ASSERT_NE(line(u"editor"_s), nullptr);
    EXPECT_EQ(line(u"editor"_s)->line().kind, TaskTreeRow::Kind::App);

    p.state().invalidate();
    settlePage();
    EXPECT_NE(line(u"editor"_s), nullptr) << "open lines stay open through a reload";

    tree->list()->verticalScrollBar()->setValue(tree->list()->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    EXPECT_NE(line(p.periodView()->stats().taskBreakdown.last().title), nullptr) << "every line can be reached";
}

// The application's style sheet is set while the page is open (a theme switch): the reports tab stays, so a
// generation under way in it keeps its spinner and its result.
TEST_F(InsightsPageTest, AThemeSwitchKeepsTheReportsTab)
{
    InsightsPage withReports({worker(), clock(), bus(), picker, [] {
        auto* view = new QWidget;
        auto* column = new QVBoxLayout(view);
        for (int i = 0; i < 20; ++i)
            column->addWidget(new QPushButton(u"report %1"_s.arg(i)));
        return view;
    }});
    withReports.resize(1280, 800);
    withReports.show();
    QCoreApplication::processEvents();
    const QPointer<QWidget> before = withReports.findChild<QPushButton*>()->parentWidget();
    AppTheme::apply(*qApp, true);
    AppTheme::apply(*qApp, false);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(before.isNull());
    int reportButtons = 0;
    for (QPushButton* button : withReports.findChildren<QPushButton*>())
        reportButtons += button->text().startsWith(u"report "_s);
    EXPECT_EQ(reportButtons, 20);
}

} // namespace
} // namespace orvane
