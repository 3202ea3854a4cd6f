// The stand-in backend, driven over raw HTTP and WebSocket the way any client would drive the hosted one.
#include "support/standin/jwt_codec.h"
#include "support/standin/standin_server.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>

#include <gtest/gtest.h>

#include <functional>

namespace orvane::test {
namespace {

using namespace Qt::StringLiterals;

struct HttpResult {
    int status = 0;
    QByteArray body;
    QJsonValue json() const
    {
        const QJsonArray wrapped = QJsonDocument::fromJson('[' + body + ']').array();
        return wrapped.isEmpty() ? QJsonValue() : wrapped.first();
    }
};

// Spins the event loop until the predicate holds or 30 seconds pass (a loaded machine; a pass takes no longer).
bool spinUntil(const std::function<bool()>& done, int timeoutMs = 30000)
{
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.start(timeoutMs);
    while (!done() && deadline.isActive())
        loop.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    return done();
}

QString encoded(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// A value quoted for in.(…) and or=(…): double quotes, with " and \ escaped.
QString quoted(QString value)
{
    value.replace(u"\\"_s, u"\\\\"_s).replace(u"\""_s, u"\\\""_s);
    return u'"' + value + u'"';
}

class StandinTest : public ::testing::Test {
protected:
    HttpResult call(const QByteArray& method, const QString& pathAndQuery, const QByteArray& body = {},
                    const QString& token = {}, QList<QPair<QByteArray, QByteArray>> headers = {})
    {
        QNetworkRequest request(QUrl(server.url() + pathAndQuery));
        request.setRawHeader("apikey", server.publishableKey().toUtf8());
        request.setRawHeader("Authorization",
                             "Bearer " + (token.isEmpty() ? server.publishableKey() : token).toUtf8());
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        for (const auto& [name, value] : headers)
            request.setRawHeader(name, value);
        std::unique_ptr<QNetworkReply> reply(network.sendCustomRequest(request, method, body));
        EXPECT_TRUE(spinUntil([&] { return reply->isFinished(); })) << pathAndQuery.toStdString();
        return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
    }

    static QByteArray json(const QJsonValue& value)
    {
        return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
    }

    QString signIn(const QString& email)
    {
        const HttpResult result = call("POST", u"/auth/v1/token?grant_type=password"_s,
                                       json(QJsonObject{{u"email"_s, email}, {u"password"_s, u"secret-1"_s}}));
        EXPECT_EQ(result.status, 200) << result.body.toStdString();
        return result.json()[u"access_token"_s].toString();
    }

    QStringList ids(const HttpResult& result)
    {
        QStringList list;
        for (const QJsonValue& row : result.json().toArray())
            list.append(row[u"id"_s].toString());
        return list;
    }

    StandinServer server;
    QNetworkAccessManager network;
};

// ---- Tokens and sign-in ----

TEST(StandinJwt, AcceptsOnlyGoodUnexpiredHs256Tokens)
{
    const JwtCodec codec("secret");
    const QJsonObject claims{{u"sub"_s, u"u1"_s}, {u"exp"_s, 2000}};
    const QString good = codec.sign(claims);
    const QStringList parts = good.split(u'.');
    const auto part = [](const QByteArray& json) {
        return QString::fromLatin1(json.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    };
    const QString noneHeader = part(R"({"alg":"none","typ":"JWT"})");
    const QString otherPayload = part(R"({"sub":"u2","exp":2000})");

    struct Case { const char* name; QString token; qint64 now; bool accepted; };
    const Case cases[] = {
        {"good", good, 1999, true},
        {"expired at exp", good, 2000, false},
        {"other secret", JwtCodec("other").sign(claims), 1000, false},
        {"payload swapped", parts[0] + u'.' + otherPayload + u'.' + parts[2], 1000, false},
        {"alg none", noneHeader + u'.' + parts[1] + u'.', 1000, false},
        {"no expiry", codec.sign({{u"sub"_s, u"u1"_s}}), 1000, false},
        {"garbage", u"a.b"_s, 1000, false},
    };
    for (const Case& c : cases) {
        const auto verified = codec.verify(c.token, c.now);
        EXPECT_EQ(verified.claims.has_value(), c.accepted) << c.name;
        EXPECT_EQ(verified.error.isEmpty(), c.accepted) << c.name;
    }
    EXPECT_EQ(codec.verify(good, 0).claims->value(u"sub"_s).toString(), u"u1"_s);
}

TEST_F(StandinTest, SignUpNeedsConfirmationBeforeSignIn)
{
    const QByteArray credentials =
        json(QJsonObject{{u"email"_s, u"new@example.com"_s}, {u"password"_s, u"secret-1"_s}});
    const HttpResult signUp = call("POST", u"/auth/v1/signup"_s, credentials);
    ASSERT_EQ(signUp.status, 200);
    EXPECT_FALSE(signUp.json().toObject().contains(u"access_token"_s));
    EXPECT_FALSE(signUp.json()[u"confirmation_sent_at"_s].toString().isEmpty());

    const HttpResult early = call("POST", u"/auth/v1/token?grant_type=password"_s, credentials);
    EXPECT_EQ(early.status, 400);
    EXPECT_EQ(early.json()[u"error_description"_s].toString(), u"Email not confirmed"_s);

    EXPECT_EQ(call("POST", u"/_standin/confirm"_s, json(QJsonObject{{u"email"_s, u"new@example.com"_s}})).status, 200);
    const HttpResult session = call("POST", u"/auth/v1/token?grant_type=password"_s, credentials);
    ASSERT_EQ(session.status, 200);
    EXPECT_EQ(session.json()[u"user"_s][u"id"_s].toString(), server.userId(u"new@example.com"_s));

    EXPECT_EQ(call("POST", u"/auth/v1/signup"_s, credentials).status, 422);
    const QByteArray wrongPassword =
        json(QJsonObject{{u"email"_s, u"new@example.com"_s}, {u"password"_s, u"nope-nope"_s}});
    const HttpResult wrong = call("POST", u"/auth/v1/token?grant_type=password"_s, wrongPassword);
    EXPECT_EQ(wrong.json()[u"error_description"_s].toString(), u"Invalid login credentials"_s);
}

TEST_F(StandinTest, AutoConfirmedSignUpAnswersWithASession)
{
    server.setAutoConfirm(true);
    const HttpResult signUp = call("POST", u"/auth/v1/signup"_s,
                                   json(QJsonObject{{u"email"_s, u"auto@example.com"_s}, {u"password"_s, u"secret-1"_s},
                                                    {u"data"_s, QJsonObject{{u"username"_s, u"auto"_s}}}}));
    ASSERT_EQ(signUp.status, 200);
    const QString token = signUp.json()[u"access_token"_s].toString();
    const HttpResult user = call("GET", u"/auth/v1/user"_s, {}, token);
    ASSERT_EQ(user.status, 200);
    EXPECT_EQ(user.json()[u"user_metadata"_s][u"username"_s].toString(), u"auto"_s);
}

TEST_F(StandinTest, TokensExpireRotateAndEndWithSignOut)
{
    server.setNow(QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC));
    server.setAccessTokenLifetime(std::chrono::seconds(60));
    server.createUser(u"a@example.com"_s, u"secret-1"_s);
    const HttpResult first = call("POST", u"/auth/v1/token?grant_type=password"_s,
                                  json(QJsonObject{{u"email"_s, u"a@example.com"_s}, {u"password"_s, u"secret-1"_s}}));
    const QJsonObject session = first.json().toObject();
    EXPECT_EQ(session[u"expires_in"_s].toInt(), 60);
    EXPECT_EQ(qint64(session[u"expires_at"_s].toDouble()), server.now().toSecsSinceEpoch() + 60);
    const QString token = session[u"access_token"_s].toString();

    server.setNow(server.now().addSecs(61));
    EXPECT_EQ(call("GET", u"/auth/v1/user"_s, {}, token).status, 401);
    const HttpResult expiredRest = call("GET", u"/rest/v1/tasks?select=*"_s, {}, token);
    EXPECT_EQ(expiredRest.status, 401);
    EXPECT_EQ(expiredRest.json()[u"code"_s].toString(), u"PGRST301"_s);

    const QByteArray refreshBody = json(QJsonObject{{u"refresh_token"_s, session[u"refresh_token"_s]}});
    const HttpResult refreshed = call("POST", u"/auth/v1/token?grant_type=refresh_token"_s, refreshBody);
    ASSERT_EQ(refreshed.status, 200);
    EXPECT_NE(refreshed.json()[u"refresh_token"_s], session[u"refresh_token"_s]);
    EXPECT_EQ(call("POST", u"/auth/v1/token?grant_type=refresh_token"_s, refreshBody).status, 400) << "reused";

    const QString fresh = refreshed.json()[u"access_token"_s].toString();
    EXPECT_EQ(call("GET", u"/auth/v1/user"_s, {}, fresh).status, 200);
    EXPECT_EQ(call("POST", u"/auth/v1/logout"_s, {}, fresh).status, 204);
    EXPECT_EQ(call("GET", u"/auth/v1/user"_s, {}, fresh).status, 401);
    const QByteArray lastRefresh = json(QJsonObject{{u"refresh_token"_s, refreshed.json()[u"refresh_token"_s]}});
    EXPECT_EQ(call("POST", u"/auth/v1/token?grant_type=refresh_token"_s, lastRefresh).status, 400);
}

TEST_F(StandinTest, EveryRequestNeedsThePublishableKey)
{
    QNetworkRequest request(QUrl(server.url() + u"/rest/v1/notices?select=*"_s));
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    ASSERT_TRUE(spinUntil([&] { return reply->isFinished(); }));
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 401);
    EXPECT_EQ(call("GET", u"/rest/v1/notices?select=*"_s, {}, {}, {{"apikey", "wrong"}}).status, 401);
    EXPECT_EQ(call("GET", u"/rest/v1/notices?select=*"_s).status, 200);
}

// ---- Filters ----

class StandinFilterTest : public StandinTest {
protected:
    void SetUp() override
    {
        const QJsonObject rows[] = {
            {{u"id"_s, u"r1"_s}, {u"key"_s, u"alpha"_s}, {u"n"_s, 1}, {u"flag"_s, true},
             {u"at"_s, u"2026-03-01T08:00:00.000Z"_s}},
            {{u"id"_s, u"r2"_s}, {u"key"_s, u"beta"_s}, {u"n"_s, 5}, {u"flag"_s, false},
             {u"at"_s, u"2026-03-01T10:30:00+02:00"_s}},
            {{u"id"_s, u"r3"_s}, {u"key"_s, QJsonValue::Null}, {u"n"_s, 9}, {u"flag"_s, true},
             {u"at"_s, QJsonValue::Null}},
            {{u"id"_s, u"r4"_s}, {u"key"_s, u"Alpine"_s}, {u"n"_s, 12}, {u"flag"_s, QJsonValue::Null},
             {u"at"_s, u"2026-03-01T09:00:00Z"_s}},
        };
        for (const QJsonObject& row : rows)
            server.insertRow(u"things"_s, row);
        server.setPublicReadable(u"things"_s);
    }
};

TEST_F(StandinFilterTest, QueriesSelectTheRightRowsInOrder)
{
    struct Case { const char* query; QStringList expected; };
    const Case cases[] = {
        {"n=gt.5&order=n.asc", {u"r3"_s, u"r4"_s}},
        {"n=in.(1,12)&order=id", {u"r1"_s, u"r4"_s}},
        {"key=neq.alpha&order=id", {u"r2"_s, u"r4"_s}},          // NULL is neither equal nor unequal
        {"key=not.in.(beta)&order=id", {u"r1"_s, u"r4"_s}},
        {"key=is.null", {u"r3"_s}},
        {"flag=is.true&order=n.desc", {u"r3"_s, u"r1"_s}},
        {"key=like.Al*", {u"r4"_s}},
        {"key=ilike.al*&order=id", {u"r1"_s, u"r4"_s}},
        {"or=(n.lt.2,and(flag.is.true,n.gte.9))&order=id", {u"r1"_s, u"r3"_s}},
        {"not.or=(n.lt.2,n.gt.9)&order=id", {u"r2"_s, u"r3"_s}},
        // Timestamps compare as instants: 10:30+02:00 is 08:30Z.
        {"at=gt.2026-03-01T08%3A15%3A00Z&order=at.asc", {u"r2"_s, u"r4"_s}},
        {"order=key.desc", {u"r3"_s, u"r2"_s, u"r1"_s, u"r4"_s}},   // nulls first when descending
        {"order=key.desc.nullslast&limit=2&offset=1", {u"r1"_s, u"r4"_s}},
        {"order=flag.asc,n.desc", {u"r2"_s, u"r3"_s, u"r1"_s, u"r4"_s}},
    };
    for (const Case& c : cases) {
        const HttpResult result = call("GET", u"/rest/v1/things?select=id&"_s + QString::fromLatin1(c.query));
        EXPECT_EQ(result.status, 200) << c.query << " " << result.body.toStdString();
        EXPECT_EQ(ids(result), c.expected) << c.query;
    }
}

TEST_F(StandinFilterTest, BadQueriesAreRefused)
{
    struct Case { const char* query; const char* code; };
    const Case cases[] = {
        {"n=eq.abc", "22P02"},             // text against a number column
        {"key=between.a", "PGRST100"},
        {"key=in.(\"unterminated)", "PGRST100"},
        {"or=(key.eq.a", "PGRST100"},
        {"key=is.maybe", "PGRST100"},
        {"limit=-1", "PGRST100"},
        {"order=key.sideways", "PGRST100"},
    };
    for (const Case& c : cases) {
        const HttpResult result = call("GET", u"/rest/v1/things?"_s + QString::fromLatin1(c.query));
        EXPECT_EQ(result.status, 400) << c.query;
        EXPECT_EQ(result.json()[u"code"_s].toString().toStdString(), c.code) << c.query;
    }
}

TEST_F(StandinFilterTest, HostileValuesMatchOnlyThemselves)
{
    const QStringList hostile = {
        u"a,b"_s, u"close)paren"_s, u"say \"hi\""_s, u"back\\slash"_s, u"x\",key.neq.\""_s,
        u"amp&key=eq.alpha"_s, u"plus+sign"_s, u"100% *wild*"_s, u"dots.in.(names)"_s, u"汉字 title"_s,
    };
    for (qsizetype i = 0; i < hostile.size(); ++i)
        server.insertRow(u"things"_s, {{u"id"_s, u"h%1"_s.arg(i)}, {u"key"_s, hostile[i]}});

    for (qsizetype i = 0; i < hostile.size(); ++i) {
        const QString expected = u"h%1"_s.arg(i);
        const QString v = hostile[i];
        const QString queries[] = {
            u"key=eq."_s + encoded(v),
            u"key=in."_s + encoded(u'(' + quoted(v) + u",\"nothing\")"_s),
            u"or="_s + encoded(u"(key.eq."_s + quoted(v) + u",id.eq.none)"_s),
        };
        for (const QString& query : queries) {
            const HttpResult result = call("GET", u"/rest/v1/things?select=id&"_s + query);
            EXPECT_EQ(ids(result), QStringList{expected}) << v.toStdString() << " via " << query.toStdString();
        }
    }
    // The backend reads a bare "+" in a query as a space, so a client must encode it.
    EXPECT_TRUE(ids(call("GET", u"/rest/v1/things?select=id&key=eq.plus+sign"_s)).isEmpty());
}

// ---- Access rules ----

class StandinAccessTest : public StandinTest {
protected:
    void SetUp() override
    {
        alice = server.createUser(u"alice@example.com"_s, u"secret-1"_s);
        bob = server.createUser(u"bob@example.com"_s, u"secret-1"_s);
        aliceToken = signIn(u"alice@example.com"_s);
        server.insertRow(u"tasks"_s, {{u"id"_s, u"t-bob"_s}, {u"user_id"_s, bob}, {u"name"_s, u"bob's"_s}});
    }

    QString alice, bob, aliceToken;
};

TEST_F(StandinAccessTest, UsersReadAndWriteOnlyTheirOwnRows)
{
    const auto task = [&](const QString& id, const QString& owner) {
        return json(QJsonObject{{u"id"_s, id}, {u"user_id"_s, owner}, {u"name"_s, u"x"_s}});
    };
    const HttpResult foreign = call("POST", u"/rest/v1/tasks"_s, task(u"t-new"_s, bob), aliceToken);
    EXPECT_EQ(foreign.status, 403);
    EXPECT_EQ(foreign.json()[u"code"_s].toString(), u"42501"_s);
    EXPECT_EQ(call("POST", u"/rest/v1/tasks"_s, task(u"t-anon"_s, alice)).status, 401) << "anonymous";
    EXPECT_EQ(call("POST", u"/rest/v1/tasks"_s, task(u"t-a"_s, alice), aliceToken).status, 201);

    // An upsert that would take over Bob's row by its id is refused as a whole.
    const HttpResult takeover = call("POST", u"/rest/v1/tasks?on_conflict=id"_s,
                                     '[' + task(u"t-a2"_s, alice) + ',' + task(u"t-bob"_s, alice) + ']', aliceToken,
                                     {{"Prefer", "resolution=merge-duplicates"}});
    EXPECT_EQ(takeover.status, 403);

    EXPECT_EQ(ids(call("GET", u"/rest/v1/tasks?select=id"_s, {}, aliceToken)), QStringList{u"t-a"_s});
    const HttpResult patch = call("PATCH", u"/rest/v1/tasks?id=eq.t-bob"_s, json(QJsonObject{{u"name"_s, u"mine"_s}}),
                                  aliceToken, {{"Prefer", "return=representation"}});
    EXPECT_EQ(patch.json().toArray().size(), 0);
    EXPECT_EQ(call("PATCH", u"/rest/v1/tasks?id=eq.t-a"_s, json(QJsonObject{{u"user_id"_s, bob}}), aliceToken).status,
              403)
        << "giving a row away";
    EXPECT_EQ(call("DELETE", u"/rest/v1/tasks"_s, {}, aliceToken).status, 400) << "delete without a filter";
    EXPECT_EQ(call("DELETE", u"/rest/v1/tasks?id=in.(t-bob,t-a)"_s, {}, aliceToken).status, 204);

    QStringList left;
    for (const QJsonObject& row : server.rows(u"tasks"_s))
        left.append(row[u"id"_s].toString() + u':' + row[u"name"_s].toString());
    EXPECT_EQ(left, QStringList{u"t-bob:bob's"_s});
}

TEST_F(StandinAccessTest, ProfilesAreKeyedByUserIdAndPublicTablesAreReadOnly)
{
    EXPECT_EQ(call("POST", u"/rest/v1/profiles"_s, json(QJsonObject{{u"id"_s, bob}}), aliceToken).status, 403);
    EXPECT_EQ(call("POST", u"/rest/v1/profiles"_s, json(QJsonObject{{u"id"_s, alice}}), aliceToken).status, 201);

    server.insertRow(u"notices"_s, {{u"id"_s, u"n1"_s}, {u"title"_s, u"hello"_s}});
    EXPECT_EQ(ids(call("GET", u"/rest/v1/notices?select=id"_s)), QStringList{u"n1"_s});
    EXPECT_EQ(call("POST", u"/rest/v1/notices"_s, json(QJsonObject{{u"id"_s, u"n2"_s}}), aliceToken).status, 403);
}

TEST_F(StandinAccessTest, FunctionsAndRpcsSeeTheCallerAndMayRefuse)
{
    const auto whoAmI = [](const QString& userId, const QJsonValue& body) -> HandlerReply {
        if (userId.isEmpty())
            return {401, QJsonObject{{u"message"_s, u"sign in first"_s}}};
        return {200, QJsonObject{{u"user"_s, userId}, {u"echo"_s, body}}};
    };
    server.registerFunction(u"device-security"_s, whoAmI);
    server.registerRpc(u"merge_devices"_s, whoAmI);

    const HttpResult function = call("POST", u"/functions/v1/device-security"_s, "{\"action\":\"wipe\"}", aliceToken);
    EXPECT_EQ(function.json()[u"user"_s].toString(), alice);
    EXPECT_EQ(function.json()[u"echo"_s][u"action"_s].toString(), u"wipe"_s);
    EXPECT_EQ(call("POST", u"/rest/v1/rpc/merge_devices"_s, "{}", aliceToken).json()[u"user"_s].toString(), alice);
    EXPECT_EQ(call("POST", u"/functions/v1/device-security"_s, "{}").status, 401);
    EXPECT_EQ(call("POST", u"/functions/v1/unknown"_s, "{}", aliceToken).status, 404);
    EXPECT_EQ(call("POST", u"/functions/v1/device-security"_s, "{}", u"not-a-token"_s).status, 401);
}

// ---- Writes ----

TEST_F(StandinAccessTest, UpsertMergesOnTheConflictColumnsAndStampsServerTime)
{
    const QDateTime first(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);
    server.setNow(first);
    aliceToken = signIn(u"alice@example.com"_s);
    const auto setting = [&](const QString& value, const QString& extra) {
        QJsonObject row{{u"user_id"_s, alice}, {u"key"_s, u"theme"_s}, {u"value"_s, value}};
        if (!extra.isEmpty())
            row.insert(u"extra"_s, extra);
        return json(row);
    };
    const QString path = u"/rest/v1/app_settings?on_conflict=user_id,key"_s;
    const QByteArray merge = "resolution=merge-duplicates,return=representation";
    const HttpResult inserted = call("POST", path, setting(u"dark"_s, u"kept"_s), aliceToken, {{"Prefer", merge}});
    ASSERT_EQ(inserted.status, 201);
    const QString id = inserted.json()[0][u"id"_s].toString();
    EXPECT_FALSE(id.isEmpty()) << "ids default to a UUID";
    EXPECT_EQ(inserted.json()[0][u"server_updated_at"_s].toDouble(), double(first.toMSecsSinceEpoch()));

    server.setNow(first.addSecs(5));
    const HttpResult merged = call("POST", path, setting(u"light"_s, {}), aliceToken, {{"Prefer", merge}});
    ASSERT_EQ(merged.status, 201);
    ASSERT_EQ(server.rows(u"app_settings"_s).size(), 1);
    const QJsonObject row = server.rows(u"app_settings"_s).first();
    EXPECT_EQ(row[u"id"_s].toString(), id);
    EXPECT_EQ(row[u"value"_s].toString(), u"light"_s);
    EXPECT_EQ(row[u"extra"_s].toString(), u"kept"_s);
    EXPECT_EQ(row[u"server_updated_at"_s].toDouble(), double(first.addSecs(5).toMSecsSinceEpoch()));

    const HttpResult ignored = call("POST", path, setting(u"blue"_s, {}), aliceToken,
                                    {{"Prefer", "resolution=ignore-duplicates,return=representation"}});
    EXPECT_EQ(ignored.json().toArray().size(), 0);
    EXPECT_EQ(call("POST", path, setting(u"blue"_s, {}), aliceToken).status, 201)
        << "without a resolution, on_conflict alone does not upsert: a second row";
    EXPECT_EQ(server.rows(u"app_settings"_s).first()[u"value"_s].toString(), u"light"_s);
}

// Usage types are keyed by id and owner: every account has the default ones under the same fixed ids, while a
// task's id stays unique across all users.
TEST_F(StandinAccessTest, TwoAccountsEachHoldTheDefaultUsageTypeIds)
{
    const QString bobToken = signIn(u"bob@example.com"_s);
    const auto type = [](const QString& owner, const QString& name) {
        return json(QJsonObject{{u"id"_s, u"work"_s}, {u"user_id"_s, owner}, {u"name"_s, name}});
    };
    const QString upsert = u"/rest/v1/usage_types?on_conflict=id,user_id"_s;
    const QByteArray merge = "resolution=merge-duplicates";
    EXPECT_EQ(call("POST", upsert, type(bob, u"Work"_s), bobToken, {{"Prefer", merge}}).status, 201);
    EXPECT_EQ(call("POST", upsert, type(alice, u"Work"_s), aliceToken, {{"Prefer", merge}}).status, 201);
    EXPECT_EQ(call("POST", upsert, type(alice, u"Job"_s), aliceToken, {{"Prefer", merge}}).status, 201);
    EXPECT_EQ(call("POST", u"/rest/v1/usage_types"_s, type(alice, u"Again"_s), aliceToken).status, 409);

    // Through the batch exchange as well.
    const QJsonObject bobsWork{{u"id"_s, u"work"_s}, {u"user_id"_s, bob}, {u"name"_s, u"Bob's work"_s}};
    const QByteArray batch = json(QJsonObject{{u"upload"_s, QJsonObject{{u"usage_types"_s, QJsonArray{bobsWork}}}}});
    const HttpResult exchanged = call("POST", u"/functions/v1/batch-sync"_s, batch, bobToken);
    EXPECT_EQ(exchanged.status, 200);
    EXPECT_TRUE(exchanged.json()[u"upload_results"_s][u"usage_types"_s][u"success"_s].toBool())
        << exchanged.body.toStdString();

    QStringList held;
    for (const QJsonObject& row : server.rows(u"usage_types"_s))
        held.append((row[u"user_id"_s].toString() == alice ? u"alice:"_s : u"bob:"_s) + row[u"name"_s].toString());
    held.sort();
    EXPECT_EQ(held, (QStringList{u"alice:Job"_s, u"bob:Bob's work"_s}));
    EXPECT_EQ(ids(call("GET", u"/rest/v1/usage_types?select=id"_s, {}, aliceToken)), QStringList{u"work"_s});

    const HttpResult takeover = call("POST", u"/rest/v1/tasks"_s,
                                     json(QJsonObject{{u"id"_s, u"t-bob"_s}, {u"user_id"_s, alice}}), aliceToken);
    EXPECT_EQ(takeover.status, 409) << "task ids stay unique across users";
}

TEST_F(StandinAccessTest, AFailedWriteLeavesNothingBehind)
{
    const auto task = [&](const QString& id) {
        return QJsonObject{{u"id"_s, id}, {u"user_id"_s, alice}};
    };
    const QByteArray twice = json(QJsonArray{task(u"t1"_s), task(u"t1"_s)});
    const HttpResult cardinality = call("POST", u"/rest/v1/tasks"_s, twice, aliceToken,
                                        {{"Prefer", "resolution=merge-duplicates"}});
    EXPECT_EQ(cardinality.status, 400);
    EXPECT_EQ(cardinality.json()[u"code"_s].toString(), u"21000"_s);

    const QByteArray duplicate = json(QJsonArray{task(u"t2"_s), task(u"t2"_s)});
    const HttpResult conflict = call("POST", u"/rest/v1/tasks"_s, duplicate, aliceToken);
    EXPECT_EQ(conflict.status, 409);
    EXPECT_EQ(conflict.json()[u"code"_s].toString(), u"23505"_s);
    EXPECT_EQ(server.rows(u"tasks"_s).size(), 1) << "only Bob's row from the fixture";
}

// ---- Realtime ----

class PhoenixSocket {
public:
    PhoenixSocket(const StandinServer& server, const QString& key)
    {
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString& text) {
            messages.append(QJsonDocument::fromJson(text.toUtf8()).object());
        });
        socket.open(QUrl(server.url().replace(u"http://"_s, u"ws://"_s) + u"/realtime/v1/websocket?apikey="_s + key
                         + u"&vsn=1.0.0"_s));
    }

    bool waitConnected() { return spinUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }); }

    void send(const QString& topic, const QString& event, const QJsonObject& payload, const QString& ref)
    {
        socket.sendTextMessage(QString::fromUtf8(QJsonDocument(QJsonObject{
            {u"topic"_s, topic}, {u"event"_s, event}, {u"payload"_s, payload}, {u"ref"_s, ref}, {u"join_ref"_s, ref}})
                                                     .toJson(QJsonDocument::Compact)));
    }

    void join(const QString& table, const QString& filter, const QString& token)
    {
        const QJsonObject change{{u"event"_s, u"*"_s}, {u"schema"_s, u"public"_s}, {u"table"_s, table},
                                 {u"filter"_s, filter}};
        send(u"realtime:"_s + table, u"phx_join"_s,
             {{u"config"_s, QJsonObject{{u"postgres_changes"_s, QJsonArray{change}}}}, {u"access_token"_s, token}},
             u"1"_s);
    }

    QList<QJsonObject> withEvent(const QString& event) const
    {
        QList<QJsonObject> found;
        for (const QJsonObject& message : messages) {
            if (message[u"event"_s].toString() == event)
                found.append(message);
        }
        return found;
    }

    QWebSocket socket;
    QList<QJsonObject> messages;
};

TEST_F(StandinAccessTest, RealtimePushesEachChangeToItsOwnerOnly)
{
    PhoenixSocket aliceSocket(server, server.publishableKey());
    PhoenixSocket bobSocket(server, server.publishableKey());
    ASSERT_TRUE(aliceSocket.waitConnected());
    ASSERT_TRUE(bobSocket.waitConnected());
    aliceSocket.join(u"tasks"_s, u"user_id=eq."_s + alice, aliceToken);
    // Bob listens to the whole table without a filter: the access rules alone must keep Alice's rows from him.
    bobSocket.join(u"tasks"_s, {}, signIn(u"bob@example.com"_s));
    ASSERT_TRUE(spinUntil(
        [&] { return aliceSocket.withEvent(u"system"_s).size() == 1 && bobSocket.messages.size() == 2; }));

    const QJsonObject reply = aliceSocket.withEvent(u"phx_reply"_s).first();
    EXPECT_EQ(reply[u"ref"_s].toString(), u"1"_s);
    EXPECT_EQ(reply[u"payload"_s][u"status"_s].toString(), u"ok"_s);
    const int subscriptionId = reply[u"payload"_s][u"response"_s][u"postgres_changes"_s][0][u"id"_s].toInt();
    EXPECT_EQ(aliceSocket.withEvent(u"system"_s).first()[u"payload"_s][u"message"_s].toString(),
              u"Subscribed to PostgreSQL"_s);

    const QJsonObject row{{u"id"_s, u"t-a"_s}, {u"user_id"_s, alice}, {u"name"_s, u"one"_s}};
    ASSERT_EQ(call("POST", u"/rest/v1/tasks"_s, json(row), aliceToken).status, 201);
    const QByteArray rename = json(QJsonObject{{u"name"_s, u"two"_s}});
    ASSERT_EQ(call("PATCH", u"/rest/v1/tasks?id=eq.t-a"_s, rename, aliceToken).status, 204);
    ASSERT_EQ(call("DELETE", u"/rest/v1/tasks?id=eq.t-a"_s, {}, aliceToken).status, 204);
    ASSERT_TRUE(spinUntil([&] { return aliceSocket.withEvent(u"postgres_changes"_s).size() == 3; }));

    const auto changes = aliceSocket.withEvent(u"postgres_changes"_s);
    const auto data = [&](int i) { return changes[i][u"payload"_s][u"data"_s].toObject(); };
    EXPECT_EQ(changes[0][u"payload"_s][u"ids"_s], QJsonArray{subscriptionId});
    EXPECT_EQ(data(0)[u"type"_s].toString(), u"INSERT"_s);
    EXPECT_EQ(data(0)[u"record"_s][u"name"_s].toString(), u"one"_s);
    EXPECT_EQ(data(1)[u"type"_s].toString(), u"UPDATE"_s);
    EXPECT_EQ(data(1)[u"record"_s][u"name"_s].toString(), u"two"_s);
    EXPECT_EQ(data(1)[u"old_record"_s][u"name"_s].toString(), u"one"_s);
    EXPECT_EQ(data(2)[u"type"_s].toString(), u"DELETE"_s);
    EXPECT_EQ(data(2)[u"old_record"_s][u"name"_s].toString(), u"two"_s);
    EXPECT_TRUE(data(2)[u"record"_s].toObject().isEmpty());

    // Bob's own row reaches Bob, and nothing of Alice's ever did.
    server.insertRow(u"tasks"_s, {{u"id"_s, u"t-bob2"_s}, {u"user_id"_s, bob}});
    ASSERT_TRUE(spinUntil([&] { return bobSocket.withEvent(u"postgres_changes"_s).size() == 1; }));
    const QJsonObject bobsChange = bobSocket.withEvent(u"postgres_changes"_s).first();
    EXPECT_EQ(bobsChange[u"payload"_s][u"data"_s][u"record"_s][u"id"_s].toString(), u"t-bob2"_s);
    EXPECT_EQ(aliceSocket.withEvent(u"postgres_changes"_s).size(), 3);
}

TEST_F(StandinAccessTest, RealtimeRefusesBadTokensAndKeysAndCanBeDropped)
{
    PhoenixSocket socket(server, server.publishableKey());
    ASSERT_TRUE(socket.waitConnected());
    socket.join(u"tasks"_s, {}, server.signToken({{u"sub"_s, alice}, {u"exp"_s, 1}}));
    socket.send(u"phoenix"_s, u"heartbeat"_s, {}, u"2"_s);
    ASSERT_TRUE(spinUntil([&] { return socket.withEvent(u"phx_reply"_s).size() == 2; }));
    const auto replies = socket.withEvent(u"phx_reply"_s);
    EXPECT_EQ(replies[0][u"payload"_s][u"status"_s].toString(), u"error"_s) << "expired token";
    EXPECT_EQ(replies[1][u"payload"_s][u"status"_s].toString(), u"ok"_s) << "heartbeat";
    EXPECT_EQ(replies[1][u"ref"_s].toString(), u"2"_s);

    bool disconnected = false;
    QObject::connect(&socket.socket, &QWebSocket::disconnected, [&] { disconnected = true; });
    server.dropRealtimeSockets();
    EXPECT_TRUE(spinUntil([&] { return disconnected; }));

    PhoenixSocket wrongKey(server, u"wrong"_s);
    EXPECT_TRUE(spinUntil([&] { return wrongKey.socket.closeCode() == QWebSocketProtocol::CloseCodePolicyViolated; }));
}

// ---- Storage and error reports ----

TEST_F(StandinAccessTest, StorageWritesOnlyBelowTheUsersFolder)
{
    const auto upload = [&](const QString& path, const QByteArray& bytes, bool upsert) {
        QList<QPair<QByteArray, QByteArray>> headers{{"Content-Type", "image/png"}};
        if (upsert)
            headers.append(qMakePair(QByteArray("x-upsert"), QByteArray("true")));
        return call("POST", u"/storage/v1/object/avatars/"_s + path, bytes, aliceToken, headers).status;
    };
    EXPECT_EQ(upload(alice + u"/avatar.png"_s, "one", false), 200);
    EXPECT_EQ(upload(alice + u"/avatar.png"_s, "two", false), 409);
    EXPECT_EQ(upload(alice + u"/avatar.png"_s, "two", true), 200);
    EXPECT_EQ(upload(bob + u"/avatar.png"_s, "x", true), 403);
    EXPECT_EQ(upload(alice + u"/..%2F"_s + bob + u"/avatar.png"_s, "x", true), 400);

    QNetworkRequest request(QUrl(server.publicUrl(u"avatars"_s, alice + u"/avatar.png"_s) + u"?t=1"_s));
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    ASSERT_TRUE(spinUntil([&] { return reply->isFinished(); }));
    EXPECT_EQ(reply->header(QNetworkRequest::ContentTypeHeader).toString(), u"image/png"_s);
    EXPECT_EQ(reply->readAll(), "two");
}

TEST_F(StandinAccessTest, PrivateBucketObjectsNeedTheOwnersTokenAndHaveNoPublicPath)
{
    const QString path = alice + u"/export.json"_s;
    const QList<QPair<QByteArray, QByteArray>> json{{"Content-Type", "application/json"}};
    ASSERT_EQ(call("POST", u"/storage/v1/object/exports/"_s + path, "secret", aliceToken, json).status, 200);

    QNetworkRequest request(QUrl(server.publicUrl(u"exports"_s, path)));
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    ASSERT_TRUE(spinUntil([&] { return reply->isFinished(); }));
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
    EXPECT_NE(reply->readAll(), "secret");

    const auto read = [&](const QString& token) {
        return call("GET", u"/storage/v1/object/exports/"_s + path, {}, token);
    };
    EXPECT_EQ(read(signIn(u"bob@example.com"_s)).status, 404);
    EXPECT_EQ(read({}).status, 404); // the publishable key alone
    const auto own = read(aliceToken);
    EXPECT_EQ(own.status, 200);
    EXPECT_EQ(own.body, "secret");
}

TEST_F(StandinTest, ErrorReportsAreParsedAndKeptWhenTheKeyMatches)
{
    const QUrl dsn(server.errorReportingDsn());
    const QString path = u"/api"_s + dsn.path() + u"/envelope/"_s;
    const QByteArray payload = R"({"event_id":"abc","message":"line one
line two"})";
    const QByteArray envelope = R"({"event_id":"abc","sent_at":"2026-03-01T09:00:00Z"})"
                                "\n{\"type\":\"event\",\"length\":" + QByteArray::number(payload.size()) + "}\n"
                                + payload + "\n";
    const auto send = [&](const QString& key) {
        QNetworkRequest request(QUrl(server.url() + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-sentry-envelope");
        request.setRawHeader("X-Sentry-Auth", "Sentry sentry_version=7, sentry_key=" + key.toUtf8()
                                                  + ", sentry_client=orvane/0.1.0");
        std::unique_ptr<QNetworkReply> reply(network.post(request, envelope));
        EXPECT_TRUE(spinUntil([&] { return reply->isFinished(); }));
        return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    };
    EXPECT_EQ(send(u"wrong"_s), 401);
    EXPECT_EQ(send(dsn.userName()), 200);
    ASSERT_EQ(server.errorReports().size(), 1);
    const ErrorReport report = server.errorReports().first();
    EXPECT_EQ(report.header[u"event_id"_s].toString(), u"abc"_s);
    ASSERT_EQ(report.items.size(), 1);
    EXPECT_EQ(report.event()[u"message"_s].toString(), u"line one\nline two"_s);
}

// ---- Knobs ----

TEST_F(StandinTest, PlannedFailuresDelaysAndTheRequestLog)
{
    server.failNext(u"/rest/v1/notices"_s, 503, R"({"message":"down"})", 2);
    EXPECT_EQ(call("GET", u"/rest/v1/notices?select=*"_s).status, 503);
    EXPECT_EQ(call("GET", u"/rest/v1/notices?select=*"_s).json()[u"message"_s].toString(), u"down"_s);
    EXPECT_EQ(call("GET", u"/rest/v1/notices?select=*"_s).status, 200);

    server.setDelay(u"/rest/v1/"_s, 300);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(call("GET", u"/rest/v1/notices?select=*"_s).status, 200);
    EXPECT_GE(timer.elapsed(), 300);

    // A client that gives up on a delayed answer leaves the server serving the others.
    QNetworkRequest request(QUrl(server.url() + u"/rest/v1/notices"_s));
    request.setRawHeader("apikey", server.publishableKey().toUtf8());
    std::unique_ptr<QNetworkReply> abandoned(network.get(request));
    spinUntil([] { return false; }, 50);
    abandoned->abort();
    spinUntil([] { return false; }, 400);
    server.setDelay(u"/rest/v1/"_s, 0);
    EXPECT_EQ(call("GET", u"/rest/v1/notices?select=*"_s).status, 200);

    const StandinRequest last = server.requests().last();
    EXPECT_EQ(last.method, u"GET"_s);
    EXPECT_EQ(last.path, u"/rest/v1/notices"_s);
    EXPECT_EQ(last.query, u"select=*"_s);
    EXPECT_EQ(last.header("apikey"), server.publishableKey().toUtf8());
}

} // namespace
} // namespace orvane::test
