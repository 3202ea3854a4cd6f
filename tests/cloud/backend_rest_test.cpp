#include "backend_fixture.h"
#include "cloud/backend/backend_error.h"
#include "cloud/backend/bulky_json.h"
#include "cloud/backend/http_response.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSemaphore>
#include <QSet>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

using test::BackendTest;
using test::runTask;

// Keys that a crafted application name or title could carry into a filter.
const QStringList kHostileKeys{
    u"chrome"_s,
    u"a&user_id=neq.x"_s,
    u"x\",\"chrome"_s,
    u"y),app_key.neq.(z"_s,
    u"back\\slash\\"_s,
    u"50% + tax"_s,
    u"微信.exe"_s,
};

QSet<QString> keysOf(const QJsonArray& rows)
{
    QSet<QString> keys;
    for (const QJsonValue& row : rows)
        keys << row.toObject().value(u"app_key").toString();
    return keys;
}

class BackendRestTest : public BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        userId = signIn();
        QJsonArray rows;
        for (int i = 0; i < kHostileKeys.size(); ++i)
            rows.append(QJsonObject{{"user_id", userId}, {"app_key", kHostileKeys[i]}, {"daily_limit_minutes", i}});
        ASSERT_EQ(runTask(client->rest().insert(u"app_limits"_s, rows)).size(), kHostileKeys.size());
    }

    QJsonArray selectAll()
    {
        return runTask(client->rest().select(u"app_limits"_s,
                                             Query{}.eq(u"user_id"_s, userId)));
    }

    QString userId;
};

TEST_F(BackendRestTest, HostileValuesMatchOnlyThemselvesInEveryFilter)
{
    for (const QString& key : kHostileKeys) {
        const QJsonArray eq = runTask(client->rest().select(u"app_limits"_s,
                                                            Query{}.eq(u"app_key"_s, key)));
        EXPECT_EQ(keysOf(eq), QSet<QString>{key}) << key.toStdString();

        const QJsonArray neq = runTask(client->rest().select(u"app_limits"_s,
                                                             Query{}.neq(u"app_key"_s, key)));
        EXPECT_EQ(neq.size(), kHostileKeys.size() - 1) << key.toStdString();
    }

    const QVariantList pair{kHostileKeys[2], kHostileKeys[3]};
    EXPECT_EQ(keysOf(runTask(client->rest().select(u"app_limits"_s,
                                                   Query{}.in(u"app_key"_s, pair)))),
              (QSet<QString>{kHostileKeys[2], kHostileKeys[3]}));

    const Query either = Query{}.anyOf({Condition::eq(u"app_key"_s, kHostileKeys[1]),
                                        Condition::eq(u"app_key"_s, kHostileKeys[4])});
    EXPECT_EQ(keysOf(runTask(client->rest().select(u"app_limits"_s, either))),
              (QSet<QString>{kHostileKeys[1], kHostileKeys[4]}));
}

TEST_F(BackendRestTest, UpdateAndDeleteTouchOnlyTheFilteredRow)
{
    const QString target = kHostileKeys[3];
    const QJsonArray updated = runTask(client->rest().update(
        u"app_limits"_s, {{"daily_limit_minutes", 99}}, Query{}.eq(u"app_key"_s, target)));
    ASSERT_EQ(updated.size(), 1);
    EXPECT_EQ(updated[0].toObject().value(u"daily_limit_minutes").toInt(), 99);

    const QJsonArray removed = runTask(
        client->rest().remove(u"app_limits"_s, Query{}.eq(u"app_key"_s, kHostileKeys[2])));
    EXPECT_EQ(keysOf(removed), QSet<QString>{kHostileKeys[2]});

    int changed = 0;
    const QJsonArray rows = selectAll();
    EXPECT_EQ(rows.size(), kHostileKeys.size() - 1);
    for (const QJsonValue& row : rows)
        changed += row.toObject().value(u"daily_limit_minutes").toInt() == 99;
    EXPECT_EQ(changed, 1);

    EXPECT_THROW(runTask(client->rest().update(u"app_limits"_s, {{"daily_limit_minutes", 0}}, Query{})),
                 std::invalid_argument);
    EXPECT_THROW(runTask(client->rest().remove(u"app_limits"_s, Query{})), std::invalid_argument);
    EXPECT_EQ(selectAll().size(), kHostileKeys.size() - 1);
}

TEST_F(BackendRestTest, UpsertMergesOnTheConflictColumns)
{
    const QJsonArray rows{QJsonObject{{"user_id", userId}, {"app_key", kHostileKeys[1]}, {"daily_limit_minutes", 45}},
                          QJsonObject{{"user_id", userId}, {"app_key", u"new"_s}, {"daily_limit_minutes", 5}}};
    const QJsonArray written = runTask(client->rest().upsert(u"app_limits"_s, rows,
                                                              {u"user_id"_s, u"app_key"_s}));
    EXPECT_EQ(written.size(), 2);

    const QJsonArray all = selectAll();
    EXPECT_EQ(all.size(), kHostileKeys.size() + 1);
    const QJsonArray merged = runTask(client->rest().select(u"app_limits"_s,
                                                            Query{}.eq(u"app_key"_s, kHostileKeys[1])));
    ASSERT_EQ(merged.size(), 1);
    EXPECT_EQ(merged[0].toObject().value(u"daily_limit_minutes").toInt(), 45);
    EXPECT_FALSE(merged[0].toObject().value(u"server_updated_at").isUndefined());

    // Asked for some columns, the answer holds those of every written row and no others.
    const QJsonArray keys = runTask(client->rest().upsert(u"app_limits"_s, rows, {u"user_id"_s, u"app_key"_s},
                                                           {u"app_key"_s, u"server_updated_at"_s}));
    ASSERT_EQ(keys.size(), 2);
    for (const QJsonValue& row : keys) {
        EXPECT_EQ(row.toObject().keys(), (QStringList{u"app_key"_s, u"server_updated_at"_s}));
        EXPECT_TRUE(row.toObject().value(u"server_updated_at").isDouble());
    }
    EXPECT_EQ(keys[1].toObject().value(u"app_key").toString(), u"new"_s);
}

// A page of thousands of rows is encoded and its answer parsed on the thread pool: the rows arrive and come back
// exactly as sent, hostile text included.
TEST_F(BackendRestTest, UpsertOfAPageOfRowsRoundTripsUnchanged)
{
    QJsonArray rows;
    const QString padding(120, u'x');
    for (int i = 0; i < 2500; ++i) {
        rows.append(QJsonObject{{"user_id", userId},
                                {"app_key", kHostileKeys[i % kHostileKeys.size()] + QString::number(i) + padding},
                                {"daily_limit_minutes", i}});
    }
    const QJsonArray written = runTask(client->rest().upsert(u"app_limits"_s, rows, {u"user_id"_s, u"app_key"_s}));
    ASSERT_EQ(written.size(), rows.size());
    EXPECT_EQ(written.last().toObject().value(u"app_key"), rows.last().toObject().value(u"app_key"));

    const QJsonArray stored = runTask(client->rest().select(
        u"app_limits"_s, Query{}.eq(u"app_key"_s, rows[7].toObject().value(u"app_key").toString())));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].toObject().value(u"daily_limit_minutes").toInt(), 7);
    EXPECT_EQ(selectAll().size(), kHostileKeys.size() + rows.size());
}

TEST_F(BackendRestTest, OrdersAndPages)
{
    const auto page = [&](int offset) {
        QStringList keys;
        const QJsonArray rows = runTask(client->rest().select(
            u"app_limits"_s,
            Query{}.select(u"app_key,daily_limit_minutes"_s).order(u"daily_limit_minutes"_s, false)
                .limit(3).offset(offset)));
        for (const QJsonValue& row : rows)
            keys << row.toObject().value(u"app_key").toString();
        return keys;
    };
    EXPECT_EQ(page(0), (QStringList{kHostileKeys[6], kHostileKeys[5], kHostileKeys[4]}));
    EXPECT_EQ(page(3), (QStringList{kHostileKeys[3], kHostileKeys[2], kHostileKeys[1]}));
    EXPECT_EQ(page(6), QStringList{kHostileKeys[0]});
}

TEST_F(BackendRestTest, AnotherUsersRowsStayOutOfReach)
{
    const QString otherId = server->createUser(u"bob@example.com"_s, u"pw-bob-1"_s);
    server->insertRow(u"app_limits"_s, {{"user_id", otherId}, {"app_key", "bobs"}});

    EXPECT_TRUE(runTask(client->rest().select(u"app_limits"_s,
                                              Query{}.eq(u"app_key"_s, u"bobs"_s)))
                    .isEmpty());
    try {
        runTask(client->rest().insert(u"app_limits"_s, QJsonObject{{"user_id", otherId}, {"app_key", "x"}}));
        FAIL() << "wrote a row of another user";
    } catch (const BackendError& e) {
        EXPECT_EQ(e.status(), 403);
        EXPECT_TRUE(e.message().contains(u"row-level security")) << e.message().toStdString();
    }
    EXPECT_TRUE(runTask(client->rest().update(u"app_limits"_s, {{"daily_limit_minutes", 1}},
                                              Query{}.eq(u"user_id"_s, otherId)))
                    .isEmpty());
    EXPECT_EQ(server->rows(u"app_limits"_s).size(), kHostileKeys.size() + 1);
}

// Signed out, a call made for the user does not go as nobody's (with the publishable key as its bearer): it is
// refused before anything is sent. A table anyone may read is still read.
TEST_F(BackendRestTest, WithoutASessionOnlyPublicTablesAreAsked)
{
    server->insertRow(u"notices"_s, {{"id", "n1"}, {"locale", "en"}});
    runTask(client->auth().signOut());
    server->clearRequests();
    const std::vector<std::pair<const char*, std::function<void()>>> calls{
        {"select", [&] { runTask(client->rest().select(u"tasks"_s)); }},
        {"download", [&] { runTask(client->rest().download(u"tasks"_s, Query{})); }},
        {"insert", [&] { runTask(client->rest().insert(u"tasks"_s, QJsonObject{{"id", "t"}})); }},
        {"upsert", [&] { runTask(client->rest().upsert(u"tasks"_s, QJsonObject{{"id", "t"}}, {u"id"_s})); }},
        {"update", [&] { runTask(client->rest().update(u"tasks"_s, {{"title", "x"}}, Query{}.eq(u"id"_s, "t"))); }},
        {"remove", [&] { runTask(client->rest().remove(u"tasks"_s, Query{}.eq(u"id"_s, "t"))); }},
        {"rpc", [&] { runTask(client->rest().rpc(u"merge_devices"_s, {})); }},
    };
    for (const auto& [name, call] : calls) {
        try {
            call();
            ADD_FAILURE() << name << " went without a session";
        } catch (const BackendError& e) {
            EXPECT_EQ(e.status(), 0) << name << ": " << e.message().toStdString();
        }
    }
    for (const test::StandinRequest& request : server->requests())
        EXPECT_FALSE(request.path.startsWith(u"/rest/v1/"_s)) << request.path.toStdString();

    EXPECT_EQ(runTask(client->rest().selectPublic(u"notices"_s)).size(), 1);
}

TEST_F(BackendRestTest, RpcPassesArgumentsAndSurfacesRefusals)
{
    server->registerRpc(u"merge_devices"_s, [](const QString& caller, const QJsonValue& body) {
        if (body[u"p_source_device_id"].toString().isEmpty())
            return test::HandlerReply{400, QJsonObject{{"message", "source device missing"}}};
        return test::HandlerReply{200, QJsonObject{{"caller", caller}, {"moved", body[u"p_source_device_id"]}}};
    });

    const QJsonValue result = runTask(client->rest().rpc(
        u"merge_devices"_s, {{"p_source_device_id", "linux-a"}, {"p_target_device_id", "linux-b"}}));
    EXPECT_EQ(result[u"caller"].toString(), userId);
    EXPECT_EQ(result[u"moved"].toString(), u"linux-a");

    try {
        runTask(client->rest().rpc(u"merge_devices"_s, {}));
        FAIL() << "a refused call succeeded";
    } catch (const BackendError& e) {
        EXPECT_EQ(e.status(), 400);
        EXPECT_EQ(e.message(), u"source device missing");
    }
}

// A body is encoded away from the interface thread from a thousand values within its first three levels; the
// values the rows hold, and deeper ones, count too, and the caller's shared value stays what it was.
TEST(BulkyJson, AThousandValuesWithinThreeLevelsMakeABodyBulky)
{
    const auto rows = [](int count, int fields) {
        QJsonArray array;
        for (int i = 0; i < count; ++i) {
            QJsonObject row;
            for (int f = 0; f < fields; ++f)
                row.insert(u"c%1"_s.arg(f), f);
            array.append(row);
        }
        return array;
    };
    // 100 rows of [[[20 numbers]]]: three values a row within three levels, twenty more below them.
    QJsonArray numbers;
    for (int i = 0; i < 20; ++i)
        numbers.append(i);
    QJsonArray inner;
    inner.append(numbers);
    QJsonArray row;
    row.append(inner);
    QJsonArray deep;
    for (int i = 0; i < 100; ++i)
        deep.append(row);
    const struct {
        const char* name;
        QJsonValue value;
        bool bulky;
    } cases[] = {
        {"empty object", QJsonObject(), false},
        {"999 numbers", rows(999, 0), false},
        {"1000 numbers", rows(1000, 0), true},
        {"90 rows of 10 columns", rows(90, 10), false},
        {"100 rows of 10 columns", rows(100, 10), true},
        {"table of rows inside an object", QJsonObject{{u"usage_events"_s, rows(100, 10)}}, true},
        {"nesting below three levels not counted", deep, false},
    };
    for (const auto& c : cases) {
        const QJsonValue copy = c.value;
        EXPECT_EQ(bulkyJson::isBulky(copy), c.bulky) << c.name;
        EXPECT_EQ(copy, c.value) << c.name;
    }
}

// Keeps every thread of the global pool busy while it lives: work started there meanwhile waits behind it.
class PoolHeld final {
public:
    PoolHeld()
    {
        for (int i = 0; i < m_count; ++i)
            QThreadPool::globalInstance()->start([gate = m_gate] { gate->acquire(); });
    }
    ~PoolHeld() { m_gate->release(m_count); }
    PoolHeld(const PoolHeld&) = delete;
    PoolHeld& operator=(const PoolHeld&) = delete;

private:
    const int m_count = QThreadPool::globalInstance()->maxThreadCount();
    const std::shared_ptr<QSemaphore> m_gate = std::make_shared<QSemaphore>();
};

// An answer is parsed on the caller's thread only when it is small: a downloaded page of rows, or the keys and
// server times of an uploaded chunk, would hold the interface thread for milliseconds. Either way the value is the
// same as parsing it in place.
TEST(BulkyJson, AnswersOfManyRowsAreParsedAwayFromTheCaller)
{
    const auto encode = [](const QJsonArray& rows) { return QJsonDocument(rows).toJson(QJsonDocument::Compact); };
    QJsonArray page;
    QJsonArray uploaded;
    for (int i = 0; i < 2000; ++i) {
        const QString id = u"00000000-0000-4000-8000-%1"_s.arg(i, 12, 10, QLatin1Char('0'));
        const qint64 stamp = 1'760'000'000'000 + i;
        uploaded.append(QJsonObject{{u"id"_s, id}, {u"server_updated_at"_s, stamp}});
        if (i < 500)
            page.append(QJsonObject{{u"id"_s, id},
                                    {u"user_id"_s, u"9b2f6a52-1c7e-4c1a-9f1d-3d6c1f0e5a11"_s},
                                    {u"app_key"_s, u"org.example.editor"_s},
                                    {u"window_title"_s, u"notes.txt - Editor"_s},
                                    {u"start_time"_s, stamp - 60'000},
                                    {u"end_time"_s, stamp},
                                    {u"device_id"_s, u"linux-6f1d"_s},
                                    {u"server_updated_at"_s, stamp}});
    }
    const struct {
        const char* name;
        QByteArray body;
        bool awayFromCaller;
    } cases[] = {
        {"one row", encode(QJsonArray{page.first()}), false},
        {"an error object", R"({"message":"duplicate key","code":"23505"})", false},
        {"a page of 500 rows", encode(page), true},
        {"keys and server times of 2,000 uploaded rows", encode(uploaded), true},
    };
    for (const auto& c : cases) {
        std::optional<QCoro::Task<QJsonValue>> parsing;
        {
            // With every thread of the pool held, a parse sent there cannot have ended before it is looked at.
            const PoolHeld held;
            parsing.emplace(bulkyJson::decoded(c.body));
            EXPECT_EQ(!parsing->isReady(), c.awayFromCaller) << c.name;
        }
        EXPECT_EQ(runTask(std::move(*parsing)), HttpResponse::parseJson(c.body)) << c.name;
    }
}

} // namespace
} // namespace orvane
