#include "backend_fixture.h"
#include "cloud/account/account_service.h"
#include "cloud/backend/asked_session.h"
#include "cloud/backend/backend_error.h"
#include "cloud/backend/postgres_change.h"
#include "cloud/devices/device_service.h"
#include "cloud/devices/push_listener_service.h"
#include "cloud/devices/security_check_service.h"
#include "core/change_bus.h"
#include "core/records/tasks.h"
#include "store/database_worker.h"
#include "store/sqlite_service.h"
#include "store/store_internals.h"

#include <QCoreApplication>
#include <QJsonArray>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using namespace Qt::StringLiterals;
using test::runTask;

// A signed-in client, its device service, and a store with one task so that a wipe shows.
class DeviceRegistryTest : public test::BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        StoreOptions options;
        options.inMemory = true;
        bus = std::make_unique<ChangeBus>(clock);
        store = std::make_unique<DatabaseWorker>(clock, *bus, options);
        store->setCurrentDeviceId(u"linux-a"_s);
        store->wait([](SqliteService& s) {
            Tasks task;
            task.title = u"Write report"_s;
            s.tasks().insertTask(task);
        });
        devices = std::make_unique<DeviceService>(*client, clock);
    }
    void TearDown() override
    {
        store.reset();
        bus.reset();
        BackendTest::TearDown();
    }

    qsizetype taskCount()
    {
        return store->wait([](SqliteService& s) { return s.tasks().getAllTasks().size(); });
    }
    SQLite::Database& database() { return StoreInternals::database(StoreInternals::direct(*store)); }

    QList<QJsonObject> rowsOf(const QString& table, const QString& userId)
    {
        QList<QJsonObject> owned;
        for (const QJsonObject& row : server->rows(table)) {
            if (row.value(u"user_id"_s).toString() == userId)
                owned.append(row);
        }
        return owned;
    }

    std::unique_ptr<ChangeBus> bus;
    std::unique_ptr<DatabaseWorker> store;
    std::unique_ptr<DeviceService> devices;
};

TEST_F(DeviceRegistryTest, RegistersListsRenamesAndKeepsTheAliasOnReRegistration)
{
    EXPECT_TRUE(runTask(devices->getDeviceList()).isEmpty()); // signed out: nothing, no failure
    EXPECT_FALSE(runTask(devices->isDeviceRegistered(u"linux-a"_s)));
    const QString userId = signIn();
    QCoreApplication::setApplicationVersion(u"1.4.0"_s);

    EXPECT_FALSE(runTask(devices->isDeviceRegistered(u"linux-a"_s)));
    runTask(devices->registerDevice(u"linux-a"_s, u"desk"_s));
    clock.advance(1000);
    runTask(devices->registerDevice(u"linux-b"_s, u"laptop"_s));
    EXPECT_TRUE(runTask(devices->isDeviceRegistered(u"linux-a"_s)));

    const QJsonObject row = rowsOf(u"user_devices"_s, userId).first();
    EXPECT_EQ(row.value(u"platform"_s).toString(), u"linux"_s);
    EXPECT_EQ(row.value(u"device_type"_s).toString(), u"desktop"_s);
    EXPECT_EQ(row.value(u"app_version"_s).toString(), u"1.4.0"_s);

    runTask(devices->updateDeviceAlias(u"linux-a"_s, u"Office PC"_s));
    runTask(devices->registerDevice(u"linux-a"_s, u"desk"_s)); // later than linux-b now
    const QList<DeviceOverview> list = runTask(devices->getDeviceList());
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].deviceId, u"linux-a"_s); // newest activity first
    EXPECT_EQ(list[0].name, u"Office PC"_s);
    EXPECT_EQ(list[0].alias, u"Office PC"_s);
    EXPECT_EQ(list[1].name, u"laptop"_s);
    EXPECT_EQ(list[1].platform, u"linux"_s);
}

TEST(DeviceOverviewFromRow, NameFallsBackFromAliasToNameToId)
{
    struct Case {
        QJsonObject row;
        QString name;
        bool hasLastActive;
    };
    const QList<Case> cases{
        {{{"device_id", "d1"}, {"device_alias", "Alias"}, {"device_name", "host"}, {"last_active_at", 5}}, "Alias",
         true},
        {{{"device_id", "d1"}, {"device_alias", ""}, {"device_name", "host"}, {"last_active_at", 0}}, "host", false},
        {{{"device_id", "d1"}, {"device_alias", QJsonValue::Null}, {"device_name", QJsonValue::Null}}, "d1", false},
    };
    for (const Case& c : cases) {
        const DeviceOverview device = DeviceService::overviewFromRow(c.row);
        EXPECT_EQ(device.name, c.name);
        EXPECT_EQ(device.lastActive.has_value(), c.hasLastActive) << c.name.toStdString();
        EXPECT_EQ(device.deviceType, u"desktop"_s);
        EXPECT_EQ(device.platform, u"unknown"_s);
    }
}

TEST_F(DeviceRegistryTest, LoginHistoryPagesByFiftyNewestFirst)
{
    const QString userId = signIn();
    for (int i = 0; i < 60; ++i) {
        runTask(devices->recordLogin(u"linux-a"_s, u"desk"_s, i == 0));
        clock.advance(1000);
    }
    const QList<QJsonObject> first = runTask(devices->getLoginHistory(0));
    const QList<QJsonObject> second = runTask(devices->getLoginHistory(50));
    ASSERT_EQ(first.size(), 50);
    ASSERT_EQ(second.size(), 10);
    EXPECT_GT(first.first().value(u"logged_in_at"_s).toDouble(), second.first().value(u"logged_in_at"_s).toDouble());
    EXPECT_TRUE(second.last().value(u"is_new_device"_s).toBool());
    EXPECT_EQ(second.last().value(u"platform"_s).toString(), u"linux"_s);
}

TEST_F(DeviceRegistryTest, MergeMovesTheSourceDevicesRowsToTheTarget)
{
    const QString userId = signIn();
    runTask(devices->registerDevice(u"linux-old"_s, u"old"_s));
    runTask(devices->registerDevice(u"linux-a"_s, u"desk"_s));
    server->insertRow(u"tasks"_s, {{"user_id", userId}, {"device_id", "linux-old"}, {"title", "t"}});

    runTask(devices->mergeDevice(u"linux-old"_s, u"linux-a"_s));

    EXPECT_EQ(rowsOf(u"tasks"_s, userId).first().value(u"device_id"_s).toString(), u"linux-a"_s);
    const QList<DeviceOverview> list = runTask(devices->getDeviceList());
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.first().deviceId, u"linux-a"_s);
}

TEST_F(DeviceRegistryTest, AnotherUsersDevicesActionsAndRowsAreRefused)
{
    const QString bob = server->createUser(u"bob@example.com"_s, u"secret pw"_s);
    server->insertRow(u"user_devices"_s, {{"user_id", bob}, {"device_id", "linux-bob"}, {"device_name", "bob"}});
    const QJsonObject bobsAction = server->insertRow(
        u"device_security_actions"_s, {{"user_id", bob}, {"target_device_id", "linux-bob"}, {"action_type", "wipe"},
                                       {"status", "pending"}, {"requested_at", "2026-01-01T00:00:00.000Z"}});
    signIn();
    runTask(devices->registerDevice(u"linux-a"_s, u"desk"_s));

    EXPECT_THROW(runTask(devices->requestRemoteWipe(u"linux-bob"_s)), BackendError);
    EXPECT_THROW(runTask(devices->requestRemoteLogout(u"linux-bob"_s)), BackendError);
    EXPECT_THROW(runTask(devices->mergeDevice(u"linux-bob"_s, u"linux-a"_s)), BackendError);
    AskedSession asked(*client);
    EXPECT_FALSE(runTask(devices->markSecurityActionExecuted(asked, bobsAction.value(u"id"_s).toString())));
    runTask(devices->updateDeviceAlias(u"linux-bob"_s, u"mine now"_s));

    EXPECT_EQ(server->rows(u"device_security_actions"_s).size(), 1);
    EXPECT_EQ(server->rows(u"device_security_actions"_s).first().value(u"status"_s).toString(), u"pending"_s);
    for (const QJsonObject& row : server->rows(u"user_devices"_s)) {
        if (row.value(u"device_id"_s) == u"linux-bob"_s) {
            EXPECT_FALSE(row.contains(u"device_alias"_s));
        }
    }
    EXPECT_EQ(runTask(devices->getDeviceList()).size(), 1); // only our own
}

// The pending action of the newest request is carried out: data cleared first, then the action closed with the
// older pending one, then the sign-out, which the listener sees as the user's own.
TEST_F(DeviceRegistryTest, RemoteWipeClearsThenClosesTheActionThenSignsOut)
{
    signIn();
    runTask(devices->registerDevice(u"linux-a"_s, u"desk"_s));
    runTask(devices->requestRemoteLogout(u"linux-a"_s));
    clock.advance(1000);
    server->setNow(QDateTime::currentDateTimeUtc().addSecs(5));
    runTask(devices->requestRemoteWipe(u"linux-a"_s));

    QStringList order;
    bool signedInAtFlag = false;
    bool heldAtFlag = false; // from before the clear: nothing of the account comes into the cleared store
    SecurityCheckService check(*client, *store, clock, u"linux-a"_s, [&] {
        signedInAtFlag = !client->currentUserId().isEmpty();
        heldAtFlag = client->accountHold().isHolding();
        order.append(server->rows(u"device_security_actions"_s).last().value(u"status"_s).toString());
    });
    ASSERT_EQ(taskCount(), 1);
    runTask(check.checkAndExecute());

    EXPECT_EQ(taskCount(), 0);
    EXPECT_TRUE(signedInAtFlag);
    EXPECT_TRUE(heldAtFlag);
    EXPECT_EQ(order, QStringList{u"executed"_s}); // closed before the sign-out
    EXPECT_TRUE(client->currentUserId().isEmpty());
    const QList<QJsonObject> actions = server->rows(u"device_security_actions"_s);
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[1].value(u"action_type"_s).toString(), u"wipe"_s);
    for (const QJsonObject& action : actions) { // the older logout is settled with it
        EXPECT_EQ(action.value(u"status"_s).toString(), u"executed"_s);
        EXPECT_GT(action.value(u"executed_at"_s).toDouble(), 0);
    }
}

TEST_F(DeviceRegistryTest, AWipeWhoseClearingFailsStaysPendingAndRunsAtTheNextCheck)
{
    signIn();
    runTask(devices->registerDevice(u"linux-a"_s, u"desk"_s));
    runTask(devices->requestRemoteWipe(u"linux-a"_s));
    SecurityCheckService check(*client, *store, clock, u"linux-a"_s, {});
    database().exec("CREATE TEMP TRIGGER keep_tasks BEFORE DELETE ON tasks BEGIN SELECT RAISE(ABORT, 'disk'); END");

    runTask(check.checkAndExecute());
    EXPECT_EQ(taskCount(), 1);
    EXPECT_FALSE(client->currentUserId().isEmpty());
    EXPECT_FALSE(client->accountHold().isHolding()) << "the account's work goes on with its data";
    EXPECT_EQ(server->rows(u"device_security_actions"_s).first().value(u"status"_s).toString(), u"pending"_s);

    database().exec("DROP TRIGGER keep_tasks");
    runTask(check.checkAndExecute());
    EXPECT_EQ(taskCount(), 0);
    EXPECT_TRUE(client->currentUserId().isEmpty());
    EXPECT_EQ(server->rows(u"device_security_actions"_s).first().value(u"status"_s).toString(), u"executed"_s);
}

// A remote logout takes the local data with it as a wipe does, cleared once, by the check.
TEST_F(DeviceRegistryTest, RemoteLogoutClearsTheDataThenSignsOut)
{
    signIn();
    runTask(devices->registerDevice(u"linux-a"_s, u"desk"_s));
    runTask(devices->requestRemoteLogout(u"linux-a"_s));
    bool flagged = false;
    SecurityCheckService check(*client, *store, clock, u"linux-a"_s, [&] { flagged = true; });
    runTask(check.checkAndExecute());

    EXPECT_TRUE(flagged);
    EXPECT_TRUE(client->currentUserId().isEmpty());
    EXPECT_EQ(taskCount(), 0);
    EXPECT_EQ(server->rows(u"device_security_actions"_s).first().value(u"status"_s).toString(), u"executed"_s);
}

TEST_F(DeviceRegistryTest, AccountDeletionClearsLocallyOnlyWhenTheBackendDeleted)
{
    const QString userId = signIn();
    runTask(devices->registerDevice(u"linux-a"_s, u"desk"_s));
    bool flagged = false;
    AccountService account(*client, *store, [&] { flagged = true; });

    server->failNext(u"/functions/v1/delete-account"_s, 500, R"({"message":"storage busy"})");
    try {
        runTask(account.deleteAccount());
        FAIL() << "a failed deletion succeeded";
    } catch (const BackendError& e) {
        EXPECT_STREQ(e.what(), "storage busy");
    }
    EXPECT_EQ(taskCount(), 1);
    EXPECT_FALSE(client->currentUserId().isEmpty());

    runTask(account.deleteAccount());
    EXPECT_EQ(taskCount(), 0);
    EXPECT_TRUE(flagged);
    EXPECT_TRUE(client->currentUserId().isEmpty());
    EXPECT_TRUE(rowsOf(u"user_devices"_s, userId).isEmpty());
}

class PushListenerTest : public test::BackendTest {};

TEST_F(PushListenerTest, MessagesBecomeNotificationsAndSecurityMessagesOnlyTriggerACheck)
{
    const QString userId = signIn();
    struct Shown {
        QString body, title, type;
    };
    QList<Shown> shown;
    int checks = 0;
    PushListenerService push(*client, u"linux-here"_s, [&](const QString& body, const QString& title, const QString& type) {
        shown.append({body, title, type});
    });
    push.onSecurityAction = [&] { ++checks; };
    push.start(userId);
    push.start(userId);
    ASSERT_TRUE(waitUntil([&] { return server->realtimeChannelCount() == 1; }));

    // A login is shown on the user's other devices, not on the device that signed in, whether the payload
    // arrives as an object or as its text.
    const auto login = [&](const QJsonValue& payload) {
        server->insertRow(u"push_messages"_s, {{"user_id", userId}, {"title", "New device login"}, {"body", "a login"},
                                               {"type", "new_device_login"}, {"payload", payload}});
    };
    login(QJsonObject{{"device_id", "linux-here"}});
    login(u"{\"device_id\": \"linux-here\"}"_s);
    server->insertRow(u"push_messages"_s, {{"user_id", userId}, {"body", "Synced on laptop"}});
    server->insertRow(u"push_messages"_s, {{"user_id", userId}, {"title", "Wipe"}, {"type", "security_action"}});
    server->insertRow(u"push_messages"_s, {{"user_id", userId}, {"title", 5}, {"body", "malformed"}});
    server->insertRow(u"push_messages"_s, {{"user_id", "someone-else"}, {"title", "not yours"}});
    login(QJsonObject{{"device_id", "win-laptop"}});
    ASSERT_TRUE(waitUntil([&] { return shown.size() >= 2 && checks == 1; }));
    QCoreApplication::processEvents();

    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].body, u"Synced on laptop"_s);
    EXPECT_EQ(shown[0].title, QString());
    EXPECT_EQ(shown[0].type, u"system"_s);
    EXPECT_EQ(shown[1].type, u"new_device_login"_s);

    runTask(push.stop());
    EXPECT_FALSE(push.isStarted());
    EXPECT_TRUE(waitUntil([&] { return server->realtimeChannelCount() == 0; }));
}

TEST_F(PushListenerTest, TheSendPushFunctionReachesOnlyTheCaller)
{
    const QString userId = signIn();
    runTask(client->functions().invoke(u"send-push"_s, QJsonObject{{"title", "New device"}, {"body", "hi"}}));
    EXPECT_THROW(runTask(client->functions().invoke(u"send-push"_s, QJsonObject{{"user_id", "other"}})),
                 BackendError);
    ASSERT_EQ(server->rows(u"push_messages"_s).size(), 1);
    EXPECT_EQ(server->rows(u"push_messages"_s).first().value(u"user_id"_s).toString(), userId);
}

} // namespace
} // namespace orvane
