// The home todo list and the goal list keep their place: after a reload, a bus event, a theme switch and a
// language switch the scroll position, the selection and the typed quick-log minutes are what they were.

#include "goals_fixture.h"
#include "home_fixture.h"
#include "language_guard.h"
#include "support/fake_platform.h"
#include "tracking/usage_aggregator.h"
#include "ui/kit/chip.h"
#include "ui/kit/virtual_row_list.h"
#include "ui/pages/goals/goal_card.h"
#include "ui/pages/goals/goals_page.h"
#include "ui/pages/home/control_panel.h"
#include "ui/pages/home/home_page.h"
#include "ui/style/app_theme.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::localTime;

enum class Event { Reload, BusEvent, OtherCardLogs, ThemeSwitch, LanguageSwitch };

struct PageEventCase {
    const char* name;
    Event event;
};

std::string caseName(const testing::TestParamInfo<PageEventCase>& info)
{
    return info.param.name;
}

// Switches theme or language as the app does, and puts both back at the end of the test.
class Switches {
public:
    ~Switches()
    {
        if (m_themed)
            AppTheme::apply(*qApp, false);
    }
    // Runs a theme or language switch; false for the events of the list itself.
    bool apply(Event event)
    {
        if (event == Event::ThemeSwitch) {
            m_themed = true;
            AppTheme::apply(*qApp, true);
            return true;
        }
        if (event == Event::LanguageSwitch) {
            setActiveLanguage(Language::Chinese);
            QEvent change(QEvent::LanguageChange);
            QCoreApplication::sendEvent(qApp, &change);
            return true;
        }
        return false;
    }

private:
    test::LanguageGuard m_language{Language::English};
    bool m_themed = false;
};

// ---- the home page's todo list --------------------------------------------------------------------------------

class HomeTodosKeepPlace : public test::HomeTest, public testing::WithParamInterface<PageEventCase> {
protected:
    void TearDown() override
    {
        page.reset();
        aggregator.reset();
        HomeTest::TearDown();
    }

    test::FakeForegroundSource foreground;
    test::FakeIdleSource idle;
    std::unique_ptr<UsageAggregator> aggregator;
    bool paused = false;
    std::unique_ptr<HomePage> page;
};

TEST_P(HomeTodosKeepPlace, ScrollSelectionAndUntouchedRowsStay)
{
    Switches switches;
    const QString work = addTask(u"Work"_s, localTime(2026, 3, 1, 8, 0), u"pending"_s, {}, u"category"_s);
    addTask(u"Home"_s, localTime(2026, 3, 1, 8, 1), u"pending"_s, {}, u"category"_s);
    for (int i = 0; i < 40; ++i)
        addTask(u"Todo %1"_s.arg(i), localTime(2026, 3, 2, 8, i), u"pending"_s, work);
    aggregator = std::make_unique<UsageAggregator>(foreground, idle, clock(), worker().dataGeneration(),
                                                   kDeviceId, u"laptop"_s,
                                                   [](const QString&) { return std::optional<QString>(); });
    page = std::make_unique<HomePage>(HomeContext{worker(), clock(), StoreTest::bus(), *aggregator, paused, {}, {}, {}, {}, {}});
    page->resize(1200, 700);
    page->show();
    settle();
    ControlPanel* panel = page->controlPanel();
    ASSERT_NE(panel, nullptr);
    QAbstractItemModelTester tester(&panel->todoModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    panel->selectCategory(work);
    settle();
    QScrollBar* scroll = panel->todoList()->verticalScrollBar();
    ASSERT_GT(scroll->maximum(), 300);
    scroll->setValue(300);
    QWidget* row = panel->todoList()->widgetFor(panel->todoModel().keyAt(20));
    QSignalSpy changed(&panel->todoModel(), &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&panel->todoModel(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&panel->todoModel(), &QAbstractItemModel::rowsRemoved);

    if (GetParam().event == Event::Reload) {
        test::runTask(page->state().updateDate(clock().now()));
    } else if (GetParam().event == Event::BusEvent) { // a usage batch written while tracking
        store().usageEvents().insertEvents({test::appEvent(u"editor"_s, localTime(2026, 3, 10, 8, 0), 600)});
        StoreTest::bus().notifyTable(u"usage_events"_s);
        clock().advance(ChangeBus::kBatchDelayMs);
        settle();
        clock().advance(HomeDataState::kTrackRefreshIntervalMs);
    } else {
        ASSERT_TRUE(switches.apply(GetParam().event));
    }
    settle();

    EXPECT_EQ(page->controlPanel(), panel);
    EXPECT_EQ(scroll->value(), 300);
    EXPECT_EQ(panel->selectedCategory(), work);
    EXPECT_EQ(panel->todoModel().rowCount(), 40);
    int checked = 0;
    for (Chip* chip : panel->categoryChips()->findChildren<Chip*>())
        checked += chip->isChecked() && chip->text() == u"Work"_s ? 1 : 0;
    EXPECT_EQ(checked, 1);
    if (GetParam().event == Event::Reload || GetParam().event == Event::BusEvent) {
        EXPECT_EQ(panel->todoList()->widgetFor(panel->todoModel().keyAt(20)), row); // nothing the list shows changed: nothing redrawn
        EXPECT_EQ(changed.size() + inserted.size() + removed.size(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Events, HomeTodosKeepPlace,
                         testing::Values(PageEventCase{"reload", Event::Reload}, PageEventCase{"usage_batch", Event::BusEvent},
                                         PageEventCase{"theme_switch", Event::ThemeSwitch},
                                         PageEventCase{"language_switch", Event::LanguageSwitch}),
                         caseName);

// ---- the goal list ----------------------------------------------------------------------------------------------

class GoalsKeepPlace : public test::GoalsFixture, public testing::WithParamInterface<PageEventCase> {
protected:
    void TearDown() override
    {
        page.reset();
        GoalsFixture::TearDown();
    }

    GoalCard* card(const QString& title) const
    {
        for (GoalCard* c : page->cards())
            if (c->goal().title == title)
                return c;
        return nullptr;
    }

    std::unique_ptr<GoalsPage> page;
};

TEST_P(GoalsKeepPlace, ScrollFilterAndTypedMinutesStay)
{
    Switches switches;
    QStringList ids;
    for (int i = 0; i < 12; ++i)
        ids << addGoal({.title = u"Goal %1"_s.arg(i), .metricType = u"manual"_s, .sortOrder = i});
    page = std::make_unique<GoalsPage>(GoalsContext{worker(), clock(), makeProviders()});
    page->resize(900, 700);
    page->show();
    settle();
    QAbstractItemModelTester tester(&page->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    page->chooseFilter(goals::GoalFilter::Daily);
    settle();
    QScrollBar* scroll = page->goalList()->verticalScrollBar();
    ASSERT_GT(scroll->maximum(), 400);
    scroll->setValue(400);
    QLineEdit* field = card(u"Goal 8"_s)->quickLog()->field();
    field->setText(u"25"_s);
    page->activateWindow();
    field->setFocus();
    const bool focused = field->hasFocus();

    if (GetParam().event == Event::Reload) {
        providers.list->invalidate();
        providers.progress->invalidate();
    } else if (GetParam().event == Event::BusEvent) { // a sync that names the goal tables
        publish({u"goals"_s, u"goal_records"_s});
    } else if (GetParam().event == Event::OtherCardLogs) {
        page->logMinutes(ids[1], 10);
    } else {
        ASSERT_TRUE(switches.apply(GetParam().event));
    }
    settle();

    EXPECT_EQ(scroll->value(), 400);
    EXPECT_EQ(page->filter(), goals::GoalFilter::Daily);
    EXPECT_EQ(page->cards().size(), 12);
    ASSERT_NE(card(u"Goal 8"_s), nullptr);
    QLineEdit* now = card(u"Goal 8"_s)->quickLog()->field();
    EXPECT_EQ(now->text(), u"25"_s);
    EXPECT_TRUE(!focused || now->hasFocus());
    if (GetParam().event == Event::OtherCardLogs) {
        const QString logged = card(u"Goal 1"_s)->progressText();
        EXPECT_TRUE(logged.startsWith(u"10"_s)) << logged.toStdString();
    }
    if (GetParam().event == Event::LanguageSwitch) {
        EXPECT_TRUE(card(u"Goal 8"_s)->progressText().endsWith(u"分钟"_s));
        EXPECT_EQ(now->accessibleName(), u"记录时长 Goal 8"_s);
    }
}

INSTANTIATE_TEST_SUITE_P(Events, GoalsKeepPlace,
                         testing::Values(PageEventCase{"reload", Event::Reload}, PageEventCase{"sync_of_goal_tables", Event::BusEvent},
                                         PageEventCase{"another_card_logs", Event::OtherCardLogs},
                                         PageEventCase{"theme_switch", Event::ThemeSwitch},
                                         PageEventCase{"language_switch", Event::LanguageSwitch}),
                         caseName);

} // namespace
} // namespace orvane
