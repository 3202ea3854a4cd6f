#include "backend_fixture.h"
#include "cloud/backend/backend_error.h"
#include "cloud/backend/expected_answer.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

using test::BackendTest;
using test::runTask;
using test::StandinReply;

StandinReply jsonAnswer(int status, const QByteArray& body)
{
    return StandinReply::raw(status, "application/json", body);
}

StandinReply htmlAnswer(int status, const QByteArray& body)
{
    return StandinReply::raw(status, "text/html", body);
}

const StandinReply kPortalPage =
    StandinReply::raw(200, "text/html; charset=utf-8", "<html><body>Sign in to the Wi-Fi</body></html>");
const QString kPageRefused = u"the backend's answer was not data: HTTP 200, text/html"_s;

// One call of the client, answered by what is planned for its path.
struct AnswerCase {
    const char* name;
    const char* path; // the planned answer's path prefix
    StandinReply reply;
    QString message;
    std::function<QCoro::Task<>(BackendClient&, const QString& userId)> call;
};

QCoro::Task<> selectTasks(BackendClient& client, const QString&)
{
    co_await client.rest().select(u"tasks"_s);
}

QCoro::Task<> upsertTask(BackendClient& client, const QString& userId)
{
    const QJsonArray rows{QJsonObject{{"id", "t1"}, {"user_id", userId}, {"title", "Write"}}};
    const QStringList conflict{u"id"_s};
    co_await client.rest().upsert(u"tasks"_s, rows, conflict);
}

QCoro::Task<> callMergeDevices(BackendClient& client, const QString&)
{
    co_await client.rest().rpc(u"merge_devices"_s, QJsonObject{});
}

QCoro::Task<> exchangeBatch(BackendClient& client, const QString&)
{
    co_await client.functions().invoke(u"batch-sync"_s, QJsonObject{}, FunctionsClient::kDefaultTimeout, {},
                                       ExpectedAnswer::Object);
}

QCoro::Task<> callAiProxy(BackendClient& client, const QString&)
{
    co_await client.functions().invoke(u"ai-proxy"_s, QJsonObject{});
}

QCoro::Task<> uploadAvatar(BackendClient& client, const QString& userId)
{
    co_await client.storage().upload(u"avatars"_s, userId + u"/a.png"_s, "png", u"image/png"_s, true);
}

QCoro::Task<> signInAgain(BackendClient& client, const QString&)
{
    co_await client.auth().signInWithPassword(u"ann@example.com"_s, QString::fromLatin1("correct horse"));
}

class BackendAnswers : public BackendTest, public ::testing::WithParamInterface<AnswerCase> {};

// Whatever a success status comes with, only what the endpoint answers with is taken: anything else fails the
// request in plain words, as an answer that did not come from the backend (status 0).
TEST_P(BackendAnswers, AnAnswerThatIsNotTheEndpointsFailsTheRequest)
{
    const QString userId = signIn();
    server->answerNext(QString::fromLatin1(GetParam().path), GetParam().reply);
    try {
        runTask(GetParam().call(*client, userId));
        FAIL() << "the answer was taken as data";
    } catch (const UnexpectedAnswerError& e) {
        EXPECT_EQ(e.status(), 0);
        EXPECT_EQ(e.message(), GetParam().message);
    }
    EXPECT_EQ(client->currentUserId(), userId);
}

const QString kNotRows = u"the backend's answer was not data: HTTP 200, application/json (not rows)"_s;

INSTANTIATE_TEST_SUITE_P(
    Cases, BackendAnswers,
    ::testing::Values(
        AnswerCase{"select_page", "GET /rest/v1/tasks", kPortalPage, kPageRefused, selectTasks},
        AnswerCase{"select_object", "GET /rest/v1/tasks", jsonAnswer(200, "{}"), kNotRows,
                   selectTasks},
        AnswerCase{"select_scalars", "GET /rest/v1/tasks", jsonAnswer(200, "[1,2]"), kNotRows,
                   selectTasks},
        AnswerCase{"select_cut", "GET /rest/v1/tasks", jsonAnswer(200, "[{\"id\":\"t1\",\"ti"),
                   kNotRows, selectTasks},
        AnswerCase{"select_empty", "GET /rest/v1/tasks", jsonAnswer(200, ""), kNotRows,
                   selectTasks},
        AnswerCase{"upsert_page", "POST /rest/v1/tasks", kPortalPage, kPageRefused, upsertTask},
        AnswerCase{"upsert_object", "POST /rest/v1/tasks", jsonAnswer(201, "{\"id\":\"t1\"}"),
                   u"the backend's answer was not data: HTTP 201, application/json (not rows)"_s, upsertTask},
        AnswerCase{"upsert_untyped", "POST /rest/v1/tasks", StandinReply::raw(201, "", "[]"),
                   u"the backend's answer was not data: HTTP 201, no content type"_s, upsertTask},
        AnswerCase{"rpc_page", "/rest/v1/rpc/", kPortalPage, kPageRefused, callMergeDevices},
        AnswerCase{"batch_rows", "/functions/v1/batch-sync", jsonAnswer(200, "[]"),
                   u"the backend's answer was not data: HTTP 200, application/json (not an object)"_s,
                   exchangeBatch},
        AnswerCase{"function_page", "/functions/v1/ai-proxy", kPortalPage, kPageRefused, callAiProxy},
        AnswerCase{"storage_page", "/storage/v1/object/", kPortalPage, kPageRefused, uploadAvatar},
        AnswerCase{"sign_in_page", "/auth/v1/token", kPortalPage, kPageRefused, signInAgain}),
    [](const auto& info) { return std::string(info.param.name); });

// A refusal's page never becomes its message, and the wait a 429 or 503 asks for, in seconds or as a date, is kept.
struct RefusalCase {
    const char* name;
    StandinReply reply;
    QString message;
    enum class Wait { None, Seconds, Date } wait = Wait::None;
};

class BackendRefusals : public BackendTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(BackendRefusals, ARefusalIsToldInPlainWordsWithTheWaitItAskedFor)
{
    const QString userId = signIn();
    StandinReply reply = GetParam().reply;
    const qint64 waitMs = 90'000;
    if (GetParam().wait == RefusalCase::Wait::Seconds)
        reply.headers.append(std::pair<QByteArray, QByteArray>("Retry-After", "90"));
    if (GetParam().wait == RefusalCase::Wait::Date) {
        reply.headers.append(
            std::pair<QByteArray, QByteArray>("Retry-After", test::httpDate(clock.nowMs() + waitMs)));
    }
    server->answerNext(u"GET /rest/v1/tasks"_s, reply);
    try {
        runTask(selectTasks(*client, userId));
        FAIL() << "a refusal succeeded";
    } catch (const BackendError& e) {
        EXPECT_EQ(e.status(), reply.status);
        EXPECT_EQ(e.message(), GetParam().message);
        switch (GetParam().wait) {
        case RefusalCase::Wait::None:
            EXPECT_FALSE(e.retryAfter().has_value());
            break;
        case RefusalCase::Wait::Seconds:
            EXPECT_EQ(e.retryAfter(), std::chrono::milliseconds(waitMs));
            break;
        case RefusalCase::Wait::Date: // the date names whole seconds
            ASSERT_TRUE(e.retryAfter().has_value());
            EXPECT_GT(e.retryAfter()->count(), waitMs - 1000);
            EXPECT_LE(e.retryAfter()->count(), waitMs);
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BackendRefusals,
    ::testing::Values(
        RefusalCase{"unavailable_page", htmlAnswer(503, "<html><h1>503 Service Unavailable</h1></html>"),
                    u"HTTP 503"_s, RefusalCase::Wait::Seconds},
        RefusalCase{"unavailable_page_until", htmlAnswer(503, "<html>maintenance</html>"), u"HTTP 503"_s,
                    RefusalCase::Wait::Date},
        RefusalCase{"too_many", jsonAnswer(429, "{\"message\":\"Too many requests\"}"),
                    u"Too many requests"_s, RefusalCase::Wait::Seconds},
        RefusalCase{"untyped_page", StandinReply::raw(502, "", "<!DOCTYPE html><html>Bad gateway</html>"),
                    u"HTTP 502"_s},
        RefusalCase{"plain_text", StandinReply::raw(500, "text/plain", "database is starting up"),
                    u"database is starting up"_s}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvane
