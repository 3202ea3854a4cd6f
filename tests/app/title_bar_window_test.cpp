#include "app/main_window.h"
#include "cloud/backend/backend_client.h"
#include "cloud/backend_fake_secret_store.h"
#include "cloud/backend_task_runner.h"
#include "app_context_fixture.h"
#include "core/change_bus.h"
#include "support/accessible_press.h"
#include "support/fake_sync_status.h"
#include "support/standin/standin_server.h"
#include "ui/context/app_context.h"
#include "ui/kit/overlay.h"
#include "ui/kit/pill.h"
#include "ui/kit/plain_tooltip.h"
#include "ui/keyboard_probe.h"
#include "ui/language_guard.h"
#include "ui/notices/remote_config_controller.h"
#include "ui/notices/app_update_dialog.h"
#include "ui/notices/remote_features.h"
#include "ui/pages/auth/login_page.h"
#include "ui/pages/notifications/notifications_page.h"
#include "ui/pages/onboarding/auth_step.h"
#include "ui/pages/onboarding/onboarding_page.h"
#include "ui/providers/theme_mode_notifier.h"
#include "ui/root/orvane_app.h"
#include "ui/shell/app_shell.h"
#include "ui/shell/full_app_bar.h"
#include "ui/shell/notification_bell.h"
#include "ui/shell/sync_status_icon.h"
#include "ui/shell/user_menu_button.h"
#include "ui/shell/window_edge_resizer.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

// The window as start-up builds it: frameless, the root application inside and the title bar on top.
class TitleBarWindowTest : public test::AppContextTest {
protected:
    void SetUp() override
    {
        AppContextTest::SetUp();
        window = std::make_unique<MainWindow>();
        root = new OrvaneApp(*context, OrvaneApp::Host{[] {}, [](int) {}});
        window->setCentralWidget(root);
        bar = new FullAppBar(*context, [this](QWidget* page) { root->pushPage(page); });
        window->setMenuWidget(bar);
        window->show();
    }

    void TearDown() override
    {
        window.reset();
        context->setBackendClient(nullptr);
        client.reset();
        server.reset();
        AppContextTest::TearDown();
    }

    QAbstractButton* barButton(const QString& name) const { return bar->findChild<QAbstractButton*>(name); }

    void addUnread()
    {
        AppNotification n;
        n.title = u"Goal"_s;
        n.createdAt = QDateTime::fromMSecsSinceEpoch(clock().nowMs());
        store().notifications().insertNotification(n);
    }

    test::LanguageGuard language{Language::English};
    std::unique_ptr<test::StandinServer> server; // for the remote configuration, when a test needs it
    test::FakeSecretStore secrets;
    std::unique_ptr<BackendClient> client;
    std::unique_ptr<MainWindow> window;
    OrvaneApp* root = nullptr;
    FullAppBar* bar = nullptr;
};

TEST_F(TitleBarWindowTest, WindowIsFramelessWithItsMinimumSizeAndTheBarOnTop)
{
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window->minimumSize(), QSize(1000, 700));
    EXPECT_EQ(bar->height(), 40);
    EXPECT_EQ(bar->mapTo(window.get(), QPoint(0, 0)), QPoint(0, 0));
    EXPECT_EQ(bar->userMenu()->look(), UserMenuButton::Look::SignedOut); // no profile state: signed out
    EXPECT_FALSE(bar->userMenu()->isVisible());
    EXPECT_FALSE(bar->updateBadge()->isVisible());
}

TEST_F(TitleBarWindowTest, EdgesAndCornersResizeTheInsideDoesNot)
{
    auto* resizer = window->findChild<WindowEdgeResizer*>();
    ASSERT_NE(resizer, nullptr);
    const int w = window->width();
    const int h = window->height();
    const std::pair<QPoint, Qt::Edges> cases[] = {
        {{0, 0}, Qt::TopEdge | Qt::LeftEdge},
        {{w / 2, 2}, Qt::TopEdge},
        {{w - 1, h - 1}, Qt::BottomEdge | Qt::RightEdge},
        {{w - 3, h / 2}, Qt::RightEdge},
        {{1, h / 2}, Qt::LeftEdge},
        {{w / 2, h - 2}, Qt::BottomEdge},
        {{w / 2, h / 2}, Qt::Edges()},
        {{10, 10}, Qt::Edges()},
    };
    for (const auto& [point, edges] : cases)
        EXPECT_EQ(resizer->edgesAt(point), edges) << point.x() << "," << point.y();
    // The grips stay above the content and follow the window's size.
    window->resize(1200, 800);
    EXPECT_EQ(resizer->edgesAt({1199, 400}), Qt::RightEdge);
}

TEST_F(TitleBarWindowTest, CloseButtonHidesTheWindowToTheTray)
{
    auto* close = bar->findChild<QAbstractButton*>(u"windowClose"_s);
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(root->isExiting());
}

// The window's own buttons answer a click and a screen reader's press over an in-window dialog, as a system title
// bar's would, and the dialog stays; so does the theme toggle. The bell, which opens a page, waits for the dialog.
TEST_F(TitleBarWindowTest, WindowButtonsAnswerOverAnInWindowDialogThatStaysOpen)
{
    QPointer<Overlay> dialog = Overlay::open(root, new QLabel(u"Confirm"_s), {});
    QAbstractButton* minimize = barButton(u"windowMinimize"_s);
    // A click there reaches the button, not the dialog's scrim.
    EXPECT_EQ(window->childAt(minimize->mapTo(window.get(), minimize->rect().center())), minimize);
    // The window still drags by its title and resizes by its edges.
    for (const QString& name : {u"titleDragArea"_s, u"windowResizeGrip"_s})
        EXPECT_TRUE(window->findChild<QWidget*>(name)->isEnabled()) << name.toStdString();

    QTest::mouseClick(minimize, Qt::LeftButton);
    EXPECT_TRUE(window->isMinimized());
    window->showNormal();
    test::accessiblePress(minimize);
    EXPECT_TRUE(window->isMinimized());
    window->showNormal();
    test::accessiblePress(barButton(u"windowMaximize"_s));
    EXPECT_TRUE(window->isMaximized());
    test::accessiblePress(barButton(u"windowMaximize"_s));
    EXPECT_FALSE(window->isMaximized());
    const ThemeMode before = context->themeMode().mode();
    test::accessiblePress(barButton(u"themeToggle"_s));
    EXPECT_NE(context->themeMode().mode(), before);
    QWidget* shown = root->currentPage();
    test::accessiblePress(bar->bell());
    EXPECT_EQ(root->currentPage(), shown);
    test::accessiblePress(barButton(u"windowClose"_s));
    EXPECT_FALSE(window->isVisible());
    ASSERT_FALSE(dialog.isNull());
    EXPECT_FALSE(dialog->isFinished());

    window->show();
    dialog->finish();
    test::accessiblePress(bar->bell());
    EXPECT_TRUE(qobject_cast<NotificationsPage*>(root->currentPage()));
}

// While the system's file dialog is open over Settings > Data, nothing in the window acts, not even the window's
// own buttons (as under a system dialog): the dialog stays open. Once it is cancelled the window answers again.
TEST_F(TitleBarWindowTest, AFilePickerBlocksTheWholeWindowUntilItIsAnswered)
{
    store().settings().setBool("onboarding_completed", true);
    root->onFirstFrame();
    settleStoreJobs();
    AppShell* shell = root->shell();
    ASSERT_NE(shell, nullptr);
    shell->selectDestination(4);
    QAbstractButton* selectFile = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (selectFile = window->findChild<QAbstractButton*>(u"selectFile"_s)); }, 30000));
    test::accessiblePress(selectFile);
    auto* picker = window->findChild<QFileDialog*>();
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(picker->isVisible());

    const ThemeMode theme = context->themeMode().mode();
    test::accessiblePress(barButton(u"themeToggle"_s));
    test::accessiblePress(shell->findChild<QAbstractButton*>(u"railDestination1"_s));
    test::accessiblePress(barButton(u"windowMinimize"_s));
    test::accessiblePress(bar->bell());
    EXPECT_EQ(context->themeMode().mode(), theme);
    EXPECT_EQ(shell->selectedIndex(), 4);
    EXPECT_FALSE(window->isMinimized());
    EXPECT_EQ(root->currentPage(), shell);
    EXPECT_TRUE(picker->isVisible());

    picker->reject();
    test::accessiblePress(barButton(u"themeToggle"_s));
    EXPECT_NE(context->themeMode().mode(), theme);
    EXPECT_TRUE(selectFile->isEnabled());
}

// The guide ends with "Skip for Now" pressed with the keys (Space or Return): they go from it straight to a control
// that shows in the app, the rail's Home, and not through the title bar on the way, nor onto a control that does not
// show (the narrow window's bottom bar), where a reader finds nothing focused and Tab goes on from a hidden place.
class GuideEndedByKeys : public TitleBarWindowTest, public ::testing::WithParamInterface<Qt::Key> {};

TEST_P(GuideEndedByKeys, TheKeysGoStraightToTheRailsHome)
{
    window->resize(1200, 800);
    root->onFirstFrame();
    settleStoreJobs();
    auto* guide = qobject_cast<OnboardingPage*>(root->currentPage());
    ASSERT_NE(guide, nullptr);
    guide->goToStep(OnboardingPage::kStepCount - 1);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QPushButton* skip = guide->authStep()->skipButton();
    skip->setFocus(Qt::TabFocusReason);
    const test::KeysReached reached;

    QTest::keyClick(skip, GetParam());
    ASSERT_TRUE(QTest::qWaitFor([&] {
        settleStoreJobs();
        return root->shell() && root->currentPage() == root->shell();
    }, 30000));
    QCoreApplication::processEvents();
    const QList<QWidget*> controls = reached.controls();
    ASSERT_EQ(controls.size(), 1) << reached.names();
    QWidget* home = controls.first();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), home) << reached.names();
    EXPECT_TRUE(root->shell()->isAncestorOf(home)) << reached.names();
    EXPECT_TRUE(home->isVisible() && !home->size().isEmpty()) << "a control that does not show: " << reached.names();
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(home);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(home->objectName(), u"railDestination0"_s);
    EXPECT_EQ(node->text(QAccessible::Name), u"Home"_s);
    EXPECT_TRUE(node->role() == QAccessible::Button || node->role() == QAccessible::CheckBox) << node->role();
    EXPECT_FALSE(node->state().invisible || node->state().offscreen);
    QTest::keyClick(home, Qt::Key_Tab);
    QWidget* next = QApplication::focusWidget();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->accessibleName(), u"Tasks"_s) << "Tab from Home goes on to the next destination";
    EXPECT_EQ(next->parentWidget(), home->parentWidget()) << "of the same bar";
}

INSTANTIATE_TEST_SUITE_P(Keys, GuideEndedByKeys, ::testing::Values(Qt::Key_Space, Qt::Key_Return),
                         [](const auto& info) { return info.param == Qt::Key_Space ? "Space" : "Return"; });

TEST_F(TitleBarWindowTest, BellOpensTheNotificationsPageAndFollowsWhatIsReadThere)
{
    settleStoreJobs();
    addUnread();
    addUnread();
    EXPECT_EQ(bar->bell()->unreadCount(), 0); // read when the bar was made
    bar->bell()->reload();
    settleStoreJobs();
    EXPECT_EQ(bar->bell()->unreadCount(), 2);

    QTest::mouseClick(bar->bell(), Qt::LeftButton);
    auto* page = qobject_cast<NotificationsPage*>(root->currentPage());
    ASSERT_NE(page, nullptr);
    settleStoreJobs();
    page->markAllAsRead();
    settleStoreJobs();
    clock().advance(ChangeBus::kBatchDelayMs); // the change reaches the bell through the bus
    settleStoreJobs();
    EXPECT_EQ(bar->bell()->unreadCount(), 0);
    delete page; // the back button
    EXPECT_NE(root->currentPage(), nullptr);
}

// The bell over an open notifications page brings that page forward instead of stacking another: one Back leaves
// it. Its names follow a switch of language while it is open.
TEST_F(TitleBarWindowTest, TheBellBringsTheOpenNotificationsPageForwardAndItsNamesFollowTheLanguage)
{
    store().settings().setBool("onboarding_completed", true);
    root->onFirstFrame();
    settleStoreJobs();
    ASSERT_NE(root->shell(), nullptr);
    QTest::mouseClick(bar->bell(), Qt::LeftButton);
    auto* page = qobject_cast<NotificationsPage*>(root->currentPage());
    ASSERT_NE(page, nullptr);
    settleStoreJobs();
    QTest::mouseClick(bar->bell(), Qt::LeftButton);
    test::accessiblePress(bar->bell());
    EXPECT_EQ(root->currentPage(), page);
    EXPECT_EQ(root->findChildren<NotificationsPage*>().size(), 1);

    // With a page pushed over it, the bell shows it again; Back from it returns to that page, then to the shell.
    auto* other = new QWidget;
    root->pushPage(other);
    ASSERT_EQ(root->currentPage(), other);
    QTest::mouseClick(bar->bell(), Qt::LeftButton);
    EXPECT_EQ(root->currentPage(), page);

    const auto nameOf = [page](const char* objectName) {
        QWidget* widget = page->findChild<QWidget*>(QString::fromLatin1(objectName));
        return widget ? QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name) : QString();
    };
    EXPECT_EQ(nameOf("notificationsBack"), u"Back"_s);
    setActiveLanguage(Language::Chinese);
    QEvent languageChange(QEvent::LanguageChange);
    QCoreApplication::sendEvent(qApp, &languageChange);
    QCoreApplication::processEvents(); // the application posts it to each window
    EXPECT_EQ(nameOf("notificationsBack"), u"返回"_s);
    EXPECT_EQ(nameOf("notificationFilter"), u"筛选"_s);
    EXPECT_EQ(nameOf("markAllRead"), u"全部已读"_s);
    EXPECT_EQ(nameOf("noNotifications"), u"暂无通知"_s);

    QTest::mouseClick(page->findChild<QWidget*>(u"notificationsBack"_s), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(root->currentPage(), other);
    delete other;
    EXPECT_EQ(root->currentPage(), root->shell());
}

// Back from the notifications page gives the keys to the bell that opened it, not to what had them last on the page
// beneath (a control of the shell, "Create Account" on the sign-in page), with no other control told on the way.
TEST_F(TitleBarWindowTest, BackFromTheNotificationsPageGivesTheKeysToTheBell)
{
    store().settings().setBool("onboarding_completed", true);
    root->onFirstFrame();
    settleStoreJobs();
    ASSERT_NE(root->shell(), nullptr);
    for (const bool signIn : {false, true}) {
        SCOPED_TRACE(signIn ? "over the sign-in page" : "over the shell");
        QPointer<QWidget> beneath = root->shell();
        QWidget* held = test::firstTabStopIn(*root->shell());
        if (signIn) {
            root->openLoginPage();
            auto* login = qobject_cast<LoginPage*>(root->currentPage());
            ASSERT_NE(login, nullptr);
            beneath = login;
            held = login->createAccountButton();
        }
        ASSERT_NE(held, nullptr);
        test::focusInActiveWindow(*held);
        bar->bell()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(bar->bell(), Qt::Key_Space);
        const QPointer<NotificationsPage> page = qobject_cast<NotificationsPage*>(root->currentPage());
        ASSERT_NE(page, nullptr);
        settleStoreJobs();
        auto* back = page->findChild<QWidget*>(u"notificationsBack"_s);
        ASSERT_NE(back, nullptr);
        back->setFocus(Qt::TabFocusReason);

        test::FocusRecorder leaving;
        QTest::keyClick(back, Qt::Key_Space);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !page; }, 5000));
        EXPECT_EQ(root->currentPage(), beneath.data());
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == bar->bell(); }, 2000))
            << "the keys went to "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
        QStringList told;
        for (QWidget* w : std::as_const(leaving.taken))
            told << QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName() + u' ' + w->accessibleName();
        EXPECT_EQ(leaving.taken, QList<QWidget*>{bar->bell()}) << told.join(u", "_s).toStdString();
        if (signIn)
            delete beneath.data();
    }
}

TEST_F(TitleBarWindowTest, ThemeToggleFlipsTheModeAndItsTooltip)
{
    auto* toggle = bar->findChild<QToolButton*>(u"themeToggle"_s);
    ASSERT_NE(toggle, nullptr);
    context->themeMode().setThemeMode(ThemeMode::Dark);
    EXPECT_EQ(toggle->toolTip(), plainTooltip(u"Light"_s));
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_EQ(context->themeMode().mode(), ThemeMode::Light);
    EXPECT_EQ(toggle->toolTip(), plainTooltip(u"Dark"_s));
}

TEST_F(TitleBarWindowTest, TooltipsAndNamesFollowALanguageChange)
{
    test::FakeSyncStatus status;
    status.setProgress(0.2);
    context->setSyncStatus(&status);
    auto* toggle = bar->findChild<QToolButton*>(u"themeToggle"_s);
    context->themeMode().setThemeMode(ThemeMode::Dark);
    ASSERT_EQ(toggle->toolTip(), plainTooltip(u"Light"_s));

    test::LanguageGuard chinese(Language::Chinese);
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(bar, &change);
    EXPECT_EQ(toggle->toolTip(), plainTooltip(u"浅色"_s));
    EXPECT_EQ(bar->findChild<NotificationBell*>()->toolTip(), plainTooltip(u"通知"_s));
    EXPECT_EQ(bar->syncIcon()->toolTip(), plainTooltip(u"正在同步中..."_s));
    EXPECT_EQ(bar->findChild<UserMenuButton*>()->accessibleName(), u"用户"_s);
    EXPECT_EQ(bar->findChild<QAbstractButton*>(u"windowClose"_s)->accessibleName(), u"关闭"_s);
    context->setSyncStatus(nullptr);
}

TEST_F(TitleBarWindowTest, SyncIndicatorFollowsTheStatusSetLater)
{
    test::FakeSyncStatus status;
    status.setProgress(0.2);
    context->setSyncStatus(&status);
    EXPECT_EQ(bar->syncIcon()->state(), SyncStatusIcon::State::Syncing);
    status.setError(u"timeout"_s);
    status.setProgress(std::nullopt);
    EXPECT_EQ(bar->syncIcon()->state(), SyncStatusIcon::State::Failed);
    context->setSyncStatus(nullptr);
    EXPECT_EQ(bar->syncIcon()->state(), SyncStatusIcon::State::Idle);
}

TEST_F(TitleBarWindowTest, UpdateBadgeShowsTheVersionAndAsksForTheDialog)
{
    QSignalSpy asked(bar, &FullAppBar::updateRequested);
    context->setAvailableUpdate(UpdateInfo{u"1.4.0"_s, u"https://example.com/orvane-1.4.0"_s});
    ASSERT_TRUE(bar->updateBadge()->isVisible());
    EXPECT_EQ(bar->updateBadge()->text(), u"NEW v1.4.0"_s);
    QTest::mouseClick(bar->updateBadge(), Qt::LeftButton);
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked.first().first().value<UpdateInfo>().version, u"1.4.0"_s);
    context->setAvailableUpdate(std::nullopt);
    EXPECT_FALSE(bar->updateBadge()->isVisible());
}

// On the accessibility bus the badge is a button named by what it shows, whose Press opens the update dialog as a
// click does; the dialog takes the keys at once, so that the first Esc closes it.
TEST_F(TitleBarWindowTest, UpdateBadgeIsAButtonForScreenReadersAndItsDialogTakesTheKeys)
{
    QObject::connect(bar, &FullAppBar::updateRequested, &root->remoteFeatures(), &RemoteFeatures::openUpdateDialog);
    context->setAvailableUpdate(UpdateInfo{u"9.9.0"_s, u"https://example.com/orvane-9.9.0"_s});
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QAccessibleInterface* badge = QAccessible::queryAccessibleInterface(bar->updateBadge());
    EXPECT_EQ(badge->role(), QAccessible::Button);
    EXPECT_EQ(badge->text(QAccessible::Name), u"NEW v9.9.0"_s);
    ASSERT_NE(badge->actionInterface(), nullptr);

    for (const bool click : {true, false}) {
        if (click)
            QTest::mouseClick(bar->updateBadge(), Qt::LeftButton);
        else
            test::accessiblePress(bar->updateBadge());
        auto* dialog = window->findChild<AppUpdateDialog*>();
        ASSERT_NE(dialog, nullptr) << click;
        Overlay* overlay = Overlay::containing(dialog);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        // A control of the dialog, which screen readers tell as focused, not the dialog's plain frame.
        EXPECT_TRUE(dialog->isAncestorOf(focus) && (focus->focusPolicy() & Qt::TabFocus))
            << focus->metaObject()->className() << " " << focus->objectName().toStdString();
        EXPECT_TRUE(badge->actionInterface()->actionNames().isEmpty()) << "held back while the dialog is open";
        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_TRUE(overlay->isFinished()) << click;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    test::waitForSpawnedTasks();
}

// Without the start-up check's announcement (cleared by "Skip this version"), the badge shows what the remote
// configuration offers now, and follows it when a refresh finds a newer version or none.
TEST_F(TitleBarWindowTest, UpdateBadgeFollowsTheRemoteConfiguration)
{
    const QString runningVersion = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(u"1.4.0"_s);
    server = std::make_unique<test::StandinServer>();
    client = std::make_unique<BackendClient>(BackendConfig::make(server->url(), server->publishableKey()), secrets,
                                             clock(), worker().dataGeneration());
    test::runTask(client->initialize());
    context->setBackendClient(client.get());
    const auto offer = [&](const QString& version, const QString& url) {
        server->insertRow(u"remote_config"_s, {{"id", "latest_version"}, {"key", "latest_version"}, {"value", version}});
        server->insertRow(u"remote_config"_s, {{"id", "update_url_linux"}, {"key", "update_url_linux"}, {"value", url}});
        test::runTask(root->remoteFeatures().config().refresh());
    };
    QSignalSpy asked(bar, &FullAppBar::updateRequested);

    offer(u"1.5.0"_s, u"https://example.com/1.5.0"_s);
    EXPECT_TRUE(bar->updateBadge()->isVisible());
    EXPECT_EQ(bar->updateBadge()->text(), u"NEW v1.5.0"_s);
    context->setAvailableUpdate(UpdateInfo{u"1.5.0"_s, u"https://example.com/1.5.0"_s});
    context->setAvailableUpdate(std::nullopt); // skipped
    EXPECT_TRUE(bar->updateBadge()->isVisible());

    offer(u"1.6.0"_s, u"https://example.com/1.6.0"_s);
    EXPECT_EQ(bar->updateBadge()->text(), u"NEW v1.6.0"_s);
    QTest::mouseClick(bar->updateBadge(), Qt::LeftButton);
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked.first().first().value<UpdateInfo>().url, u"https://example.com/1.6.0"_s);

    offer(u"1.4.0"_s, u"https://example.com/1.4.0"_s); // nothing newer any more
    EXPECT_FALSE(bar->updateBadge()->isVisible());

    test::waitForSpawnedTasks();
    QCoreApplication::setApplicationVersion(runningVersion);
}

} // namespace
} // namespace orvane
