#include "cloud/update/app_update_service.h"
#include "entry_fixture.h"
#include "keyboard_probe.h"
#include "language_guard.h"
#include "platform/x11/xdg_open_launcher.h"
#include "support/recording_url_opener.h"
#include "support/test_environment.h"
#include "support/update_signer.h"
#include "ui/kit/overlay.h"
#include "ui/kit/snack_bar.h"
#include "ui/kit/url_opener.h"
#include "ui/notices/app_update_dialog.h"
#include "ui/notices/notice_dialogs.h"

#include <QClipboard>
#include <QCoroTimer>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QLabel>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using namespace Qt::StringLiterals;
using State = AppUpdateDialog::State;

// A download that the test finishes by hand.
struct ManualDownload {
    std::function<void(double)> progress;
    bool finished = false;
    std::optional<QString> failure;
    int calls = 0;

    // A free coroutine: a lambda's captures would die with the dialog that holds the lambda.
    static QCoro::Task<QString> run(ManualDownload* self, std::function<void(double)> onProgress)
    {
        ++self->calls;
        self->finished = false;
        self->failure.reset();
        self->progress = onProgress;
        while (!self->finished) {
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(5);
            co_await timer;
        }
        if (self->failure)
            throw std::runtime_error(self->failure->toStdString());
        co_return u"/tmp/orvane.tar.gz"_s;
    }

    AppUpdateDialog::Actions actions(QString* installed = nullptr, QString* skipped = nullptr)
    {
        AppUpdateDialog::Actions a;
        a.canDownload = true;
        a.download = [this](QString, std::function<void(double)> onProgress) { return run(this, onProgress); };
        a.install = [installed](const QString& file) { if (installed) *installed = file; };
        a.skipVersion = [skipped](const QString& version) { if (skipped) *skipped = version; };
        return a;
    }
};

QPushButton* buttonOf(QWidget& dialog, const char* name)
{
    return dialog.findChild<QPushButton*>(QString::fromLatin1(name));
}

TEST(AppUpdateDialogStates, DownloadsWithProgressThenInstallsOrRetriesAfterAFailure)
{
    test::LanguageGuard english(Language::English);
    ManualDownload download;
    QString installed;
    AppUpdateDialog dialog(u"https://example.com/o.tar.gz"_s, u"1.5.0"_s, download.actions(&installed));
    dialog.show();
    EXPECT_EQ(dialog.findChild<QLabel*>(u"updateMessage"_s)->text(),
              u"v1.5.0 is now available. Update now to enjoy new features."_s);
    EXPECT_TRUE(buttonOf(dialog, "skipVersionButton")->isVisible());

    buttonOf(dialog, "updateNowButton")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return download.progress != nullptr; }));
    EXPECT_EQ(dialog.state(), State::Downloading);
    EXPECT_FALSE(buttonOf(dialog, "updateNowButton")->isVisible());
    download.progress(0.999);
    EXPECT_EQ(dialog.findChild<QLabel*>(u"updatePercent"_s)->text(), u"99%"_s);
    download.progress(1.0);
    EXPECT_EQ(dialog.findChild<QLabel*>(u"updatePercent"_s)->text(), u"100%"_s);

    download.failure = u"Download failed: HTTP status 404"_s;
    download.finished = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.state() == State::Error; }));
    EXPECT_EQ(dialog.findChild<QLabel*>(u"updateError"_s)->text(), u"Download failed: HTTP status 404"_s);

    buttonOf(dialog, "retryButton")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return download.calls == 2 && dialog.state() == State::Downloading; }));
    EXPECT_EQ(dialog.progress(), 0);
    download.finished = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.state() == State::Done; }));
    EXPECT_TRUE(dialog.findChild<QLabel*>(u"updateDone"_s)->isVisible());
    buttonOf(dialog, "installUpdateButton")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !installed.isEmpty(); }));
    EXPECT_EQ(installed, u"/tmp/orvane.tar.gz"_s);
}

// Return and keypad Enter on the focused "Update Now" act as Space and a click do.
TEST(AppUpdateDialogStates, EnterOnUpdateNowStartsTheDownload)
{
    test::LanguageGuard english(Language::English);
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Return, Qt::KeyboardModifiers()},
                                         std::pair{Qt::Key_Enter, Qt::KeyboardModifiers(Qt::KeypadModifier)}}) {
        ManualDownload download;
        AppUpdateDialog dialog(u"https://example.com/o.tar.gz"_s, u"1.5.0"_s, download.actions());
        dialog.show();
        QPushButton* updateNow = buttonOf(dialog, "updateNowButton");
        test::focusInActiveWindow(*updateNow);
        QTest::keyClick(updateNow, key, modifiers);
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.state() == State::Downloading; })) << key;
        download.finished = true;
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.state() == State::Done; }));
    }
}

// The update dialog shown as the window opens, before anything in it had the focus: only its action claims the
// focus while it is open (not the dialog around it), and Esc or "Later" give the keys to the window's first control
// past the title bar, never to the window's frame.
TEST(AppUpdateDialogFocus, ClosingGivesTheKeysToTheFirstControlOfTheWindowItOpenedOver)
{
    test::LanguageGuard english(Language::English);
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Esc" : "Later");
        QMainWindow window;
        window.resize(800, 600);
        auto* titleBar = new QWidget(&window);
        new QHBoxLayout(titleBar);
        titleBar->layout()->addWidget(new QPushButton(u"Notifications"_s, titleBar));
        window.setMenuWidget(titleBar);
        auto* central = new QWidget(&window);
        auto* rail = new QPushButton(u"Home"_s, central);
        window.setCentralWidget(central);
        window.show();
        auto* dialog = new AppUpdateDialog(u"https://example.com/o"_s, u"1.5.0"_s, {});
        Overlay* overlay = Overlay::open(&window, dialog, {});
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        ASSERT_EQ(QApplication::focusWidget(), dialog->findChild<QPushButton*>(u"updateNowButton"_s));
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(dialog)->state().focused) << "the dialog claims the focus";

        if (escape) {
            test::FocusRecorder closing;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            EXPECT_EQ(closing.taken, QList<QWidget*>{rail}) << "the keys pass through the closing dialog's controls";
        } else {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            ASSERT_EQ(QApplication::focusWidget(), dialog->findChild<QPushButton*>(u"laterButton"_s));
            test::FocusRecorder closing;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_EQ(closing.taken, QList<QWidget*>{rail}) << "the keys pass through the closing dialog's controls";
        }
        EXPECT_TRUE(overlay->isFinished());
        EXPECT_EQ(QApplication::focusWidget(), rail);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST(AppUpdateDialogStates, ClosingDuringADownloadDropsItsResultAndSkipRecordsTheVersion)
{
    test::LanguageGuard chinese(Language::Chinese);
    ManualDownload download;
    QString skipped;
    QWidget window;
    window.resize(800, 600);
    window.show();
    QPointer<AppUpdateDialog> shown =
        new AppUpdateDialog(u"https://example.com/o"_s, u"1.5.0"_s, download.actions(nullptr, &skipped));
    Overlay* overlay = Overlay::open(&window, shown, {});
    buttonOf(*shown, "updateNowButton")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return download.progress != nullptr; }));
    overlay->dismiss(); // a tap outside
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(shown);
    download.progress(0.5); // a late report changes nothing
    download.finished = true;
    test::waitForSpawnedTasks(); // the result arrives and is dropped

    AppUpdateDialog dialog(u"https://example.com/o"_s, u"1.5.0"_s, download.actions(nullptr, &skipped));
    dialog.show();
    EXPECT_EQ(dialog.state(), State::Idle); // opened again: from the start
    EXPECT_EQ(buttonOf(dialog, "skipVersionButton")->text(), u"跳过该版本"_s);
    buttonOf(dialog, "skipVersionButton")->click();
    EXPECT_EQ(skipped, u"1.5.0"_s);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(AppUpdateDialogStates, WithoutAKeyTheUpdateIsOfferedAsALinkOnly)
{
    test::RecordingUrlOpener opener;
    AppUpdateDialog::Actions actions;
    actions.canDownload = false;
    actions.openLink = &opener;
    AppUpdateDialog dialog(u"https://example.com/releases"_s, u"1.5.0"_s, actions);
    dialog.show();
    buttonOf(dialog, "updateNowButton")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opener.urls.isEmpty(); }));
    EXPECT_EQ(opener.urls.first(), QUrl(u"https://example.com/releases"_s));
    EXPECT_FALSE(dialog.isVisible());
}

// "Update Now" where the desktop opens no browser, in the update dialog of a build without a key and in the forced
// upgrade: the dialog stays, and a message says that the download page could not be opened and shows its address,
// which its button copies.
TEST(UpdateNowWithoutABrowser, SaysSoAndShowsTheAddressToCopy)
{
    struct Case {
        bool forced;
        Language language;
        const char16_t* said;
        const char16_t* copy;
    };
    const Case cases[] = {
        {false, Language::English, u"The download page could not be opened: https://example.com/releases", u"Copy"},
        {true, Language::English, u"The download page could not be opened: https://example.com/releases", u"Copy"},
        {false, Language::Chinese, u"无法打开下载页面：https://example.com/releases", u"复制"},
        {true, Language::Chinese, u"无法打开下载页面：https://example.com/releases", u"复制"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.forced ? "forced upgrade" : "update dialog");
        test::LanguageGuard language(c.language);
        QWidget window;
        window.resize(800, 600);
        window.show();
        test::RecordingUrlOpener opener;
        opener.desktopOpens = false;
        QWidget* dialog = nullptr;
        if (c.forced) {
            Notice notice;
            notice.actionUrl = u"https://example.com/releases"_s;
            dialog = new ForcedUpgradeDialog(notice, opener);
        } else {
            AppUpdateDialog::Actions actions;
            actions.openLink = &opener;
            dialog = new AppUpdateDialog(u"https://example.com/releases"_s, u"1.5.0"_s, actions);
        }
        Overlay* overlay = Overlay::open(&window, dialog, {.dismissible = false});
        QPushButton* updateNow = dialog->findChild<QPushButton*>(c.forced ? u"forcedUpgradeAction"_s : u"updateNowButton"_s);
        ASSERT_NE(updateNow, nullptr);
        updateNow->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return SnackBar::of(&window).current() != nullptr; }));
        EXPECT_EQ(opener.urls, QList<QUrl>{QUrl(u"https://example.com/releases"_s)});
        EXPECT_FALSE(overlay->isFinished());
        const SnackMessage& said = *SnackBar::of(&window).current();
        EXPECT_EQ(said.text, QString::fromUtf16(c.said));
        EXPECT_EQ(said.kind, SnackMessage::Kind::Error);
        EXPECT_EQ(said.actionLabel, QString::fromUtf16(c.copy));
        QGuiApplication::clipboard()->clear();
        said.action();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), u"https://example.com/releases"_s);
        overlay->finish();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// xdg-open starts, finds no method to open the page with and exits with 3: "Update Now" says that the download page
// could not be opened, as where nothing starts at all. The message stays until the user acts, and its Copy button
// is reached with Tab from the dialog's buttons; Tab goes on from it back into the dialog.
TEST(UpdateNowWithoutABrowser, AnXdgOpenThatOpensNothingIsSaidAndTheAddressCopiedFromTheKeyboard)
{
    test::LanguageGuard language(Language::English);
    QTemporaryDir dir;
    const QString xdgOpen = dir.filePath(u"xdg-open"_s);
    QFile script(xdgOpen);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\necho 'xdg-open: no method available for opening' >&2\nexit 3\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    DesktopUrlOpener opener(std::make_unique<XdgOpenLauncher>(xdgOpen));

    QWidget window;
    window.resize(800, 600);
    window.show();
    AppUpdateDialog::Actions actions;
    actions.openLink = &opener;
    auto* dialog = new AppUpdateDialog(u"https://example.com/releases"_s, u"1.5.0"_s, actions);
    Overlay* overlay = Overlay::open(&window, dialog, {.dismissible = false});
    QPushButton* updateNow = buttonOf(*dialog, "updateNowButton");
    test::focusInActiveWindow(*updateNow);
    QTest::keyClick(updateNow, Qt::Key_Space);

    SnackBar& messages = SnackBar::of(&window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages.current() != nullptr; }, 10000));
    EXPECT_EQ(messages.current()->text, u"The download page could not be opened: https://example.com/releases"_s);
    EXPECT_TRUE(messages.current()->persistent);
    EXPECT_FALSE(overlay->isFinished());

    QPushButton* copy = nullptr;
    for (QPushButton* button : messages.findChildren<QPushButton*>())
        copy = button->isVisible() ? button : copy;
    ASSERT_NE(copy, nullptr);
    const QList<QWidget*> reached = test::tabChain(*updateNow, 6);
    ASSERT_TRUE(reached.contains(copy));
    copy->setFocus(Qt::TabFocusReason);
    QTest::keyClick(copy, Qt::Key_Tab);
    EXPECT_TRUE(dialog->isAncestorOf(QApplication::focusWidget()));

    QGuiApplication::clipboard()->clear();
    copy->setFocus(Qt::TabFocusReason);
    QTest::keyClick(copy, Qt::Key_Space);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"https://example.com/releases"_s);
    EXPECT_EQ(messages.current(), nullptr);
    EXPECT_TRUE(dialog->isAncestorOf(QApplication::focusWidget())); // the keys stay in the dialog
    overlay->finish();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// An address that is not https is refused in the dialog, which stays open to say so in the user's language and
// logs it, whether the build downloads the update or only offers its page.
class AppUpdateDialogAddress : public test::TempHomeTest {};

TEST_F(AppUpdateDialogAddress, APlainHttpAddressIsShownAsRefusedAndLogged)
{
    struct Case {
        bool canDownload;
        Language language;
        const char16_t* shown;
    };
    const Case cases[] = {
        {false, Language::English, u"Update URL must use HTTPS: http://example.com/releases"},
        {true, Language::English, u"Update URL must use HTTPS: http://example.com/releases"},
        {false, Language::Chinese, u"更新地址必须使用 HTTPS：http://example.com/releases"},
    };
    for (const Case& c : cases) {
        test::LanguageGuard language(c.language);
        test::RecordingUrlOpener opener;
        AppUpdateDialog::Actions actions;
        actions.canDownload = c.canDownload;
        actions.openLink = &opener;
        actions.download = [](QString url, std::function<void(double)> onProgress) {
            return AppUpdateService::download(std::move(url), std::move(onProgress));
        };
        const qsizetype logged = logLines(u"Update failed"_s).size();
        AppUpdateDialog dialog(u"http://example.com/releases"_s, u"1.5.0"_s, actions);
        dialog.show();
        buttonOf(dialog, "updateNowButton")->click();

        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.state() == State::Error; })) << c.canDownload;
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.findChild<QLabel*>(u"updateError"_s)->text(), QString::fromUtf16(c.shown));
        EXPECT_TRUE(buttonOf(dialog, "retryButton")->isVisible());
        EXPECT_TRUE(opener.urls.isEmpty());
        const QStringList lines = logLines(u"Update failed"_s);
        ASSERT_EQ(lines.size(), logged + 1) << c.canDownload;
        EXPECT_TRUE(lines.last().contains(u"Update URL must use HTTPS: http://example.com/releases"_s));
    }
}

// The real download against the stand-in's release feed.
class AppUpdateDialogFeed : public test::EntryTest {
protected:
    AppUpdateDialog::Actions realActions()
    {
        UpdateDownloadOptions options{signer.publicKey(), dataPath() + u"/updates"_s, true};
        AppUpdateDialog::Actions actions;
        actions.canDownload = true;
        actions.download = [options](QString url, std::function<void(double)> progress) {
            return AppUpdateService::download(url, progress, options);
        };
        actions.install = [this, options](const QString& file) {
            AppUpdateService::install(file, [this](const QString& path) { opened = path; return true; }, options);
        };
        return actions;
    }
    test::UpdateSigner signer;
    QString opened;
};

TEST_F(AppUpdateDialogFeed, AGoodSignatureIsOfferedForInstallingAndABadOneIsRefusedClearly)
{
    test::LanguageGuard english(Language::English);
    const QByteArray payload(200'000, 'u');
    server->putPublicObject(u"releases"_s, u"good.tar.gz"_s, payload);
    server->putPublicObject(u"releases"_s, u"good.tar.gz.sig"_s, signer.sign(payload).toBase64());
    server->putPublicObject(u"releases"_s, u"bad.tar.gz"_s, payload);
    server->putPublicObject(u"releases"_s, u"bad.tar.gz.sig"_s, test::UpdateSigner().sign(payload));

    AppUpdateDialog good(server->publicUrl(u"releases"_s, u"good.tar.gz"_s), u"1.5.0"_s, realActions());
    good.show();
    buttonOf(good, "updateNowButton")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return good.state() == State::Done; }));
    buttonOf(good, "installUpdateButton")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened, good.downloadedFile());

    AppUpdateDialog bad(server->publicUrl(u"releases"_s, u"bad.tar.gz"_s), u"1.5.0"_s, realActions());
    bad.show();
    buttonOf(bad, "updateNowButton")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bad.state() == State::Error; }));
    EXPECT_TRUE(bad.errorMessage().contains(u"signature is not valid"_s)) << bad.errorMessage().toStdString();
}

} // namespace
} // namespace orvane
