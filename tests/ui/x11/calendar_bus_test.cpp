#include "accessibility_bus.h"
#include "support/store_test.h"
#include "support/test_app_context.h"
#include "ui/keyboard_probe.h"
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
#include <QPointer>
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

// Insights' "Select date" dialog is Home's calendar: the keys go at once to the selected day, named in full, with no
// control of the window on the way; the arrows and PageUp move them, Return picks the day and the keys go back to
// the date that opened the dialog.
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
    QPointer<QToolButton> date = navigator->labelButton();
    date->setFocus(Qt::TabFocusReason);
    test::FocusRecorder opening;
    press(Qt::Key_Space);
    MiniCalendar* calendar = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (calendar = shell.findChild<MiniCalendar*>()) != nullptr; }, 5000));
    ASSERT_EQ(opening.taken.size(), 1) << "the keys pass through other controls as the dialog opens";
    EXPECT_TRUE(calendar->isAncestorOf(opening.taken.first()));
    EXPECT_EQ(focusedName(), u"Tuesday, March 10, 2026"_s);
    EXPECT_NE(nodeFromTheApplication(QApplication::focusWidget()), nullptr);
    press(Qt::Key_Left);
    EXPECT_EQ(focusedName(), u"Monday, March 9, 2026"_s);
    press(Qt::Key_PageUp);
    EXPECT_EQ(calendar->currentMonth(), QDate(2026, 2, 1));
    EXPECT_EQ(focusedName(), u"Monday, February 9, 2026"_s);
    test::FocusRecorder closing;
    press(Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shell.findChild<MiniCalendar*>(); }, 5000));
    EXPECT_EQ(closing.taken, QList<QWidget*>{date.data()});
    EXPECT_TRUE(QTest::qWaitFor([&] { return date && date->text() == u"02-09"_s; }, 5000));
    EXPECT_EQ(QApplication::focusWidget(), date.data()) << "the date keeps the keys as the day loads";
}

} // namespace
} // namespace orvane::test
