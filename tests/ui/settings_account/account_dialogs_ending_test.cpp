#include "account_fixture.h"

#include "cloud/devices/device_service.h"
#include "cloud/devices/security_check_service.h"
#include "core/records/tasks.h"
#include "ui/pages/settings/account/account_section.h"
#include "ui/pages/settings/account/logout_dialog.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace orvane::test {
namespace {

enum class AccountDialog { Logout, Deletion };
enum class SessionEnd { RemoteWipe, SignOut };

struct DialogEndCase {
    const char* name;
    AccountDialog dialog;
    SessionEnd end;
};

// A dialog that acts on the account, open while the account's session ends some other way: it closes, and nothing
// it offered (clearing the data, deleting the account) runs on what came after.
class AccountDialogEnding : public AccountViewTest, public ::testing::WithParamInterface<DialogEndCase> {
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

    void endSession(SessionEnd end)
    {
        if (end == SessionEnd::SignOut) {
            runTask(client->auth().signOut());
            return;
        }
        runTask(devices->requestRemoteWipe(kDevice));
        SecurityCheckService check(*client, worker(), clock(), kDevice, {});
        runTask(check.checkAndExecute());
        ASSERT_TRUE(client->currentUserId().isEmpty());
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

    static inline const QString kDevice = u"linux-here"_s;
    QString userId;
    std::unique_ptr<DeviceService> devices;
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

} // namespace
} // namespace orvane::test
