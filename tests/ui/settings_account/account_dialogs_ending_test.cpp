#include "account_fixture.h"

#include "cloud/devices/device_service.h"
#include "cloud/devices/security_check_service.h"
#include "core/records/tasks.h"
#include "ui/pages/settings/account/account_section.h"
#include "ui/pages/settings/account/logout_dialog.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace orvane::test {
namespace {

enum class AccountDialog { Logout, Deletion };
enum class SessionEnd { RemoteWipe, RemoteLogout, Expiry, SignOut };

// Signed in on this device, with the account section shown, and the ways the session ends besides the account's own
// dialogs.
class AccountSessionEnding : public AccountViewTest {
protected:
    void SetUp() override
    {
        AccountViewTest::SetUp();
        userId = signIn();
        devices = std::make_unique<DeviceService>(*client, clock());
        runTask(devices->registerDevice(kDevice, u"desk"_s));
        section = new AccountSection(AccountContext::from(app->context()), {.openLogin = [] {}});
        (new QVBoxLayout(&window))->addWidget(section);
    }
    void TearDown() override
    {
        AccountViewTest::TearDown();
        devices.reset();
    }

    void endSession(SessionEnd end)
    {
        switch (end) {
        case SessionEnd::SignOut:
            runTask(client->auth().signOut());
            break;
        case SessionEnd::Expiry: // the backend refuses the session's refresh
            server->failNext(u"/auth/v1/token"_s, 400,
                             R"({"error":"invalid_grant","error_description":"Refresh Token Not Found"})");
            runTask(client->auth().refreshSession());
            break;
        case SessionEnd::RemoteWipe:
        case SessionEnd::RemoteLogout: {
            runTask(end == SessionEnd::RemoteWipe ? devices->requestRemoteWipe(kDevice)
                                                  : devices->requestRemoteLogout(kDevice));
            SecurityCheckService check(*client, worker(), clock(), kDevice, {});
            runTask(check.checkAndExecute());
            break;
        }
        }
        ASSERT_TRUE(client->currentUserId().isEmpty());
    }

    static inline const QString kDevice = u"linux-here"_s;
    QString userId;
    std::unique_ptr<DeviceService> devices;
};

struct DialogEndCase {
    const char* name;
    AccountDialog dialog;
    SessionEnd end;
};

// A dialog that acts on the account, open while the account's session ends some other way: it closes, and nothing
// it offered (clearing the data, deleting the account) runs on what came after.
class AccountDialogEnding : public AccountSessionEnding, public ::testing::WithParamInterface<DialogEndCase> {
protected:
    // The dialog's button that would act on the account, the dialog open and ready.
    QPointer<QAbstractButton> openDialog(AccountDialog kind)
    {
        if (kind == AccountDialog::Logout) {
            child(u"logout"_s, section)->click();
            LogoutDialog* dialog = overlayContent<LogoutDialog>();
            if (!dialog || !QTest::qWaitFor([&] { return dialog->check().has_value(); }, 30000))
                return nullptr;
            return child(u"confirm"_s, dialog);
        }
        AccountDeletionDialog* dialog = openDeletionConfirmation();
        return dialog ? dialog->confirmButton() : nullptr;
    }

    bool accountDialogOpen()
    {
        for (Overlay* overlay : window.findChildren<Overlay*>()) {
            if (!overlay->isFinished() && (qobject_cast<LogoutDialog*>(overlay->content())
                                           || qobject_cast<AccountDeletionDialog*>(overlay->content())))
                return true;
        }
        return false;
    }

    bool taskKept(const QString& title)
    {
        for (const Tasks& task : store().tasks().getAllTasks()) {
            if (task.title == title)
                return true;
        }
        return false;
    }
};

TEST_P(AccountDialogEnding, TheDialogClosesAndItsButtonActsNoMore)
{
    QPointer<QAbstractButton> act = openDialog(GetParam().dialog);
    ASSERT_TRUE(act);
    ASSERT_TRUE(act->isEnabled());

    endSession(GetParam().end);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !accountDialogOpen(); }, 30000));

    // What is recorded from here on belongs to whoever signs in next; an account signed in by then is another's.
    Tasks later;
    later.title = u"After the end"_s;
    store().tasks().insertTask(later);
    runTask(client->auth().signInWithPassword(u"ann@example.com"_s, u"correct horse"_s));
    server->clearRequests();
    if (act && act->isVisible())
        act->click();
    waitForSpawnedTasks();
    EXPECT_TRUE(taskKept(u"After the end"_s));
    EXPECT_EQ(client->currentUserId(), userId);
    for (const StandinRequest& request : server->requests())
        EXPECT_FALSE(request.path.endsWith(u"/delete-account"_s));
}

INSTANTIATE_TEST_SUITE_P(Cases, AccountDialogEnding,
                         ::testing::Values(DialogEndCase{"logout_at_a_wipe", AccountDialog::Logout, SessionEnd::RemoteWipe},
                                           DialogEndCase{"logout_at_a_sign_out", AccountDialog::Logout, SessionEnd::SignOut},
                                           DialogEndCase{"deletion_at_a_wipe", AccountDialog::Deletion, SessionEnd::RemoteWipe},
                                           DialogEndCase{"deletion_at_a_sign_out", AccountDialog::Deletion, SessionEnd::SignOut}),
                         [](const auto& info) { return std::string(info.param.name); });

// The "Account & Privacy" page, open while the session ends some other way, no longer offers to delete the account
// (nobody's account would be asked for), and offers it again once a session is back. The legal texts stay.
class PrivacyPageAtSessionEnd : public AccountSessionEnding, public ::testing::WithParamInterface<SessionEnd> {};

TEST_P(PrivacyPageAtSessionEnd, OffersTheDeletionOnlyWhileSignedIn)
{
    child(u"accountPrivacy"_s, section)->click();
    auto* page = overlayContent<SubPage>();
    ASSERT_NE(page, nullptr);
    QPointer<QAbstractButton> remove = child(u"deleteAccount"_s, page);
    ASSERT_TRUE(remove && remove->isVisible());

    endSession(GetParam());
    QCoreApplication::processEvents();
    ASSERT_TRUE(remove);
    EXPECT_FALSE(remove->isVisible());
    EXPECT_TRUE(page->isVisible());
    EXPECT_TRUE(child(u"privacyPolicy"_s, page)->isVisible());
    EXPECT_TRUE(child(u"termsOfService"_s, page)->isVisible());

    runTask(client->auth().signInWithPassword(u"ann@example.com"_s, u"correct horse"_s));
    ASSERT_TRUE(remove);
    EXPECT_TRUE(remove->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Ends, PrivacyPageAtSessionEnd,
                         ::testing::Values(SessionEnd::RemoteWipe, SessionEnd::RemoteLogout, SessionEnd::Expiry),
                         [](const auto& info) {
                             return std::string(std::to_array({"remote_wipe", "remote_logout", "expiry", "sign_out"})
                                                    .at(int(info.param)));
                         });

} // namespace
} // namespace orvane::test
