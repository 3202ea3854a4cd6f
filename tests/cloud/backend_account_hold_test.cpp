#include "backend_fixture.h"
#include "cloud/account/profile_service.h"
#include "cloud/backend/backend_error.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

using test::BackendTest;
using test::runTask;

// One kind of call that can carry local data out, write to an account or bring its rows into the local data.
struct HeldCallCase {
    const char* name;
    const char* pathPrefix; // where it reaches the stand-in
    std::function<QCoro::Task<>(BackendClient&)> call;
    friend void PrintTo(const HeldCallCase& c, std::ostream* os) { *os << c.name; }
};

QCoro::Task<> callFunction(BackendClient& client)
{
    const QJsonObject body{{u"apps"_s, QJsonArray{u"editor"_s}}};
    co_await client.functions().invoke(u"ai-proxy"_s, body);
}

QCoro::Task<> insertRow(BackendClient& client)
{
    const QJsonObject row{{u"id"_s, u"t1"_s}, {u"user_id"_s, client.currentUserId()}, {u"title"_s, u"mine"_s}};
    co_await client.rest().insert(u"tasks"_s, row);
}

QCoro::Task<> upsertRow(BackendClient& client)
{
    const QJsonObject row{{u"id"_s, u"t1"_s}, {u"user_id"_s, client.currentUserId()}, {u"title"_s, u"mine"_s}};
    const QStringList conflict{u"id"_s};
    co_await client.rest().upsert(u"tasks"_s, row, conflict);
}

QCoro::Task<> updateRow(BackendClient& client)
{
    const QJsonObject values{{u"title"_s, u"renamed"_s}};
    Query filter = Query().eq(u"id"_s, u"t1"_s);
    co_await client.rest().update(u"tasks"_s, values, std::move(filter));
}

QCoro::Task<> removeRow(BackendClient& client)
{
    Query filter = Query().eq(u"id"_s, u"t1"_s);
    co_await client.rest().remove(u"tasks"_s, std::move(filter));
}

QCoro::Task<> downloadRows(BackendClient& client)
{
    co_await client.rest().download(u"tasks"_s, Query().eq(u"user_id"_s, client.currentUserId()));
}

QCoro::Task<> callProcedure(BackendClient& client)
{
    const QJsonObject arguments{{u"p_source_device_id"_s, u"a"_s}, {u"p_target_device_id"_s, u"b"_s}};
    co_await client.rest().rpc(u"merge_devices"_s, arguments);
}

QCoro::Task<> uploadFile(BackendClient& client)
{
    const QString folder = client.currentUserId().isEmpty() ? u"nobody"_s : client.currentUserId();
    const QString path = folder + u"/avatar.png"_s;
    co_await client.storage().upload(u"avatars"_s, path, "png", u"image/png"_s, true);
}

class HeldCall : public BackendTest, public ::testing::WithParamInterface<HeldCallCase> {
protected:
    int reached() const
    {
        int n = 0;
        for (const test::StandinRequest& request : server->requests())
            n += request.path.startsWith(QString::fromLatin1(GetParam().pathPrefix)) ? 1 : 0;
        return n;
    }
    // True when the client refused the call; any answer of the stand-in counts as sent.
    bool refused()
    {
        try {
            runTask(GetParam().call(*client));
        } catch (const AccountHeldError&) {
            return true;
        } catch (const BackendError&) {
        }
        return false;
    }
};

// Held, and settled for one account while another's session is in: nothing leaves. Settled for the session's
// own user, the same call goes.
TEST_P(HeldCall, LeavesOnlyUnderTheSessionOfTheDataOwner)
{
    const QString ann = signIn();
    server->registerRpc(u"merge_devices"_s, [](const QString&, const QJsonValue&) {
        return test::HandlerReply{200, QJsonValue::Null};
    });

    client->accountHold().hold();
    EXPECT_TRUE(refused());
    EXPECT_EQ(reached(), 0);

    client->accountHold().settle(ann);
    EXPECT_FALSE(refused());
    EXPECT_EQ(reached(), 1);

    signIn(u"bob@example.com"_s); // another account's session over Ann's data, before anyone asked
    EXPECT_TRUE(refused());
    EXPECT_EQ(reached(), 1);

    client->accountHold().settle(client->currentUserId());
    EXPECT_FALSE(refused());
    EXPECT_EQ(reached(), 2);

    // Signed out, what was read of the data must not leave without its account, nor does anything of nobody's.
    runTask(client->auth().signOut());
    EXPECT_TRUE(refused());
    client->accountHold().settle({});
    EXPECT_TRUE(refused());
    EXPECT_EQ(reached(), 2);
}

INSTANTIATE_TEST_SUITE_P(Calls, HeldCall,
                         ::testing::Values(HeldCallCase{"function", "/functions/v1/ai-proxy", callFunction},
                                           HeldCallCase{"insert", "/rest/v1/tasks", insertRow},
                                           HeldCallCase{"upsert", "/rest/v1/tasks", upsertRow},
                                           HeldCallCase{"update", "/rest/v1/tasks", updateRow},
                                           HeldCallCase{"delete", "/rest/v1/tasks", removeRow},
                                           HeldCallCase{"download", "/rest/v1/tasks", downloadRows},
                                           HeldCallCase{"rpc", "/rest/v1/rpc/merge_devices", callProcedure},
                                           HeldCallCase{"upload", "/storage/v1/object/avatars", uploadFile}),
                         [](const auto& info) { return std::string(info.param.name); });

class AccountHoldTest : public BackendTest {};

// What signing in, the question about the data and its ways out need still works while the owner is unsettled.
TEST_F(AccountHoldTest, SignInReadsAndSignOutAreNotHeld)
{
    signIn();
    client->accountHold().hold();

    EXPECT_NO_THROW(runTask(client->rest().select(u"tasks"_s)));
    const QString bob = signIn(u"bob@example.com"_s);
    EXPECT_EQ(client->currentUserId(), bob);
    EXPECT_EQ(runTask(ProfileService(*client, clock).getOrCreateCurrentUserProfile()).id, bob);
    EXPECT_EQ(server->rows(u"profiles"_s).size(), 1) << "a new account gets its profile at sign-in";
    runTask(client->auth().signOut());
    EXPECT_TRUE(client->currentUserId().isEmpty());
    EXPECT_TRUE(waitUntil([this] {
        const QList<test::StandinRequest> requests = server->requests();
        return std::any_of(requests.begin(), requests.end(),
                           [](const test::StandinRequest& r) { return r.path == u"/auth/v1/logout"_s; });
    })) << "the session is revoked on the backend";
}

} // namespace
} // namespace orvane
