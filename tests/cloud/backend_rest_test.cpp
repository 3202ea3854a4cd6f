#include "backend_fixture.h"
#include "cloud/backend/backend_error.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <gtest/gtest.h>

#include <stdexcept>

namespace orvane {
namespace {

using test::BackendTest;
using test::runTask;

// Keys that a crafted application name or title could carry into a filter.
const QStringList kHostileKeys{
    QStringLiteral("chrome"),
    QStringLiteral("a&user_id=neq.x"),
    QStringLiteral("x\",\"chrome"),
    QStringLiteral("y),app_key.neq.(z"),
    QStringLiteral("back\\slash\\"),
    QStringLiteral("50% + tax"),
    QStringLiteral("微信.exe"),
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
        ASSERT_EQ(runTask(client->rest().insert(QStringLiteral("app_limits"), rows)).size(), kHostileKeys.size());
    }

    QJsonArray selectAll()
    {
        return runTask(client->rest().select(QStringLiteral("app_limits"),
                                             Query{}.eq(QStringLiteral("user_id"), userId)));
    }

    QString userId;
};

TEST_F(BackendRestTest, HostileValuesMatchOnlyThemselvesInEveryFilter)
{
    for (const QString& key : kHostileKeys) {
        const QJsonArray eq = runTask(client->rest().select(QStringLiteral("app_limits"),
                                                            Query{}.eq(QStringLiteral("app_key"), key)));
        EXPECT_EQ(keysOf(eq), QSet<QString>{key}) << key.toStdString();

        const QJsonArray neq = runTask(client->rest().select(QStringLiteral("app_limits"),
                                                             Query{}.neq(QStringLiteral("app_key"), key)));
        EXPECT_EQ(neq.size(), kHostileKeys.size() - 1) << key.toStdString();
    }

    const QVariantList pair{kHostileKeys[2], kHostileKeys[3]};
    EXPECT_EQ(keysOf(runTask(client->rest().select(QStringLiteral("app_limits"),
                                                   Query{}.in(QStringLiteral("app_key"), pair)))),
              (QSet<QString>{kHostileKeys[2], kHostileKeys[3]}));

    const Query either = Query{}.anyOf({Condition::eq(QStringLiteral("app_key"), kHostileKeys[1]),
                                        Condition::eq(QStringLiteral("app_key"), kHostileKeys[4])});
    EXPECT_EQ(keysOf(runTask(client->rest().select(QStringLiteral("app_limits"), either))),
              (QSet<QString>{kHostileKeys[1], kHostileKeys[4]}));
}

TEST_F(BackendRestTest, UpdateAndDeleteTouchOnlyTheFilteredRow)
{
    const QString target = kHostileKeys[3];
    const QJsonArray updated = runTask(client->rest().update(
        QStringLiteral("app_limits"), {{"daily_limit_minutes", 99}}, Query{}.eq(QStringLiteral("app_key"), target)));
    ASSERT_EQ(updated.size(), 1);
    EXPECT_EQ(updated[0].toObject().value(u"daily_limit_minutes").toInt(), 99);

    const QJsonArray removed = runTask(
        client->rest().remove(QStringLiteral("app_limits"), Query{}.eq(QStringLiteral("app_key"), kHostileKeys[2])));
    EXPECT_EQ(keysOf(removed), QSet<QString>{kHostileKeys[2]});

    int changed = 0;
    const QJsonArray rows = selectAll();
    EXPECT_EQ(rows.size(), kHostileKeys.size() - 1);
    for (const QJsonValue& row : rows)
        changed += row.toObject().value(u"daily_limit_minutes").toInt() == 99;
    EXPECT_EQ(changed, 1);

    EXPECT_THROW(runTask(client->rest().update(QStringLiteral("app_limits"), {{"daily_limit_minutes", 0}}, Query{})),
                 std::invalid_argument);
    EXPECT_THROW(runTask(client->rest().remove(QStringLiteral("app_limits"), Query{})), std::invalid_argument);
    EXPECT_EQ(selectAll().size(), kHostileKeys.size() - 1);
}

TEST_F(BackendRestTest, UpsertMergesOnTheConflictColumns)
{
    const QJsonArray rows{QJsonObject{{"user_id", userId}, {"app_key", kHostileKeys[1]}, {"daily_limit_minutes", 45}},
                          QJsonObject{{"user_id", userId}, {"app_key", QStringLiteral("new")}, {"daily_limit_minutes", 5}}};
    const QJsonArray written = runTask(client->rest().upsert(QStringLiteral("app_limits"), rows,
                                                              {QStringLiteral("user_id"), QStringLiteral("app_key")}));
    EXPECT_EQ(written.size(), 2);

    const QJsonArray all = selectAll();
    EXPECT_EQ(all.size(), kHostileKeys.size() + 1);
    const QJsonArray merged = runTask(client->rest().select(QStringLiteral("app_limits"),
                                                            Query{}.eq(QStringLiteral("app_key"), kHostileKeys[1])));
    ASSERT_EQ(merged.size(), 1);
    EXPECT_EQ(merged[0].toObject().value(u"daily_limit_minutes").toInt(), 45);
    EXPECT_FALSE(merged[0].toObject().value(u"server_updated_at").isUndefined());
}

TEST_F(BackendRestTest, OrdersAndPages)
{
    const auto page = [&](int offset) {
        QStringList keys;
        const QJsonArray rows = runTask(client->rest().select(
            QStringLiteral("app_limits"),
            Query{}.select(QStringLiteral("app_key,daily_limit_minutes")).order(QStringLiteral("daily_limit_minutes"), false)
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
    const QString otherId = server->createUser(QStringLiteral("bob@example.com"), QStringLiteral("pw-bob-1"));
    server->insertRow(QStringLiteral("app_limits"), {{"user_id", otherId}, {"app_key", "bobs"}});

    EXPECT_TRUE(runTask(client->rest().select(QStringLiteral("app_limits"),
                                              Query{}.eq(QStringLiteral("app_key"), QStringLiteral("bobs"))))
                    .isEmpty());
    try {
        runTask(client->rest().insert(QStringLiteral("app_limits"), QJsonObject{{"user_id", otherId}, {"app_key", "x"}}));
        FAIL() << "wrote a row of another user";
    } catch (const BackendError& e) {
        EXPECT_EQ(e.status(), 403);
        EXPECT_TRUE(e.message().contains(u"row-level security")) << e.message().toStdString();
    }
    EXPECT_TRUE(runTask(client->rest().update(QStringLiteral("app_limits"), {{"daily_limit_minutes", 1}},
                                              Query{}.eq(QStringLiteral("user_id"), otherId)))
                    .isEmpty());
    EXPECT_EQ(server->rows(QStringLiteral("app_limits")).size(), kHostileKeys.size() + 1);
}

TEST_F(BackendRestTest, RpcPassesArgumentsAndSurfacesRefusals)
{
    server->registerRpc(QStringLiteral("merge_devices"), [](const QString& caller, const QJsonValue& body) {
        if (body[u"p_source_device_id"].toString().isEmpty())
            return test::HandlerReply{400, QJsonObject{{"message", "source device missing"}}};
        return test::HandlerReply{200, QJsonObject{{"caller", caller}, {"moved", body[u"p_source_device_id"]}}};
    });

    const QJsonValue result = runTask(client->rest().rpc(
        QStringLiteral("merge_devices"), {{"p_source_device_id", "linux-a"}, {"p_target_device_id", "linux-b"}}));
    EXPECT_EQ(result[u"caller"].toString(), userId);
    EXPECT_EQ(result[u"moved"].toString(), u"linux-a");

    try {
        runTask(client->rest().rpc(QStringLiteral("merge_devices"), {}));
        FAIL() << "a refused call succeeded";
    } catch (const BackendError& e) {
        EXPECT_EQ(e.status(), 400);
        EXPECT_EQ(e.message(), u"source device missing");
    }
}

} // namespace
} // namespace orvane
