#include "account_fixture.h"
#include "ui/pages/settings/account/account_texts.h"

#include "cloud/sync/sync_service.h"
#include "core/records/tasks.h"
#include "core/spawn.h"
#include "support/full_disk.h"
#include "ui/pages/settings/account/account_section.h"
#include "ui/pages/settings/account/account_state.h"
#include "ui/pages/settings/account/account_switch_prompt.h"
#include "ui/pages/settings/account/list_row.h"
#include "ui/pages/settings/account/logout_dialog.h"
#include "ui/pages/settings/account/sub_page.h"
#include "ui/pages/settings/data/data_management_section.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane::test {
namespace {

class AccountLogoutTest : public AccountViewTest {
protected:
    void SetUp() override
    {
        AccountViewTest::SetUp();
        userId = signIn();
        Tasks task;
        task.title = u"Only here"_s;
        store().tasks().insertTask(task);
    }
    void TearDown() override
    {
        AccountViewTest::TearDown(); // the section and its tasks go before the sync service
        sync.reset();
    }

    void withSync(bool cloudSyncOn)
    {
        store().settings().setBool(SyncService::kCloudSyncSetting, cloudSyncOn);
        SyncTuning tuning;
        tuning.retryDelay = std::chrono::milliseconds(0); // the fake clock would hold a retry for ever
        sync = std::make_unique<SyncService>(worker(), *client, clock(), tuning);
        app->context().setSyncService(sync.get());
    }

    LogoutDialog* openLogout()
    {
        section = new AccountSection(AccountContext::from(app->context()), {.openPage = [this](QWidget* page) { pages.append(page); }});
        (new QVBoxLayout(&window))->addWidget(section);
        child(u"logout"_s, section)->click();
        LogoutDialog* dialog = overlayContent<LogoutDialog>();
        if (dialog) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->check().has_value(); }, 30000));
        }
        return dialog;
    }

    bool localTaskKept()
    {
        for (const Tasks& task : store().tasks().getAllTasks()) {
            if (task.title == u"Only here"_s)
                return true;
        }
        return false;
    }

    QString userId;
    std::unique_ptr<SyncService> sync;
    QList<QWidget*> pages;
};

TEST_F(AccountLogoutTest, WithSyncOnALastSyncRunsAndTheUsualQuestionFollowsOnceNothingIsPending)
{
    withSync(true);
    LogoutDialog* dialog = openLogout();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->check()->nothingToLose()) << dialog->check()->pendingRows.value_or(-1);
    EXPECT_EQ(rowsOf(u"tasks"_s, userId).size(), 1); // the last sync took the task up
    EXPECT_TRUE(dialog->bodyText().contains(u"You can re-sync after logging in again."_s));
    EXPECT_FALSE(child(u"export"_s, dialog)->isVisible());

    child(u"confirm"_s, dialog)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return client->currentUserId().isEmpty(); }, 30000));
    EXPECT_FALSE(localTaskKept());
    EXPECT_TRUE(app->context().userInitiatedSignOut());
    EXPECT_TRUE(QTest::qWaitFor([&] { return static_cast<AccountSection*>(section)->look() == AccountSection::Look::SignedOut; }, 30000));
}

TEST_F(AccountLogoutTest, WithSyncOffItSaysWhatWouldBeLostAndOffersTheExportFirst)
{
    withSync(false);
    LogoutDialog* dialog = openLogout();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->check()->nothingToLose());
    EXPECT_TRUE(dialog->bodyText().contains(u"not been uploaded"_s)) << dialog->bodyText().toStdString();
    EXPECT_TRUE(dialog->bodyText().contains(u"Cloud sync is off"_s));
    EXPECT_FALSE(dialog->bodyText().contains(u"re-sync"_s));

    child(u"export"_s, dialog)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pages.isEmpty(); }, 30000));
    EXPECT_NE(pages.first()->findChild<DataManagementSection*>(), nullptr);
    EXPECT_EQ(client->currentUserId(), userId);
    EXPECT_TRUE(localTaskKept());
    EXPECT_TRUE(rowsOf(u"tasks"_s, userId).isEmpty()); // sync off: nothing went up
    qDeleteAll(pages);
}

TEST_F(AccountLogoutTest, AFailingLastSyncOrNoSyncServiceWarnsAndConfirmingStillLogsOut)
{
    withSync(true);
    server->failNext(u"/functions/v1/"_s, 500, {}, 50);
    server->failNext(u"/rest/v1/"_s, 500, {}, 50);
    LogoutDialog* dialog = openLogout();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->bodyText().contains(u"could not be uploaded"_s)) << dialog->bodyText().toStdString();
    server->clearFailures();

    child(u"confirm"_s, dialog)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return client->currentUserId().isEmpty(); }, 30000));
    EXPECT_FALSE(localTaskKept());

    // Before start-up has made the sync service nothing is known, which is said too.
    LogoutDialog unknown([]() -> QCoro::Task<LogoutCheck> { co_return LogoutCheck{}; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return unknown.check().has_value(); }, 30000));
    EXPECT_TRUE(unknown.bodyText().contains(u"may exist only on this device"_s));
}

TEST_F(AccountLogoutTest, ABackendThatDoesNotAnswerHoldsTheUploadStepNoLongerThanItsLimit)
{
    withSync(true);
    server->hang();
    section = new AccountSection(AccountContext::from(app->context()));
    (new QVBoxLayout(&window))->addWidget(section);
    child(u"logout"_s, section)->click();
    LogoutDialog* dialog = overlayContent<LogoutDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sync->isSyncInProgress(); }, 30000)) << "the upload started";

    clock().advance(std::chrono::milliseconds(AccountState::kLogoutUploadLimit).count());
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->check().has_value(); }, 30000));
    EXPECT_TRUE(dialog->bodyText().contains(u"could not be uploaded"_s)) << dialog->bodyText().toStdString();
    EXPECT_TRUE(child(u"export"_s, dialog)->isVisible());
    EXPECT_TRUE(localTaskKept());
    // What was sent into the hang stays unanswered: its time limit ends the pass.
    server->answersAgain();
    clock().advance(std::chrono::milliseconds(std::chrono::minutes(2)).count());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sync->isSyncInProgress(); }, 30000));
}

TEST_F(AccountLogoutTest, CancellingChangesNothing)
{
    withSync(false);
    LogoutDialog* dialog = openLogout();
    ASSERT_NE(dialog, nullptr);
    child(u"cancel"_s, dialog)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !overlayOpen(); }, 30000));
    EXPECT_EQ(client->currentUserId(), userId);
    EXPECT_TRUE(localTaskKept());
}

TEST_F(AccountLogoutTest, AnAccountSwitchSaysWhatWasNeverUploadedOffersTheExportAndAsksAgain)
{
    withSync(true);
    std::optional<bool> answer;
    auto ask = [](QPointer<QWidget> window, AppContext* context, std::optional<bool>* out) -> QCoro::Task<> {
        *out = co_await confirmAccountSwitch(window, context);
    };
    spawn(ask(&window, &app->context(), &answer), u"test.ask"_s);

    LogoutDialog* dialog = overlayContent<LogoutDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->check().has_value(); }, 30000));
    EXPECT_TRUE(dialog->bodyText().contains(u"records were never uploaded"_s)) << dialog->bodyText().toStdString();
    EXPECT_TRUE(rowsOf(u"tasks"_s, userId).isEmpty()) << "counting uploads nothing under the new session";
    // A wider font than the test's own, as on a desktop: the dialog grows rather than cutting a button's label.
    dialog->setStyleSheet(u"QPushButton { font-size: 22px; }"_s);
    window.resize(1000, 700);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (const QString& name : {u"cancel"_s, u"export"_s, u"confirm"_s}) {
        const auto* button = child<QPushButton>(name, dialog);
        EXPECT_GE(button->width(), button->sizeHint().width()) << "the whole label shows: " << name.toStdString();
    }

    child(u"export"_s, dialog)->click();
    auto* exportPage = overlayContent<SubPage>();
    ASSERT_NE(exportPage, nullptr);
    EXPECT_NE(exportPage->findChild<DataManagementSection*>(), nullptr);
    emit exportPage->backRequested();
    dialog = overlayContent<LogoutDialog>(); // the question comes back
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(answer.has_value());
    child(u"cancel"_s, dialog)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 30000));
    EXPECT_FALSE(*answer) << "keeping the data is the way out";

    answer.reset();
    spawn(ask(&window, &app->context(), &answer), u"test.ask"_s);
    dialog = overlayContent<LogoutDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->check().has_value(); }, 30000));
    child(u"confirm"_s, dialog)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 30000));
    EXPECT_TRUE(*answer);
    EXPECT_TRUE(localTaskKept()) << "the prompt only answers; start-up clears";
}

// The store opens over a disk that fills up on demand.
class AccountLogoutOnAFullDisk : public AccountLogoutTest {
protected:
    FullDisk disk;
};

TEST_F(AccountLogoutOnAFullDisk, AClearThatFailsSaysWhyAndThatTheUserIsStillSignedIn)
{
    withSync(false);
    LogoutDialog* dialog = openLogout();
    ASSERT_NE(dialog, nullptr);
    disk.setFull(true);
    child(u"confirm"_s, dialog)->click();
    const QString told = takeMessage();
    disk.setFull(false);

    EXPECT_TRUE(told.contains(u"could not be cleared"_s)) << told.toStdString();
    EXPECT_TRUE(told.contains(u"still signed in"_s)) << told.toStdString();
    EXPECT_TRUE(told.contains(u"The disk is full"_s)) << told.toStdString();
    EXPECT_EQ(client->currentUserId(), userId);
    EXPECT_TRUE(localTaskKept());
}

struct LookCase {
    const char* name;
    int windowWidth;
    bool wide;
};

class AccountSectionLook : public AccountViewTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(AccountSectionLook, ShowsTheProfileWithButtonsOrRowsByWindowWidth)
{
    signIn({{"username", "alice"}});
    window.resize(GetParam().windowWidth, 700);
    auto* accountSection = new AccountSection(AccountContext::from(app->context()));
    section = accountSection;
    (new QVBoxLayout(&window))->addWidget(section);
    QTest::qWait(1);
    EXPECT_EQ(accountSection->look(), AccountSection::Look::Profile);
    EXPECT_EQ(accountSection->isWide(), GetParam().wide) << window.width();
    EXPECT_EQ(child<QLabel>(u"displayName"_s, section)->text(), u"alice"_s);
    EXPECT_EQ(qobject_cast<ListRow*>(child(u"logout"_s, section)) != nullptr, !GetParam().wide);
}

INSTANTIATE_TEST_SUITE_P(Cases, AccountSectionLook,
                         ::testing::Values(LookCase{"narrow_at_600", 600, false}, LookCase{"wide_at_601", 601, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccountViewTest, AProfileChangeAndALanguageSwitchUpdateTheSectionInPlace)
{
    const QString id = signIn({{"username", "alice"}});
    window.resize(1000, 700);
    auto* accountSection = new AccountSection(AccountContext::from(app->context()));
    section = accountSection;
    (new QVBoxLayout(&window))->addWidget(section);
    QTest::qWait(1);
    QLabel* name = child<QLabel>(u"displayName"_s, section);
    QAbstractButton* logout = child(u"logout"_s, section);
    ASSERT_TRUE(name && logout);
    logout->setFocus();

    server->insertRow(u"profiles"_s, {{"id", id}, {"username", "alicia"}});
    profile->invalidate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return name->text() == u"alicia"_s; }, 30000));
    {
        LanguageGuard chinese(Language::Chinese);
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(section, &change);
        EXPECT_EQ(logout->accessibleName(), t(text::account::kLogout));
    }
    EXPECT_EQ(child<QLabel>(u"displayName"_s, section), name);
    EXPECT_EQ(child(u"logout"_s, section), logout);
    EXPECT_EQ(section->window()->focusWidget(), logout);
}

TEST_F(AccountViewTest, SignedOutSectionOffersSignIn)
{
    int logins = 0;
    auto* accountSection = new AccountSection(AccountContext::from(app->context()), {.openLogin = [&] { ++logins; }});
    section = accountSection;
    (new QVBoxLayout(&window))->addWidget(section);
    ASSERT_TRUE(QTest::qWaitFor([&] { return accountSection->look() == AccountSection::Look::SignedOut; }, 30000));
    child(u"login"_s, section)->click();
    EXPECT_EQ(logins, 1);
}

} // namespace
} // namespace orvane::test
