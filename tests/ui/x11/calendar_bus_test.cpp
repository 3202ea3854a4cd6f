#include "accessibility_bus.h"
#include "support/store_test.h"
#include "support/test_app_context.h"
#include "ui/components/mini_calendar.h"
#include "ui/kit/overlay.h"
#include "ui/language_guard.h"
#include "ui/pages/home/home_page.h"
#include "ui/pages/home/home_top_bar.h"
#include "ui/pages/insights/insights_widgets.h"
#include "ui/shell/app_shell.h"
#include "ui/shell/shell_destinations.h"

#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

// The whole window as the app makes it, on a live accessibility bus.
class CalendarOnTheBus : public StoreTest {
protected:
    void TearDown() override
    {
        shell.reset();
        app.reset();
        StoreTest::TearDown();
    }

    AppShell& showInShell(ShellPage page)
    {
        app = std::make_unique<TestAppContext>(clock(), worker(), dataPath());
        shell = std::make_unique<AppShell>();
        for (const ShellDestination& d : shellDestinations())
            shell->setPageFactory(d.page, destinationPageFactory(d.page, app->context()));
        shell->resize(1000, 700);
        shell->show();
        shell->selectDestination(int(page));
        EXPECT_TRUE(QTest::qWaitForWindowActive(shell.get()));
        return *shell;
    }

    // A key as the display sends it: to the window that has the keyboard, which hands it to its focused widget.
    static void press(Qt::Key key)
    {
        QWindow* window = QGuiApplication::focusWindow();
        ASSERT_NE(window, nullptr);
        QTest::keyClick(window, key);
        QCoreApplication::processEvents(); // what the key queued: a new month's days showing
    }

    static QString focusedName()
    {
        QWidget* focused = QApplication::focusWidget();
        if (!focused)
            return u"(nothing)"_s;
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(focused);
        return node && node->state().focused ? node->text(QAccessible::Name) : u"(not focused on the bus)"_s;
    }

    LanguageGuard english{Language::English};
    std::unique_ptr<TestAppContext> app;
    std::unique_ptr<AppShell> shell;
};

// Home's calendar is a dialog of the window named "Calendar" that screen readers reach from the application; its
// days keep the keyboard focus while PageUp and PageDown change the month, and arrows and Tab move between them.
TEST_F(CalendarOnTheBus, HomeCalendarIsFoundByScreenReadersAndKeepsTheKeyboard)
{
    if (!runsOnAccessibilityBus())
        return;
    AppShell& shell = showInShell(ShellPage::Home);
    HomePage* home = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        home = shell.findChild<HomePage*>();
        return home && home->topBar();
    }, 30000));
    QTest::mouseClick(home->topBar()->dateButton(), Qt::LeftButton);
    ASSERT_NE(home->calendarPopup(), nullptr);
    auto* calendar = home->calendarPopup()->findChild<MiniCalendar*>();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(focusedName(), u"Tuesday, March 10, 2026"_s);

    QAccessibleInterface* dialog = nodeFromTheApplication(calendar->parentWidget());
    ASSERT_NE(dialog, nullptr) << "the calendar is not in the tree screen readers walk";
    EXPECT_EQ(dialog->role(), QAccessible::Dialog);
    EXPECT_EQ(dialog->text(QAccessible::Name), u"Calendar"_s);
    EXPECT_NE(nodeFromTheApplication(calendar->dayButton(10)), nullptr);

    press(Qt::Key_PageUp);
    EXPECT_EQ(calendar->currentMonth(), QDate(2026, 2, 1));
    EXPECT_EQ(focusedName(), u"Tuesday, February 10, 2026"_s);
    EXPECT_NE(nodeFromTheApplication(calendar->dayButton(10)), nullptr) << "the new month's days are on the bus";
    press(Qt::Key_PageUp);
    EXPECT_EQ(calendar->currentMonth(), QDate(2026, 1, 1));
    EXPECT_EQ(focusedName(), u"Saturday, January 10, 2026"_s);
    press(Qt::Key_PageDown);
    EXPECT_EQ(calendar->currentMonth(), QDate(2026, 2, 1));
    press(Qt::Key_Right);
    EXPECT_EQ(focusedName(), u"Wednesday, February 11, 2026"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(focusedName(), u"Thursday, February 12, 2026"_s);

    press(Qt::Key_Space);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !home->calendarPopup(); }, 5000));
}

// In Insights' "Select date" dialog the keys go to the calendar at once: Left takes the day before, PageUp the
// month before.
TEST_F(CalendarOnTheBus, InsightsSelectDateTakesTheKeyboard)
{
    if (!runsOnAccessibilityBus())
        return;
    AppShell& shell = showInShell(ShellPage::Insights);
    insightsui::DateNavigator* navigator = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (insightsui::DateNavigator* shown : shell.findChildren<insightsui::DateNavigator*>())
            if (shown->isVisible())
                navigator = shown;
        return navigator != nullptr;
    }, 30000));
    QTest::mouseClick(navigator->labelButton(), Qt::LeftButton);
    QCalendarWidget* calendar = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (calendar = shell.findChild<QCalendarWidget*>()) != nullptr; }, 5000));
    EXPECT_TRUE(calendar->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 3, 10));
    press(Qt::Key_Left);
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 3, 9));
    press(Qt::Key_PageUp);
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 2, 9));
    press(Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shell.findChild<QCalendarWidget*>(); }, 5000));
}

} // namespace
} // namespace orvane::test
