#include "keyboard_probe.h"
#include "language_guard.h"
#include "ui/shell/adaptive_shell.h"
#include "ui/shell/app_shell.h"
#include "ui/shell/placeholder_page.h"
#include "ui/kit/accessible_click.h"
#include "ui/kit/overlay.h"

#include <QAccessible>
#include <QAccessibleActionInterface>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

QToolButton* destinationButton(AppShell& shell, int index)
{
    const QString name = shell.adaptiveShell().isRailShown() ? u"railDestination%1"_s : u"barDestination%1"_s;
    return shell.findChild<QToolButton*>(name.arg(index));
}

void showAtWidth(QWidget& widget, int width)
{
    widget.resize(width, 700);
    widget.show();
    QCoreApplication::processEvents();
}

TEST(AppShell, SwitchesFromRailToBottomBarBelow800Pixels)
{
    AppShell shell;
    showAtWidth(shell, 800);
    EXPECT_TRUE(shell.adaptiveShell().isRailShown());
    EXPECT_TRUE(shell.findChild<QWidget*>(u"navigationRail"_s)->isVisible());
    EXPECT_FALSE(shell.findChild<QWidget*>(u"bottomNavigationBar"_s)->isVisible());

    showAtWidth(shell, 799);
    EXPECT_FALSE(shell.adaptiveShell().isRailShown());
    EXPECT_FALSE(shell.findChild<QWidget*>(u"navigationRail"_s)->isVisible());
    EXPECT_TRUE(shell.findChild<QWidget*>(u"bottomNavigationBar"_s)->isVisible());
    EXPECT_EQ(destinationButton(shell, 0)->text(), u"Home"_s);
}

TEST(AppShell, EachTapShowsThatDestinationAndRecordsItsPageView)
{
    for (const int width : {1200, 600}) {
        AppShell shell;
        QStringList pageViews;
        shell.setPageViewHook([&pageViews](const QString& page) { pageViews << page; });
        showAtWidth(shell, width);
        QStringList titles;
        for (int index : {1, 2, 3, 4, 0}) {
            QTest::mouseClick(destinationButton(shell, index), Qt::LeftButton);
            EXPECT_EQ(shell.selectedIndex(), index);
            EXPECT_TRUE(destinationButton(shell, index)->isChecked());
            titles << qobject_cast<PlaceholderPage*>(shell.currentPage())->title();
        }
        EXPECT_EQ(pageViews, (QStringList{u"tasks"_s, u"insights"_s, u"goals"_s, u"settings"_s, u"home"_s}));
        EXPECT_EQ(titles, (QStringList{u"Tasks"_s, u"Insights"_s, u"Goals"_s, u"Settings"_s, u"Home"_s}));
    }
}

TEST(AppShell, EachDestinationOpensThroughItsAccessibleActionWithOnlyItselfMarked)
{
    installClickingButtonAccessibility();
    for (const int width : {1200, 600}) {
        AppShell shell;
        showAtWidth(shell, width);
        for (int index : {2, 4, 0}) {
            QAccessibleInterface* node = QAccessible::queryAccessibleInterface(destinationButton(shell, index));
            ASSERT_TRUE(node && node->actionInterface());
            const QStringList actions = node->actionInterface()->actionNames();
            ASSERT_FALSE(actions.isEmpty());
            node->actionInterface()->doAction(actions.first());
            EXPECT_EQ(shell.selectedIndex(), index) << width;
            for (int other = 0; other < 5; ++other)
                EXPECT_EQ(destinationButton(shell, other)->isChecked(), other == index) << width << " " << other;
        }
    }
}

// The window shows which destination has the focus, on the rail and on the bottom bar, in both themes.
TEST(AppShell, EachDestinationDrawsItsFocus)
{
    for (const int width : {1200, 600}) {
        SCOPED_TRACE(width);
        AppShell shell;
        showAtWidth(shell, width);
        test::expectEveryTabStopDrawsItsFocus(*(shell.adaptiveShell().isRailShown()
                                                    ? shell.findChild<QWidget*>(u"navigationRail"_s)
                                                    : shell.findChild<QWidget*>(u"bottomNavigationBar"_s)),
                                              10);
    }
}

TEST(AppShell, BuildsOnlyTheSelectedPageAndDropsItWhenLeft)
{
    AppShell shell;
    int built = 0;
    shell.setPageFactory(ShellPage::Goals, [&built] {
        ++built;
        return new QLabel(u"goals page"_s);
    });
    showAtWidth(shell, 1200);
    EXPECT_EQ(built, 0);

    shell.selectDestination(3);
    QPointer<QWidget> goalsPage = shell.currentPage();
    EXPECT_EQ(built, 1);
    shell.selectDestination(3); // tapping the shown destination keeps its page
    EXPECT_EQ(shell.currentPage(), goalsPage.data());
    EXPECT_EQ(built, 1);

    shell.selectDestination(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(goalsPage.isNull());
}

// A sheet is modal: the rail behind it takes no screen reader's press, and a page switch made in code (a
// notification, the tray) closes the sheets of the page that goes instead of leaving them over the next one.
TEST(AppShell, ASheetBlocksTheRailAndClosesWithItsPage)
{
    installClickingButtonAccessibility();
    AppShell shell;
    showAtWidth(shell, 1200);
    shell.selectDestination(3);
    QPointer<Overlay> sheet = Overlay::open(shell.currentPage(), new QLabel(u"goal"_s), {.kind = Overlay::Kind::Sheet});

    QAccessibleInterface* tasks = QAccessible::queryAccessibleInterface(destinationButton(shell, 1));
    ASSERT_TRUE(tasks && tasks->actionInterface());
    EXPECT_TRUE(tasks->state().disabled);
    tasks->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    tasks->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(shell.selectedIndex(), 3);
    ASSERT_FALSE(sheet.isNull());
    EXPECT_FALSE(sheet->isFinished());

    shell.selectDestination(1);
    EXPECT_TRUE(sheet.isNull() || sheet->isFinished());
    EXPECT_FALSE(tasks->state().disabled);
    QAccessibleInterface* insights = QAccessible::queryAccessibleInterface(destinationButton(shell, 2));
    insights->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(shell.selectedIndex(), 2);
}

TEST(AppShell, ALanguageChangeRelabelsTheDestinationsAndPlaceholders)
{
    AppShell shell;
    showAtWidth(shell, 600);
    test::LanguageGuard language(Language::Chinese);
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(&shell, &change);
    QApplication::sendEvent(shell.currentPage(), &change);

    QStringList labels;
    for (int i = 0; i < 5; ++i)
        labels << destinationButton(shell, i)->text();
    EXPECT_EQ(labels, (QStringList{u"首页"_s, u"任务"_s, u"洞察"_s, u"目标"_s, u"设置"_s}));
    EXPECT_EQ(qobject_cast<PlaceholderPage*>(shell.currentPage())->title(), u"首页"_s);
    EXPECT_TRUE(destinationButton(shell, 0)->isChecked());
}

} // namespace
} // namespace orvane
