#include "sync_fixture.h"

#include "cloud/account/account_service.h"
#include "cloud/account/clearing_sign_out.h"
#include "cloud/devices/security_check_service.h"
#include "core/spawn.h"

#include <QScopeGuard>

#include <future>
#include <ostream>
#include <utility>

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using namespace Qt::StringLiterals;

// Work asked under the first user's session that acts on the account once answered: a security check that finds a
// remote wipe or logout of this device, an account's deletion.
enum class AskedWork { RemoteWipe, RemoteLogout, AccountDeletion };

struct LateAnswerCase {
    const char* name;
    AskedWork work;
    const char* heldPath; // the request whose answer a relay holds
};

void PrintTo(const LateAnswerCase& lateCase, std::ostream* out)
{
    *out << lateCase.name;
}

// Work asked under the first user's session, with answers that come once that session has ended.
class LateAccountAnswerTest : public SyncTest {
protected:
    static constexpr const char* kSecondEmail = "second@example.com";
    static constexpr const char* kSecondPassword = "another horse";
    static constexpr const char* kDevice = "linux-a";

    void SetUp() override
    {
        SyncTest::SetUp();
        secondUserId = server->createUser(QString::fromLatin1(kSecondEmail), QString::fromLatin1(kSecondPassword));
    }

    // The first user's remote wipe or logout of this device, asked from another device.
    void addPendingAction(AskedWork work)
    {
        server->insertRow(u"device_security_actions"_s,
                          {{u"user_id"_s, userId}, {u"target_device_id"_s, QString::fromLatin1(kDevice)},
                           {u"action_type"_s, work == AskedWork::RemoteWipe ? u"wipe"_s : u"logout"_s},
                           {u"status"_s, u"pending"_s}, {u"requested_at"_s, u"2026-01-01T00:00:00.000Z"_s}});
    }

    // Starts the work under the session of now; `ended` tells when it ended, however it ended.
    void startWork(SyncDevice& device, AskedWork asked)
    {
        const auto markUserSignOut = [this] { ++userSignOutsMarked; };
        QCoro::Task<> work = [&]() -> QCoro::Task<> {
            if (asked == AskedWork::AccountDeletion) {
                account = std::make_unique<AccountService>(device.client, device.worker, markUserSignOut);
                return account->deleteAccount();
            }
            check = std::make_unique<SecurityCheckService>(device.client, device.worker, clock,
                                                           QString::fromLatin1(kDevice), markUserSignOut);
            return check->checkAndExecute();
        }();
        spawn([](QCoro::Task<> running, bool& done) -> QCoro::Task<> {
            try {
                co_await std::move(running);
            } catch (const std::exception&) {
            }
            done = true;
        }(std::move(work), ended), u"test"_s);
    }

    // "Logout & Clear Data", as the account page runs it, until the session's revoke has reached the backend.
    void clearAndSignOut(SyncDevice& device)
    {
        const auto revokes = [this] { return requestsFrom(0).count(u"POST /auth/v1/logout"_s); };
        const qsizetype before = revokes();
        const ClearingSignOut signOut{device.client, device.worker, {}, {}};
        runTask(signOut.run());
        ASSERT_TRUE(waitUntil([&] { return revokes() > before; }));
    }

    // The account signs in over the cleared store, takes it (the listener settles the hold for it) and syncs.
    static void signInAndSync(SyncDevice& device, const QString& email, const QString& password)
    {
        runTask(device.client.auth().signInWithPassword(email, password));
        const LocalAccount account{device.client.currentUserId(), email};
        device.client.accountHold().settle(account.userId);
        device.write([account](SqliteService& s) {
            s.account().setLocalAccount(account);
            s.settings().setBool(SyncService::kCloudSyncSetting, true);
        });
        runTask(device.sync->syncBidirectionalIncremental());
    }

    QString pendingActionStatus() const
    {
        return server->rows(u"device_security_actions"_s).first()[u"status"_s].toString();
    }

    QStringList requestsFrom(qsizetype index) const
    {
        QStringList sent;
        const QList<StandinRequest> requests = server->requests();
        for (qsizetype i = index; i < requests.size(); ++i)
            sent.append(requests[i].method + u' ' + requests[i].path);
        return sent;
    }

    QString secondUserId;
    int userSignOutsMarked = 0;
    bool ended = false;
    std::unique_ptr<SecurityCheckService> check;
    std::unique_ptr<AccountService> account;
};

// The answer comes once the first user has signed out with "Logout & Clear Data" and a second user has signed in
// over the cleared store and synced.
class AnswerUnderTheNextAccountTest : public LateAccountAnswerTest,
                                      public ::testing::WithParamInterface<LateAnswerCase> {
protected:
    bool asksForAnAction() const { return GetParam().work != AskedWork::AccountDeletion; }
};

// Nothing of the second user's changes: its store, its session and the hold stay, nothing is sent under its token,
// and the first user's action stays pending until that user's next session, where it is carried out.
TEST_P(AnswerUnderTheNextAccountTest, ActsOnNothing)
{
    SyncDevice& device = addDevice(QString::fromLatin1(kDevice));
    serverRow(u"tasks"_s, {{u"id"_s, u"first"_s}, {u"title"_s, u"First user's plan"_s}, {u"created_at"_s, 1}});
    for (int i = 0; i < 5; ++i) {
        server->insertRow(u"tasks"_s, {{u"id"_s, u"second%1"_s.arg(i)}, {u"user_id"_s, secondUserId},
                                       {u"title"_s, u"Second user's plan"_s}, {u"created_at"_s, 1}});
    }
    if (asksForAnAction())
        addPendingAction(GetParam().work);
    runTask(device.sync->syncBidirectionalIncremental());
    ASSERT_EQ(device.rows(u"tasks"_s).size(), 1);

    server->holdAnswers(QString::fromLatin1(GetParam().heldPath));
    startWork(device, GetParam().work);
    ASSERT_TRUE(waitUntil([&] { return server->heldAnswerCount() == 1; }));
    clearAndSignOut(device);
    signInAndSync(device, QString::fromLatin1(kSecondEmail), QString::fromLatin1(kSecondPassword));
    ASSERT_EQ(device.rows(u"tasks"_s).size(), 5);

    const qsizetype released = server->requests().size();
    server->releaseHeldAnswers();
    ASSERT_TRUE(waitUntil([&] { return ended && device.worker.pendingJobs() == 0; }));

    EXPECT_EQ(device.rows(u"tasks"_s).size(), 5);
    const std::optional<LocalAccount> owner = device.store().account().getLocalAccount();
    EXPECT_EQ(owner ? owner->userId : QString(), secondUserId);
    EXPECT_TRUE(device.store().settings().getBool(SyncService::kCloudSyncSetting, false));
    EXPECT_EQ(device.client.currentUserId(), secondUserId);
    EXPECT_FALSE(device.client.accountHold().isHolding());
    EXPECT_EQ(userSignOutsMarked, 0);
    EXPECT_EQ(requestsFrom(released), QStringList());
    if (!asksForAnAction())
        return;
    EXPECT_EQ(pendingActionStatus(), u"pending"_s);

    // The first user's next session finds the action (at its next check) and carries it out.
    clearAndSignOut(device);
    signInAndSync(device, QString::fromLatin1(kEmail), QString::fromLatin1(kPassword));
    ASSERT_EQ(device.rows(u"tasks"_s).size(), 1);
    runTask(check->checkAndExecute());
    EXPECT_EQ(pendingActionStatus(), u"executed"_s);
    EXPECT_TRUE(device.rows(u"tasks"_s).isEmpty());
    EXPECT_TRUE(device.client.currentUserId().isEmpty());
    EXPECT_EQ(userSignOutsMarked, 1);
}

// The wipe's answer comes in time, but its clear waits behind a long job of the store, and meanwhile the first user's
// session ends (it expired) and a second user signs in: the first user's data goes, as asked, but the action is not
// closed under the second user's token, nor is the second user signed out.
TEST_F(LateAccountAnswerTest, ASessionThatEndsWhileTheWipeClearsIsTheOnlyOneItActsFor)
{
    SyncDevice& device = addDevice(QString::fromLatin1(kDevice));
    device.addTask(u"First user's plan"_s);
    addPendingAction(AskedWork::RemoteWipe);
    std::promise<void> release;
    bool released = false;
    const auto endLongJob = [&] {
        if (!std::exchange(released, true))
            release.set_value();
    };
    const auto endLongJobAtLast = qScopeGuard(endLongJob);
    auto longJob = [busy = release.get_future().share()](SqliteService&) { busy.wait(); };
    spawn(device.worker.run(std::move(longJob)), u"long job"_s);

    startWork(device, AskedWork::RemoteWipe);
    ASSERT_TRUE(waitUntil([&] { return device.client.accountHold().isHolding(); })); // its clear waits
    runTask(device.client.auth().signOut());
    ASSERT_TRUE(waitUntil([&] { return requestsFrom(0).contains(u"POST /auth/v1/logout"_s); }));
    runTask(device.client.auth().signInWithPassword(QString::fromLatin1(kSecondEmail),
                                                    QString::fromLatin1(kSecondPassword)));
    const qsizetype secondSignedIn = server->requests().size();
    endLongJob();
    ASSERT_TRUE(waitUntil([&] { return ended && device.worker.pendingJobs() == 0; }));

    EXPECT_TRUE(device.rows(u"tasks"_s).isEmpty());
    EXPECT_EQ(requestsFrom(secondSignedIn), QStringList());
    EXPECT_EQ(device.client.currentUserId(), secondUserId);
    EXPECT_EQ(userSignOutsMarked, 0);
    EXPECT_EQ(pendingActionStatus(), u"pending"_s);
}

INSTANTIATE_TEST_SUITE_P(
    Works, AnswerUnderTheNextAccountTest,
    ::testing::Values(
        LateAnswerCase{"RemoteWipe", AskedWork::RemoteWipe, "/rest/v1/device_security_actions"},
        LateAnswerCase{"RemoteLogout", AskedWork::RemoteLogout, "/rest/v1/device_security_actions"},
        LateAnswerCase{"AccountDeletion", AskedWork::AccountDeletion, "/functions/v1/delete-account"}),
    [](const ::testing::TestParamInfo<LateAnswerCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvane::test
