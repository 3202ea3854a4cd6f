#include "backend_task_runner.h"
#include "build_settings.h"
#include "cloud/error_reporting/error_dsn.h"
#include "cloud/error_reporting/error_report_client.h"
#include "cloud/error_reporting/error_reporting_service.h"
#include "cloud/error_reporting/secret_scrubber.h"
#include "core/app_log_service.h"
#include "core/data_generation.h"
#include "core/spawn.h"
#include "support/fake_clock.h"
#include "support/standin/standin_server.h"
#include "support/test_environment.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

using test::runTask;

struct ScrubCase {
    const char* text;
    const char* expected;
};

TEST(ErrorScrubbing, RemovesTokensKeysAndPasswords)
{
    const ScrubCase cases[] = {
        {"Authorization: Bearer abc.def-123 failed", "Authorization: Bearer [Filtered] failed"},
        {R"({"access_token":"a b\"c","refresh_token":"r1","user":"u"})",
         R"({"access_token":"[Filtered]","refresh_token":"[Filtered]","user":"u"})"},
        {"GET /x?apikey=k-123&password=hunter2&q=1", "GET /x?apikey=[Filtered]&password=[Filtered]&q=1"},
        {"apikey: k-123", "apikey: [Filtered]"},
        {"token eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiJ1In0.sig-_x leaked", "token [Filtered] leaked"},
        {"Failed to sync table tasks: timeout", "Failed to sync table tasks: timeout"},
    };
    for (const ScrubCase& c : cases)
        EXPECT_EQ(scrubSecrets(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
}

TEST(ErrorDsnParsing, ReadsKeyProjectAndEnvelopeAddress)
{
    const auto dsn = ErrorDsn::parse(u"https://pub123@errors.example.com:8443/prefix/42"_s);
    ASSERT_TRUE(dsn);
    EXPECT_EQ(dsn->publicKey, u"pub123");
    EXPECT_EQ(dsn->projectId, u"42");
    EXPECT_EQ(dsn->envelopeUrl.toString(), u"https://errors.example.com:8443/prefix/api/42/envelope/");

    EXPECT_EQ(ErrorDsn::parse(u"http://127.0.0.1:9/7"_s, u"fallback"_s)->publicKey,
              u"fallback");
    for (const char* bad : {"", "http://key@host/", "ftp://key@host/1", "http://127.0.0.1:9/7"})
        EXPECT_FALSE(ErrorDsn::parse(QString::fromLatin1(bad))) << bad;
}

class ErrorReportingTest : public test::TempHomeTest {
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        server = std::make_unique<test::StandinServer>();
        reportClient = std::make_unique<ErrorReportClient>(ErrorDsn::parse(server->errorReportingDsn()),
                                                           u"1.2.3"_s, clock);
        service = std::make_unique<ErrorReportingService>(*reportClient);
    }
    void TearDown() override
    {
        test::waitForSpawnedTasks();
        TempHomeTest::TearDown();
    }

    test::FakeClock clock{QDateTime::currentMSecsSinceEpoch()};
    std::unique_ptr<test::StandinServer> server;
    std::unique_ptr<ErrorReportClient> reportClient;
    std::unique_ptr<ErrorReportingService> service;
};

TEST_F(ErrorReportingTest, SendsAScrubbedEnvelopeWithContextStackAndRelease)
{
    runTask(service->init());
    const ReportedError error{u"orvane::BackendError"_s,
                              u"upload failed: Authorization: Bearer secret-token password=hunter2"_s,
                              u"innermost()\nmiddle()\noutermost()"_s};

    runTask(service->captureException(error, u"syncBidirectional"_s));

    const auto reports = server->errorReports();
    ASSERT_EQ(reports.size(), 1);
    const auto& report = reports.first();
    EXPECT_EQ(report.header.value(u"dsn").toString(), server->errorReportingDsn());
    EXPECT_FALSE(report.header.value(u"sent_at").toString().isEmpty());
    EXPECT_TRUE(report.authHeader.startsWith("Sentry sentry_version=7, sentry_key="));
    EXPECT_TRUE(report.authHeader.endsWith(", sentry_client=orvane/" + QByteArray(build::kVersion)));

    const QJsonObject event = report.event();
    EXPECT_EQ(event.value(u"event_id").toString(), report.header.value(u"event_id").toString());
    EXPECT_EQ(event.value(u"event_id").toString().size(), 32);
    EXPECT_EQ(event.value(u"environment").toString(), u"production");
    EXPECT_EQ(event.value(u"level").toString(), u"error");
    EXPECT_EQ(event.value(u"platform").toString(), u"native");
    EXPECT_EQ(event.value(u"release").toString(), u"1.2.3");
    EXPECT_EQ(event.value(u"tags").toObject().value(u"context").toString(), u"syncBidirectional");

    const QJsonObject exception = event.value(u"exception").toObject().value(u"values").toArray().first().toObject();
    EXPECT_EQ(exception.value(u"type").toString(), u"orvane::BackendError");
    EXPECT_EQ(exception.value(u"value").toString(),
              u"upload failed: Authorization: Bearer [Filtered] password=[Filtered]");
    const QJsonArray frames = exception.value(u"stacktrace").toObject().value(u"frames").toArray();
    ASSERT_EQ(frames.size(), 3);
    EXPECT_EQ(frames.first().toObject().value(u"function").toString(), u"outermost()");
    EXPECT_EQ(frames.last().toObject().value(u"function").toString(), u"innermost()");
}

TEST_F(ErrorReportingTest, StaysSilentBeforeInitAndWithoutAnAddress)
{
    runTask(service->captureException(ReportedError{u"E"_s, u"early"_s, {}},
                                      u"periodicSync"_s));

    ErrorReportClient off(std::nullopt, u"1.2.3"_s, clock);
    ErrorReportingService offService(off);
    runTask(offService.init());
    runTask(offService.captureException(ReportedError{u"E"_s, u"no address"_s, {}},
                                        u"periodicSync"_s));

    QCoreApplication::processEvents();
    EXPECT_TRUE(server->requests().isEmpty());
    EXPECT_TRUE(server->errorReports().isEmpty());
}

TEST_F(ErrorReportingTest, AFailedReportNeverReachesTheCaller)
{
    runTask(service->init());
    server->failNext(u"/api/"_s, 500, R"({"detail":"down"})");
    EXPECT_NO_THROW(runTask(service->captureException(ReportedError{u"E"_s, u"x"_s, {}},
                                                      u"DeepSeek.edgeFunction"_s)));
    EXPECT_TRUE(server->errorReports().isEmpty());
}

TEST_F(ErrorReportingTest, SpawnedTaskFailureIsLoggedAndReported)
{
    runTask(service->init());
    const auto failing = []() -> QCoro::Task<int> {
        throw std::runtime_error("sync exploded");
        co_return 0;
    };
    bool reported = false;
    setTaskFailureHook([&](const std::exception& error, const QString& context) {
        spawn(service->captureException(ReportedError::from(error), context), u"errorReport"_s);
        reported = true;
    });

    spawn(failing(), u"syncBidirectional"_s);
    setTaskFailureHook({});

    EXPECT_TRUE(reported);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server->errorReports().isEmpty(); }, 30000));
    const QJsonObject event = server->errorReports().first().event();
    EXPECT_EQ(event.value(u"tags").toObject().value(u"context").toString(), u"syncBidirectional");
    EXPECT_EQ(event.value(u"exception").toObject().value(u"values").toArray().first()[u"value"].toString(),
              u"sync exploded");

    AppLogService::waitForWrites();
    QFile log(AppLogService::currentLogPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    EXPECT_TRUE(text.contains(R"(Background task failed | {"context":"syncBidirectional","error":"sync exploded"})"))
        << text.toStdString();
}

// Work refused because the local data was cleared is no failure: the spawn that ends with it logs no failure and
// hands nothing to the hook, and the reporter sends nothing for it even when asked.
TEST_F(ErrorReportingTest, ARefusalOfClearedDataIsNeitherAFailureNorReported)
{
    runTask(service->init());
    const auto refused = []() -> QCoro::Task<int> {
        throw PastGenerationError();
        co_return 0;
    };
    bool hookCalled = false;
    spawn(refused(), u"pushTask"_s, [&](const std::exception&, const QString&) { hookCalled = true; });
    runTask(service->captureException(ReportedError::from(PastGenerationError()), u"pushTask"_s));

    EXPECT_FALSE(hookCalled);
    QCoreApplication::processEvents();
    EXPECT_TRUE(server->requests().isEmpty());
    EXPECT_TRUE(logLines(u"Background task failed"_s).isEmpty());
}

} // namespace
} // namespace orvane
