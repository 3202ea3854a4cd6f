#include "backend_fixture.h"
#include "cloud/backend/backend_error.h"

#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

using test::BackendTest;
using test::runTask;

class BackendFunctionsTest : public BackendTest {};

TEST_F(BackendFunctionsTest, PassesTheBodyAndAnswersWithStatusAndData)
{
    const QString userId = signIn();
    QJsonValue received;
    server->registerFunction(u"ai-proxy"_s, [&](const QString& caller, const QJsonValue& body) {
        received = body;
        return test::HandlerReply{200, QJsonObject{{"content", "ok"}, {"caller", caller}}};
    });

    const FunctionResponse response =
        runTask(client->functions().invoke(u"ai-proxy"_s, QJsonObject{{"prompt_key", "goal_advisor"}}));

    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.data[u"content"].toString(), u"ok");
    EXPECT_EQ(response.data[u"caller"].toString(), userId);
    EXPECT_EQ(received[u"prompt_key"].toString(), u"goal_advisor");

    server->registerFunction(u"delete-account"_s, [&](const QString&, const QJsonValue& body) {
        received = body;
        return test::HandlerReply{200, {}};
    });
    EXPECT_EQ(runTask(client->functions().invoke(u"delete-account"_s)).status, 200);
    EXPECT_TRUE(received.isUndefined()); // sent without a body
}

struct FailingFunctionCase {
    const char* name;
    int status;
    QJsonValue body;
    const char* message;
};

class BackendFunctionFailure : public BackendTest, public ::testing::WithParamInterface<FailingFunctionCase> {};

TEST_P(BackendFunctionFailure, NonSuccessStatusIsAnErrorWithStatusMessageAndBody)
{
    signIn();
    server->registerFunction(u"device-security"_s, [&](const QString&, const QJsonValue&) {
        return test::HandlerReply{GetParam().status, GetParam().body};
    });
    try {
        runTask(client->functions().invoke(u"device-security"_s, QJsonObject{{"action", "wipe"}}));
        FAIL() << "a failed call succeeded";
    } catch (const BackendError& e) {
        EXPECT_EQ(e.status(), GetParam().status);
        EXPECT_STREQ(e.what(), GetParam().message);
        EXPECT_FALSE(e.body().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BackendFunctionFailure,
    ::testing::Values(FailingFunctionCase{"json_message", 400, QJsonObject{{"message", "device not found"}},
                                          "device not found"},
                      FailingFunctionCase{"json_error", 500, QJsonObject{{"error", "boom"}}, "boom"},
                      FailingFunctionCase{"text", 502, QJsonValue(u"bad gateway"_s), "bad gateway"},
                      FailingFunctionCase{"redirect", 302, QJsonObject{{"message", "moved"}}, "moved"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BackendFunctionsTest, TimesOutAfterItsOwnLimit)
{
    signIn();
    server->registerFunction(u"ai-proxy"_s, [](const QString&, const QJsonValue&) {
        return test::HandlerReply{200, QJsonObject{{"content", "late"}}};
    });
    server->setDelay(u"/functions/v1/ai-proxy"_s, 3000);

    auto call = client->functions().invoke(u"ai-proxy"_s, QJsonObject{}, std::chrono::milliseconds(200));
    clock.advance(199);
    EXPECT_FALSE(call.isReady());
    clock.advance(1);
    EXPECT_THROW(runTask(std::move(call)), BackendTimeoutError);

    server->setDelay(u"/functions/v1/ai-proxy"_s, 0);
    EXPECT_EQ(runTask(client->functions().invoke(u"ai-proxy"_s)).data[u"content"].toString(), u"late");
}

} // namespace
} // namespace orvane
