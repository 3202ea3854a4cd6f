#include "app/tracking_engine.h"
#include "app_context_fixture.h"
#include "cloud/backend_task_runner.h"
#include "core/records/app_limit_notice.h"
#include "core/change_bus.h"
#include "store/sqlite_service.h"
#include "support/event_waits.h"
#include "support/fake_platform.h"
#include "support/full_disk.h"
#include "support/store_test.h"
#include "tracking/app_limit_enforcer.h"
#include "tracking/local_ws_server.h"
#include "tracking/usage_aggregator.h"
#include "tracking/usage_persistor.h"
#include "ui/context/app_context.h"
#include "ui/dialogs/app_limit_alert_dialog.h"
#include "ui/notices/app_update_dialog.h"
#include "ui/notices/notice_banner.h"
#include "ui/notices/notice_controller.h"
#include "ui/notices/remote_features.h"
#include "ui/notices/tracking_storage_bar.h"
#include "ui/notices/wayland_session_bar.h"
#include "ui/pages/auth/login_page.h"
#include "ui/pages/auth/session_expired_bar.h"
#include "ui/pages/onboarding/auth_step.h"
#include "ui/pages/onboarding/onboarding_page.h"
#include "ui/kit/overlay.h"
#include "ui/root/orvane_app.h"
#include "ui/root/unsaved_activity_form.h"
#include "ui/shell/app_shell.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QSignalSpy>
#include <QTest>

#include <SQLiteCpp/Database.h>

namespace orvane {
namespace {

// The engine as start-up builds it, with fake desktop facilities, and the root application over it.
class DesktopStartupTest : public test::AppContextTest {
protected:
    void SetUp() override
    {
        AppContextTest::SetUp();
        root = std::make_unique<OrvaneApp>(*context, OrvaneApp::Host{[this] { ++closeAllowed; },
                                                                      [this](int code) { exitCodes.push_back(code); },
                                                                      [this] { engine->stop(); }});
    }

    void TearDown() override
    {
        root.reset();
        AppContextTest::TearDown();
    }

    std::unique_ptr<OrvaneApp> root;
    int closeAllowed = 0;
    std::vector<int> exitCodes;
};

TEST_F(DesktopStartupTest, NothingIsTrackedBeforeTheFirstFrame)
{
    app->foreground.show("Editor", "main.cpp", "/usr/bin/editor");
    clock().advanceSeconds(30);
    EXPECT_FALSE(engine->aggregator().isRunning());
    root->realExit();
    EXPECT_EQ(count("usage_events"), 0);
}

TEST_F(DesktopStartupTest, ExitWritesTheOpenSegmentOnceAndEndsWithCodeZero)
{
    app->foreground.show("Editor", "main.cpp", "/usr/bin/editor");
    engine->start();
    clock().advanceSeconds(42);

    root->realExit();
    root->realExit();

    ASSERT_EQ(count("usage_events"), 1);
    EXPECT_EQ(value("SELECT key FROM usage_events").toString(), "editor");
    EXPECT_GE(value("SELECT duration_seconds FROM usage_events").toInt(), 41);
    EXPECT_EQ(engine->persistor().bufferedCount(), 0);
    EXPECT_EQ(closeAllowed, 1);
    EXPECT_EQ(exitCodes, std::vector<int>{0});
    EXPECT_FALSE(engine->wsServer().isListening());
}

TEST_F(DesktopStartupTest, ExitAskedForDuringStartRunsAfterItOnce)
{
    app->foreground.show("Editor", "main.cpp", "/usr/bin/editor");
    QMetaObject::invokeMethod(root.get(), &OrvaneApp::realExit, Qt::QueuedConnection);
    QMetaObject::invokeMethod(root.get(), &OrvaneApp::realExit, Qt::QueuedConnection);

    engine->start();
    EXPECT_TRUE(exitCodes.empty()) << "start-up ran the event loop";
    EXPECT_TRUE(engine->aggregator().isRunning());

    clock().advanceSeconds(10);
    QCoreApplication::processEvents();
    EXPECT_EQ(exitCodes, std::vector<int>{0});
    EXPECT_FALSE(engine->aggregator().isRunning());
    EXPECT_EQ(count("usage_events"), 1);
}

TEST_F(DesktopStartupTest, StoppedEngineDoesNotStartAgain)
{
    app->foreground.show("Editor", "main.cpp", "/usr/bin/editor");
    engine->stop();
    engine->start();
    clock().advanceSeconds(30);
    EXPECT_FALSE(engine->aggregator().isRunning());
    EXPECT_EQ(count("usage_events"), 0);
}

TEST_F(DesktopStartupTest, IdlePreferencesReachTheAggregator)
{
    store().settings().setBool("idle_detection_enabled", false);
    test::runTask(engine->applyIdlePreferences());
    app->foreground.show("Editor", "main.cpp", "/usr/bin/editor");
    app->idle.set(3600);
    engine->start();
    clock().advanceSeconds(20);
    root->realExit();
    EXPECT_EQ(count("usage_events", "category = 'idle'"), 0);
    EXPECT_EQ(count("usage_events", "category = 'app'"), 1);
}

TEST_F(DesktopStartupTest, FirstRunGateLeadsToTheShell)
{
    root->onFirstFrame();
    settleStoreJobs();
    ASSERT_EQ(root->onboardingCompleted(), false);
    EXPECT_EQ(root->shell(), nullptr);

    auto* guide = root->findChild<OnboardingPage*>();
    ASSERT_NE(guide, nullptr);
    guide->skipButton()->click();
    guide->authStep()->skipButton()->click();
    settleStoreJobs();

    EXPECT_EQ(root->onboardingCompleted(), true);
    ASSERT_NE(root->shell(), nullptr);
    EXPECT_TRUE(store().settings().getBool("onboarding_completed", false));
}

TEST_F(DesktopStartupTest, CompletedFirstRunOpensTheShellDirectly)
{
    store().settings().setBool("onboarding_completed", true);
    root->onFirstFrame();
    settleStoreJobs();
    EXPECT_NE(root->shell(), nullptr);
}

TEST_F(DesktopStartupTest, TheNoticeStepRunsOnceWhenTheBackendIsReadyAndHomeCarriesTheNoticeStrip)
{
    store().settings().setBool("onboarding_completed", true);
    root->onFirstFrame();
    settleStoreJobs();
    EXPECT_NE(root->shell()->currentPage()->findChild<NoticeBanner*>(), nullptr);

    NoticeController& notices = root->remoteFeatures().notices();
    QSignalSpy loads(&notices, &ProviderBase::changed);
    const test::SpawnedSince started;
    context->announceBackendReady();
    context->announceBackendReady(); // a second announcement starts nothing more
    // Without a client the list cannot be built: one load, which ends in the error state.
    ASSERT_TRUE(QTest::qWaitFor([&] { return notices.state().hasError(); }, 30000));
    ASSERT_TRUE(started.ended()); // a second run of the step would end after its own load
    EXPECT_EQ(loads.count(), 2);
}

TEST_F(DesktopStartupTest, AnOfferedUpdateOpensTheUpdateDialogOverTheWindow)
{
    root->resize(900, 640);
    root->show();
    root->remoteFeatures().openUpdateDialog(UpdateInfo{u"1.5.0"_s, u"https://example.com/orvane.tar.gz"_s});
    auto* dialog = root->findChild<AppUpdateDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->state(), AppUpdateDialog::State::Idle);
    dialog->findChild<QPushButton*>(u"laterButton"_s)->click();
    QTest::qWait(10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(root->findChild<AppUpdateDialog*>(), nullptr);
}

TEST_F(DesktopStartupTest, AMessageStaysWhileTrackedActivityCannotBeStored)
{
    UsagePersistor& persistor = engine->persistor();
    EXPECT_TRUE(root->trackingStorageBar()->isHidden());
    persistor.start();
    settleStoreJobs();
    execute(u"ALTER TABLE usage_events RENAME COLUMN title TO window_title"_s);

    persistor.add(test::appEvent(u"editor"_s, clock().now().addSecs(-60), 60), worker().dataGeneration().stamp());
    clock().advanceSeconds(10);
    settleStoreJobs();
    EXPECT_FALSE(root->trackingStorageBar()->isHidden());
    clock().advanceSeconds(60);
    settleStoreJobs();
    EXPECT_FALSE(root->trackingStorageBar()->isHidden()) << "no time-out: it stays while storing fails";

    execute(u"ALTER TABLE usage_events RENAME COLUMN window_title TO title"_s);
    clock().advanceSeconds(10);
    settleStoreJobs();
    EXPECT_TRUE(root->trackingStorageBar()->isHidden());
    EXPECT_EQ(count("usage_events"), 1);
}

// Another program holds the file for a moment (sqlite3 with BEGIN EXCLUSIVE): the message goes within a couple of
// seconds of the lock's end, as the held events are stored, not at the next periodic flush.
TEST_F(DesktopStartupTest, AMessageOfAShortLockGoesSoonAfterIt)
{
    UsagePersistor& persistor = engine->persistor();
    persistor.start();
    settleStoreJobs();
    SQLite::Database otherProgram(worker().databasePath().toStdString(), SQLite::OPEN_READWRITE);

    otherProgram.exec("BEGIN EXCLUSIVE");
    persistor.add(test::appEvent(u"editor"_s, clock().now().addSecs(-60), 60), worker().dataGeneration().stamp());
    clock().advanceSeconds(10);
    settleStoreJobs();
    ASSERT_FALSE(root->trackingStorageBar()->isHidden());
    otherProgram.exec("COMMIT");

    for (int second = 1; second <= 3 && !root->trackingStorageBar()->isHidden(); ++second) {
        clock().advanceSeconds(1);
        settleStoreJobs();
    }
    EXPECT_TRUE(root->trackingStorageBar()->isHidden()) << "still shown 3 s after the lock";
    EXPECT_EQ(count("usage_events"), 1);
}

struct HeldActivityCase {
    const char* name;
    const char* button; // the second choice, once there is space again
    qint64 stored;
    qsizetype droppedLogLines;
};

// A disk that fills up on demand, in place before the store opens, and a spool that cannot be written.
class FullDiskExit : public DesktopStartupTest {
protected:
    void fillTheDisk()
    {
        disk.setFull(true);
        const QString spoolFolder = dataPath() + u"/spool"_s;
        QDir(spoolFolder).removeRecursively();
        QFile blocker(spoolFolder); // a file where the spool's folder should be
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    void freeTheDisk()
    {
        disk.setFull(false);
        QFile::remove(dataPath() + u"/spool"_s);
        QDir().mkpath(dataPath() + u"/spool"_s);
    }
    UnsavedActivityForm* question() const
    {
        for (UnsavedActivityForm* form : root->findChildren<UnsavedActivityForm*>())
            if (!Overlay::containing(form)->isFinished())
                return form;
        return nullptr;
    }
    static void choose(UnsavedActivityForm* form, const QString& button)
    {
        for (QPushButton* candidate : form->findChildren<QPushButton*>())
            if (candidate->text() == button)
                candidate->click();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    void holdActivity()
    {
        for (int i = 0; i < 7; ++i)
            engine->persistor().add(test::appEvent(u"app%1"_s.arg(i), clock().now().addSecs(-60 + i * 5), 5),
                                    worker().dataGeneration().stamp());
    }

    test::FullDisk disk;
};

class FullDiskExitTest : public FullDiskExit, public ::testing::WithParamInterface<HeldActivityCase> {};

TEST_P(FullDiskExitTest, HeldActivityIsNotDroppedWithoutTheUsersChoice)
{
    fillTheDisk();
    holdActivity();

    root->realExit();
    EXPECT_TRUE(exitCodes.empty()) << "the process waits for the user's choice";
    UnsavedActivityForm* form = question();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->message()->text().contains(u"about 35 s of tracked activity (7 records)"_s))
        << form->message()->text().toStdString();

    choose(form, u"Try again"_s);
    EXPECT_TRUE(exitCodes.empty()) << "the disk is still full: asked again";
    ASSERT_NE(question(), nullptr);

    freeTheDisk();
    choose(question(), QString::fromLatin1(GetParam().button));
    EXPECT_EQ(exitCodes, std::vector<int>{0});
    EXPECT_EQ(closeAllowed, 1);
    EXPECT_EQ(count("usage_events"), GetParam().stored);
    EXPECT_EQ(logLines(u"Usage events dropped at exit"_s).size(), GetParam().droppedLogLines);
}

INSTANTIATE_TEST_SUITE_P(Choices, FullDiskExitTest,
                         ::testing::Values(HeldActivityCase{"try_again_once_there_is_space", "Try again", 7, 0},
                                           HeldActivityCase{"quit_anyway", "Quit anyway", 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct UnattendedExitCase {
    const char* name;
    bool askedFirst;        // the tray's exit came first and asks about the activity
    bool spaceBeforeSignal; // the disk has room again when SIGTERM comes
    qint64 stored;
};

// SIGTERM or SIGINT while tracked activity cannot be kept: nobody may be there to answer, so the exit tries once
// more, logs what it could not keep and ends.
class UnattendedFullDiskExitTest : public FullDiskExit, public ::testing::WithParamInterface<UnattendedExitCase> {};

TEST_P(UnattendedFullDiskExitTest, EndsWithoutAnAnswerAndLogsWhatWasNotKept)
{
    fillTheDisk();
    holdActivity();
    if (GetParam().askedFirst) {
        root->realExit();
        ASSERT_NE(question(), nullptr);
    }
    if (GetParam().spaceBeforeSignal)
        freeTheDisk();

    root->exitUnattended();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(exitCodes, std::vector<int>{0});
    EXPECT_EQ(closeAllowed, 1);
    EXPECT_EQ(question(), nullptr) << "a question waits for nobody";
    EXPECT_EQ(count("usage_events"), GetParam().stored);
    const QStringList dropped = logLines(u"Usage events dropped at exit"_s);
    ASSERT_EQ(dropped.size(), GetParam().stored == 0 ? 1 : 0);
    if (!dropped.isEmpty()) {
        EXPECT_TRUE(dropped.first().contains(u"\"count\":7"_s)) << dropped.first().toStdString();
        EXPECT_TRUE(dropped.first().contains(u"\"seconds\":35"_s)) << dropped.first().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Signals, UnattendedFullDiskExitTest,
    ::testing::Values(UnattendedExitCase{"signal_alone", false, false, 0},
                      UnattendedExitCase{"signal_during_the_question", true, false, 0},
                      UnattendedExitCase{"signal_during_the_question_with_space_again", true, true, 7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopStartupTest, AWaylandSessionSaysWhatTrackingCannotSeeUntilClosed)
{
    EXPECT_EQ(root->findChild<WaylandSessionBar*>(), nullptr) << "an X11 session has no such message";

    root.reset();
    root = std::make_unique<OrvaneApp>(*context, OrvaneApp::Host{.allowClose = [] {}, .waylandSession = true});
    root->show();
    auto* bar = root->findChild<WaylandSessionBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(bar->message()->text().contains(u"native Wayland"_s)) << bar->message()->text().toStdString();
    bar->closeButton()->click();
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(DesktopStartupTest, SessionExpiryOffersTheSignInPage)
{
    store().settings().setBool("onboarding_completed", true);
    root->onFirstFrame();
    settleStoreJobs();
    context->setUserInitiatedSignOut(true);
    context->announceSessionExpired();
    EXPECT_TRUE(root->sessionExpiredBar()->isHidden()) << "a sign-out the user asked for is no expiry";
    context->setUserInitiatedSignOut(false);
    context->announceSessionExpired();
    ASSERT_FALSE(root->sessionExpiredBar()->isHidden());

    root->sessionExpiredBar()->loginButton()->click();
    EXPECT_TRUE(root->sessionExpiredBar()->isHidden());
    auto* login = qobject_cast<LoginPage*>(root->currentPage());
    ASSERT_NE(login, nullptr);

    emit login->finished(); // the back arrow
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(root->currentPage(), root->shell());
}

TEST_F(DesktopStartupTest, ASessionThatExpiredBeforeTheWindowListenedIsToldAtItsFirstFrame)
{
    store().settings().setBool("onboarding_completed", true);
    context->announceSessionExpired(); // a refresh refused while the app started
    root->onFirstFrame();
    settleStoreJobs();
    EXPECT_FALSE(root->sessionExpiredBar()->isHidden());
}

TEST_F(DesktopStartupTest, LimitNoticeOpensTheAlert)
{
    root->onFirstFrame();
    settleStoreJobs();
    QSignalSpy shown(root.get(), &OrvaneApp::limitAlertShown);
    emit engine->enforcer().notice(AppLimitNotice{"limit", "game", 61, 0});
    ASSERT_EQ(shown.count(), 1);
    auto* dialog = qobject_cast<AppLimitAlertDialog*>(shown.first().first().value<QWidget*>());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isModal());
    EXPECT_FALSE(root->currentPage()->isEnabled()) << "a screen reader's Press must not reach what lies behind the alert";
    EXPECT_TRUE(dialog->isEnabled());
    dialog->accept();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(root->currentPage()->isEnabled());
}

} // namespace
} // namespace orvane
