#include "account_fixture.h"

#include "core/records/tasks.h"
#include "ui/pages/settings/account/account_deletion_dialog.h"
#include "ui/pages/settings/account/account_section.h"
#include "ui/pages/settings/account/sub_page.h"
#include "ui/pages/auth/login_page.h"
#include "ui/pages/settings/settings_page.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane::test {
namespace {

TEST(AccountDeletionDialog, ConfirmationNeedsTheUpperCaseWordWithBlanksAroundAllowed)
{
    LanguageGuard english{Language::English};
    AccountDeletionDialog dialog([]() -> QCoro::Task<> { co_return; });
    dialog.findChild<QPushButton*>(u"next"_s)->click();
    EXPECT_EQ(dialog.step(), AccountDeletionDialog::Confirmation);
    const struct {
        const char* typed;
        bool enabled;
    } cases[] = {{"", false}, {"delete", false}, {"Delete", false}, {"DELET", false}, {"DELETE", true},
                 {"  DELETE ", true}, {"DELETE!", false}};
    for (const auto& c : cases) {
        dialog.confirmField()->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(dialog.confirmButton()->isEnabled(), c.enabled) << c.typed;
    }
    dialog.findChild<QPushButton*>(u"back"_s)->click();
    EXPECT_EQ(dialog.step(), AccountDeletionDialog::Warning);
    EXPECT_TRUE(dialog.confirmField()->text().isEmpty());
}

// The account section's "Account & Privacy" page with the deletion dialog open at its confirmation step.
class AccountDeletionTest : public AccountViewTest {
protected:
    void SetUp() override
    {
        AccountViewTest::SetUp();
        userId = signIn();
        server->insertRow(u"tasks"_s, {{"id", "t1"}, {"user_id", userId}, {"title", "Report"}});
        Tasks task;
        task.title = u"Local report"_s;
        store().tasks().insertTask(task);
        section = new AccountSection(AccountContext::from(app->context()), {.openLogin = [this] { ++loginsOpened; }});
        (new QVBoxLayout(&window))->addWidget(section);
    }

    qsizetype localTasks() { return store().tasks().getAllTasks().size(); }
    bool localTaskKept()
    {
        for (const Tasks& task : store().tasks().getAllTasks()) {
            if (task.title == u"Local report"_s)
                return true;
        }
        return false;
    }

    QString userId;
    int loginsOpened = 0;
};

TEST_F(AccountDeletionTest, ARefusedDeletionReturnsToTheConfirmationWithTheReasonAndChangesNothing)
{
    AccountDeletionDialog* dialog = openDeletionConfirmation();
    ASSERT_NE(dialog, nullptr);
    server->failNext(u"/functions/v1/delete-account"_s, 500, R"({"message":"try later"})");
    dialog->confirmButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->step() == AccountDeletionDialog::Confirmation; }, 30000));
    EXPECT_TRUE(dialog->errorText().startsWith(u"Deletion failed: "_s)) << dialog->errorText().toStdString();
    EXPECT_EQ(dialog->confirmField()->text(), u"DELETE"_s);
    EXPECT_TRUE(dialog->confirmButton()->isEnabled());
    EXPECT_EQ(client->currentUserId(), userId);
    EXPECT_TRUE(localTaskKept());
    EXPECT_EQ(rowsOf(u"tasks"_s, userId).size(), 1);
    dialog->confirmField()->setText(u"DELETE "_s);
    EXPECT_TRUE(dialog->errorText().isEmpty());

    // Trying again at once deletes it.
    dialog->confirmButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !overlayOpen(); }, 30000)) << lastOpenOverlay;
    EXPECT_TRUE(rowsOf(u"tasks"_s, userId).isEmpty());
    EXPECT_TRUE(client->currentUserId().isEmpty());
    EXPECT_FALSE(localTaskKept());
    EXPECT_TRUE(app->context().userInitiatedSignOut());
    EXPECT_EQ(loginsOpened, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return static_cast<AccountSection*>(section)->look() == AccountSection::Look::SignedOut; }, 30000));
}

TEST_F(AccountDeletionTest, ALocalFailureAfterTheBackendDeletedTheAccountStillReportsItDeletedAndSignsOut)
{
    AccountDeletionDialog* dialog = openDeletionConfirmation();
    ASSERT_NE(dialog, nullptr);
    execute(u"DROP TABLE goals"_s); // clearing the local data now fails
    dialog->confirmButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !overlayOpen(); }, 30000));
    EXPECT_TRUE(rowsOf(u"tasks"_s, userId).isEmpty());
    EXPECT_TRUE(client->currentUserId().isEmpty());
    EXPECT_EQ(loginsOpened, 1);
    EXPECT_FALSE(logLines(u"Clearing local data after account deletion failed"_s).isEmpty());
    int deletions = 0;
    for (const StandinRequest& request : server->requests())
        deletions += request.path.endsWith(u"/delete-account"_s) ? 1 : 0;
    EXPECT_EQ(deletions, 1);
}

// The session ends as the deletion asks for its token (the machine slept past the token's life and the backend
// refuses its refresh): the client holds the call back, and the dialog says so in the user's words.
TEST_F(AccountDeletionTest, ASessionEndingAsTheDeletionStartsIsToldAsNotLoggedIn)
{
    client->accountHold().settle(userId); // the local data's owner, as the start-up settles it at a sign-in
    AccountDeletionDialog* dialog = openDeletionConfirmation();
    ASSERT_NE(dialog, nullptr);
    clock().setNow(clock().nowMs() + 2 * 3'600'000);
    server->failNext(u"/auth/v1/token"_s, 400, R"({"error":"invalid_grant","error_description":"Refresh Token Not Found"})");
    server->clearRequests();
    dialog->confirmButton()->click();

    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->step() == AccountDeletionDialog::Confirmation; }, 30000));
    EXPECT_EQ(dialog->errorText(), u"Deletion failed: Not logged in"_s);
    EXPECT_TRUE(client->currentUserId().isEmpty());
    EXPECT_TRUE(localTaskKept());
    EXPECT_EQ(rowsOf(u"tasks"_s, userId).size(), 1);
    for (const StandinRequest& request : server->requests())
        EXPECT_FALSE(request.path.endsWith(u"/delete-account"_s));
}

// In the settings page of a narrow window (the account section's own page, then "Account & Privacy" over it):
// after the deletion the sign-in page takes the place of every page opened, and going back from it shows the
// settings page itself.
TEST_F(AccountDeletionTest, TheSignInPageReplacesTheDeletedAccountsPages)
{
    delete section;
    QList<settings::SettingsSectionEntry> entries;
    for (const settings::SettingsSectionEntry& entry : settings::settingsSectionEntries(app->context())) {
        if (entry.id == u"account"_s)
            entries.append(entry);
    }
    window.resize(500, 700);
    auto* page = new settings::SettingsPage({settings::SettingsServices{}, entries});
    section = page;
    window.layout()->addWidget(page);
    QCoreApplication::processEvents();
    ASSERT_FALSE(page->isWide());
    page->openSectionPage(u"account"_s);
    auto* account = page->topPage()->findChild<AccountSection*>();
    ASSERT_NE(account, nullptr);
    account->openAccountPrivacy();
    child<QAbstractButton>(u"deleteAccount"_s, page->topPage())->click();
    auto* dialog = overlayContent<AccountDeletionDialog>();
    ASSERT_NE(dialog, nullptr);
    child<QAbstractButton>(u"next"_s, dialog)->click();
    dialog->confirmField()->setText(u"DELETE"_s);
    dialog->confirmButton()->click();

    ASSERT_TRUE(QTest::qWaitFor([&] { return qobject_cast<LoginPage*>(page->topPage()) != nullptr; }, 30000));
    EXPECT_TRUE(client->currentUserId().isEmpty());
    emit qobject_cast<LoginPage*>(page->topPage())->finished(); // its back arrow
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->topPage() == nullptr; }, 30000))
        << page->topPage()->metaObject()->className();
}

} // namespace
} // namespace orvane::test
