#include "backend_fixture.h"
#include "cloud/backend/backend_error.h"
#include "cloud/backend/bearer_gate.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <tuple>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

using test::BackendTest;
using test::runTask;

// A call that carries the signed-in user's data: its rows, a batch for the sync function, a file.
struct DataCallCase {
    const char* name;
    const char* path; // where it reaches the stand-in
    std::function<QCoro::Task<>(BackendClient&)> call;
    friend void PrintTo(const DataCallCase& c, std::ostream* os) { *os << c.name; }
};

QJsonObject taskOf(const QString& userId)
{
    return {{u"id"_s, u"t-ann"_s}, {u"user_id"_s, userId}, {u"title"_s, u"Ann's plan"_s}};
}

QCoro::Task<> insertOwnTask(BackendClient& client)
{
    const QJsonObject row = taskOf(client.currentUserId());
    co_await client.rest().insert(u"tasks"_s, row);
}

QCoro::Task<> batchSyncOwnTask(BackendClient& client)
{
    const QJsonObject body{{u"upload"_s, QJsonObject{{u"tasks"_s, QJsonArray{taskOf(client.currentUserId())}}}}};
    co_await client.functions().invoke(u"batch-sync"_s, body);
}

QCoro::Task<> uploadOwnAvatar(BackendClient& client)
{
    const QString path = client.currentUserId() + u"/avatar.png"_s;
    co_await client.storage().upload(u"avatars"_s, path, "png", u"image/png"_s, true);
}

enum class CallEnd { Sent, Refused, Failed };

QCoro::Task<> noteEnd(QCoro::Task<> call, std::optional<CallEnd>& end)
{
    try {
        co_await std::move(call);
        end = CallEnd::Sent;
    } catch (const PastGenerationError&) {
        end = CallEnd::Refused;
    } catch (const std::exception&) {
        end = CallEnd::Failed;
    }
}

// What comes between a call made for Ann and the answer to the refresh it waits for.
enum class Meanwhile {
    Nothing,
    ClearAndNextAccount, // "Logout & Clear Data", then Bob signs in
    NextAccountOverKeptData, // Ann signs out keeping her data, then Bob signs in
};

class CallAwaitingRefresh : public BackendTest,
                            public ::testing::WithParamInterface<std::tuple<DataCallCase, Meanwhile>> {
protected:
    const DataCallCase& call() const { return std::get<0>(GetParam()); }
    Meanwhile meanwhile() const { return std::get<1>(GetParam()); }
    int requestsTo(const QString& path) const
    {
        int n = 0;
        for (const test::StandinRequest& request : server->requests())
            n += request.path.startsWith(path) ? 1 : 0;
        return n;
    }
    bool refreshAsked() const
    {
        for (const test::StandinRequest& request : server->requests()) {
            if (request.path == u"/auth/v1/token"_s && request.query.contains(u"refresh_token"_s))
                return true;
        }
        return false;
    }
};

// Ann's token has expired and its refresh stalls while her call waits for it. Whatever happens meanwhile, the
// refreshed token never goes out with a call made for another session or for data cleared since: the call is
// refused before anything is sent. With nothing in between, the call goes with Ann's refreshed token.
TEST_P(CallAwaitingRefresh, LeavesOnlyUnderTheSessionAndDataItWasMadeFor)
{
    signIn();
    const QString bobEmail = u"bob@example.com"_s;
    const QString bob = server->createUser(bobEmail, QString::fromLatin1(kDefaultPassword));
    clock.setNow(clock.nowMs() + 3600'000); // asleep past the expiry: the call refreshes first
    server->setDelay(u"/auth/v1/token"_s, 2000);
    const QString path = QString::fromLatin1(call().path);

    std::optional<CallEnd> end;
    QCoro::Task<> running = noteEnd(call().call(*client), end);
    ASSERT_TRUE(waitUntil([&] { return refreshAsked(); }));
    server->setDelay(u"/auth/v1/token"_s, 0); // only the refresh under way stalls
    switch (meanwhile()) {
    case Meanwhile::Nothing:
        break;
    case Meanwhile::ClearAndNextAccount:
        localData.advance(clock.nowMs());
        runTask(client->auth().signOut());
        runTask(client->auth().signInWithPassword(bobEmail, QString::fromLatin1(kDefaultPassword)));
        break;
    case Meanwhile::NextAccountOverKeptData:
        runTask(client->auth().signOut());
        runTask(client->auth().signInWithPassword(bobEmail, QString::fromLatin1(kDefaultPassword)));
        break;
    }
    ASSERT_FALSE(end) << "the refresh answered before the next account signed in";
    ASSERT_TRUE(waitUntil([&] { return end.has_value(); }));

    if (meanwhile() == Meanwhile::Nothing) {
        EXPECT_EQ(*end, CallEnd::Sent);
        EXPECT_EQ(requestsTo(path), 1);
        return;
    }
    EXPECT_EQ(client->currentUserId(), bob);
    EXPECT_EQ(*end, CallEnd::Refused);
    EXPECT_EQ(requestsTo(path), 0) << "nothing of Ann's went out under Bob's session";
    const QString refusal = meanwhile() == Meanwhile::ClearAndNextAccount
        ? u"Refused work of cleared local data"_s
        : u"Refused a call made for another session"_s;
    EXPECT_EQ(logLines(refusal).size(), 1);
    EXPECT_TRUE(logLines(u"failed"_s).isEmpty());
}

std::string callAwaitingRefreshName(const ::testing::TestParamInfo<std::tuple<DataCallCase, Meanwhile>>& info)
{
    static const char* const meanwhile[] = {"SameSession", "ClearedAndNextAccount", "NextAccountOverKeptData"};
    return std::string(std::get<0>(info.param).name) + "_" + meanwhile[int(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(
    Calls, CallAwaitingRefresh,
    ::testing::Combine(::testing::Values(DataCallCase{"TableWrite", "/rest/v1/tasks", insertOwnTask},
                                         DataCallCase{"BatchSync", "/functions/v1/batch-sync", batchSyncOwnTask},
                                         DataCallCase{"Upload", "/storage/v1/object/avatars", uploadOwnAvatar}),
                       ::testing::Values(Meanwhile::Nothing, Meanwhile::ClearAndNextAccount,
                                         Meanwhile::NextAccountOverKeptData)),
    callAwaitingRefreshName);

class StampedCall : public BackendTest {};

// A call made for work of a generation that has ended is refused, though the call itself is made in the generation
// of now; work of the generation of now goes.
TEST_F(StampedCall, IsRefusedOnceTheWorksGenerationHasEnded)
{
    const QString ann = signIn();
    const DataGeneration::Stamp before = localData.stamp();
    localData.advance(clock.nowMs());
    const QJsonObject row = taskOf(ann);

    EXPECT_THROW(runTask(client->rest().insert(u"tasks"_s, row, before)), PastGenerationError);
    EXPECT_TRUE(server->rows(u"tasks"_s).isEmpty());
    EXPECT_EQ(runTask(client->rest().insert(u"tasks"_s, row, localData.stamp())).size(), 1);
}

} // namespace
} // namespace orvane
