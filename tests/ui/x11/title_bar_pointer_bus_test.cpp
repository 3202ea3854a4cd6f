#include "accessibility_bus.h"
#include "support/store_test.h"
#include "support/test_app_context.h"
#include "support/xdotool.h"
#include "ui/keyboard_probe.h"
#include "ui/kit/overlay.h"
#include "ui/kit/pill.h"
#include "ui/language_guard.h"
#include "ui/notices/app_update_dialog.h"
#include "ui/notices/remote_features.h"
#include "ui/root/orvane_app.h"
#include "ui/shell/full_app_bar.h"

#include <QAccessible>
#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

// A real pointer and keyboard on a frameless window with the title bar and the application in it, under the window
// manager of the X display, with a screen reader connected.
class TitleBarUnderThePointer : public test::StoreTest {
protected:
    void showWindow()
    {
        app = std::make_unique<test::TestAppContext>(clock(), worker(), dataPath());
        context = &app->context();
        window = std::make_unique<QMainWindow>(nullptr, Qt::FramelessWindowHint);
        root = new OrvaneApp(*context, OrvaneApp::Host{[] {}, [](int) {}});
        window->setCentralWidget(root);
        bar = new FullAppBar(*context, [this](QWidget* page) { root->pushPage(page); });
        window->setMenuWidget(bar);
        QObject::connect(bar, &FullAppBar::updateRequested, &root->remoteFeatures(), &RemoteFeatures::openUpdateDialog);
        window->setGeometry(100, 100, 1100, 760); // wholly on the screen, where the pointer reaches
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void TearDown() override
    {
        window.reset();
        app.reset();
        StoreTest::TearDown();
    }

    test::LanguageGuard language{Language::English};
    std::unique_ptr<test::TestAppContext> app;
    AppContext* context = nullptr;
    std::unique_ptr<QMainWindow> window;
    OrvaneApp* root = nullptr;
    FullAppBar* bar = nullptr;
};

// The badge sits in the area that moves the window. A click on it (press and release at once, as a quick hand or a
// tool gives it) opens the update dialog and starts no move, which would hand the pointer to the window manager
// and the window's focus with it: the dialog has the keys, its action is focused and the first Esc closes it.
TEST_F(TitleBarUnderThePointer, ClickingTheUpdateBadgeOpensItsDialogWithTheKeys)
{
    if (!test::runsOnAccessibilityBus())
        return;
    ASSERT_NO_FATAL_FAILURE(showWindow());
    context->setAvailableUpdate(UpdateInfo{u"9.9.0"_s, u"https://example.com/orvane-9.9.0"_s});
    Pill* badge = bar->updateBadge();
    ASSERT_TRUE(QTest::qWaitFor([&] { return badge->isVisible() && badge->width() > 0; }, 5000));
    const QPoint windowAt = window->geometry().topLeft();
    QWidget* hadTheKeys = QApplication::focusWidget();
    ASSERT_NE(hadTheKeys, nullptr);
    const QPoint at = badge->mapToGlobal(badge->rect().center());

    test::act({u"mousemove"_s, QString::number(at.x()), QString::number(at.y())});
    test::act({u"click"_s, u"1"_s});

    AppUpdateDialog* dialog = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (dialog = window->findChild<AppUpdateDialog*>()) != nullptr; }, 5000));
    auto* updateNow = dialog->findChild<QPushButton*>(u"updateNowButton"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == updateNow; }, 3000))
        << "focus on " << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(updateNow)->state().focused);
    EXPECT_EQ(window->geometry().topLeft(), windowAt) << "the click moved the window";

    // Closed, it hands the keys straight back, past its own closing buttons.
    const QPointer<Overlay> overlay = Overlay::containing(dialog); // goes once closed
    test::FocusRecorder closing;
    test::act({u"key"_s, u"Escape"_s});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !overlay || overlay->isFinished(); }, 3000)) << "the first Esc did not close it";
    EXPECT_EQ(closing.taken, QList<QWidget*>{hadTheKeys});
    EXPECT_EQ(QApplication::focusWidget(), hadTheKeys);
}

} // namespace
} // namespace orvane
