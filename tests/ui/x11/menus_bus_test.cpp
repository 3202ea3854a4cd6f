#include "accessibility_bus.h"
#include "support/xdotool.h"
#include "ui/language_guard.h"
#include "ui/pages/tasks/adaptive_task_page.h"
#include "ui/pages/tasks/category_tabs.h"
#include "ui/pages/tasks/task_filter_bars.h"
#include "ui/pages/tasks/task_table_view.h"
#include "ui/tasks_fixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

// The Tasks page in a window of its own under the window manager, with a screen reader connected: Work holds a
// task, and six more categories leave three of them to the More list.
class MenusOnTheBus : public test::TasksFixture {
protected:
    void showPage()
    {
        const QString work = addCategory(u"Work"_s, 60);
        for (int i = 0; i < 6; ++i)
            addCategory(u"Area %1"_s.arg(i), 50 - i);
        addTask({.title = u"Draft"_s, .parent = work});
        page = std::make_unique<AdaptiveTaskPage>(worker(), clock(), bus());
        page->setGeometry(100, 100, 1000, 700);
        page->show();
        page->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
        ASSERT_TRUE(QTest::qWaitFor([this] {
            deliverChanges();
            auto* table = page->findChild<TaskTableView*>();
            return table && !table->rows().isEmpty() && page->findChild<CategoryTabs*>()->more()->isVisible();
        }, 10000));
    }

    void TearDown() override
    {
        page.reset();
        TasksFixture::TearDown();
    }

    test::LanguageGuard english{Language::English};
    std::unique_ptr<AdaptiveTaskPage> page;
};

// A menu or drop-down opened with the keys (or by a screen reader) has an entry active at once, and the reader is
// told of it as focused; one opened with a click waits for the pointer or the keys.
TEST_F(MenusOnTheBus, AMenuOpenedWithTheKeysTellsItsFirstEntry)
{
    if (!test::runsOnAccessibilityBus())
        return;
    ASSERT_NO_FATAL_FAILURE(showPage());
    QWidget* row = page->findChild<TaskTableView*>()->rows().first();
    QPushButton* more = page->findChild<CategoryTabs*>()->more();
    auto* status = page->findChild<DesktopFilterBar*>()->findChild<QComboBox*>();
    const auto clickOn = [](QWidget* target) {
        const QPoint at = target->mapToGlobal(target->rect().center());
        test::act({u"mousemove"_s, QString::number(at.x()), QString::number(at.y())});
        test::act({u"click"_s, u"1"_s});
    };
    struct Case {
        const char* name;
        QWidget* from;
        std::function<void()> open;
        QString entry; // told of as focused; empty: none
    };
    const Case cases[] = {
        {"the Menu key on a task row", row, [] { test::act({u"key"_s, u"Menu"_s}); }, u"Edit"_s},
        {"a screen reader's show menu on a task row", row,
         [row] {
             QAccessible::queryAccessibleInterface(row)->actionInterface()->doAction(
                 QAccessibleActionInterface::showMenuAction());
         },
         u"Edit"_s},
        {"Space on More", more, [] { test::act({u"key"_s, u"space"_s}); }, u"Area 2"_s},
        {"Return on More", more, [] { test::act({u"key"_s, u"Return"_s}); }, u"Area 2"_s},
        {"Alt+Down on a drop-down", status, [] { test::act({u"key"_s, u"alt+Down"_s}); }, u"All"_s},
        {"a click on More", more, [&] { clickOn(more); }, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.from->setFocus(Qt::TabFocusReason);
        QTest::qWait(100);
        test::FocusEventRecorder recorder;
        c.open();
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget(); }, 5000)) << "nothing opened";
        QWidget* popup = QApplication::activePopupWidget();
        if (c.entry.isEmpty()) {
            QTest::qWait(100); // what the opening queued
            ASSERT_NE(qobject_cast<QMenu*>(popup), nullptr);
            EXPECT_EQ(static_cast<QMenu*>(popup)->activeAction(), nullptr);
        } else {
            EXPECT_TRUE(QTest::qWaitFor([&] { return recorder.focused.contains(c.entry); }, 5000))
                << recorder.focused.join(u", "_s).toStdString();
            if (auto* menu = qobject_cast<QMenu*>(popup)) {
                ASSERT_NE(menu->activeAction(), nullptr);
                EXPECT_EQ(menu->activeAction()->text(), c.entry);
            }
        }
        test::act({u"key"_s, u"Escape"_s});
        ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }, 5000));
    }
}

// A menu closed with Esc gives the keys back to the control that opened it, and the reader is told of that control,
// also at once after the opening: it is not left on the closed menu, silent.
TEST_F(MenusOnTheBus, AMenuClosedWithEscTellsTheReaderWhereTheKeysAre)
{
    if (!test::runsOnAccessibilityBus())
        return;
    ASSERT_NO_FATAL_FAILURE(showPage());
    QWidget* row = page->findChild<TaskTableView*>()->rows().first();
    QPushButton* more = page->findChild<CategoryTabs*>()->more();
    struct Case {
        const char* name;
        QWidget* from;
        const char* key;
        bool down; // an entry chosen with Down before Esc
    };
    const Case cases[] = {
        {"the Menu key on a task row", row, "Menu", false},
        {"Space on More", more, "space", false},
        {"the Menu key on a task row, then Down", row, "Menu", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.from->setFocus(Qt::TabFocusReason);
        QTest::qWait(100);
        test::act({u"key"_s, QString::fromLatin1(c.key)});
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget(); }, 5000)) << "nothing opened";
        if (c.down)
            test::act({u"key"_s, u"Down"_s});
        QTest::qWait(100); // what the opening queued
        test::FocusEventRecorder recorder;
        test::act({u"key"_s, u"Escape"_s});
        ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }, 5000));
        const QString name = QAccessible::queryAccessibleInterface(c.from)->text(QAccessible::Name);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !recorder.focused.isEmpty() && recorder.focused.last() == name; }, 2000))
            << "told: " << recorder.focused.join(u", "_s).toStdString();
        EXPECT_EQ(QApplication::focusWidget(), c.from);
    }
}

} // namespace
} // namespace orvane
