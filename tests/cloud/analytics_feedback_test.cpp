#include "backend_fixture.h"
#include "cloud/analytics/analytics_service.h"
#include "cloud/backend/backend_error.h"
#include "cloud/feedback/feedback_service.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using namespace Qt::StringLiterals;
using test::runTask;

class AnalyticsTest : public test::BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        QCoreApplication::setApplicationVersion(u"1.4.0"_s);
        analytics = std::make_unique<AnalyticsService>(*client, clock, u"linux-a"_s);
    }
    void TearDown() override
    {
        analytics.reset();
        BackendTest::TearDown();
    }
    qsizetype uploaded() const { return server->rows(u"analytics_events"_s).size(); }

    std::unique_ptr<AnalyticsService> analytics;
};

TEST_F(AnalyticsTest, SignedOutRecordsNothingAndEventsCarryTheirRow)
{
    analytics->init();
    analytics->trackAppOpen();
    EXPECT_EQ(analytics->queuedCount(), 0);

    const QString userId = signIn();
    analytics->trackPageView(u"insights"_s);
    runTask(analytics->flush());
    ASSERT_EQ(uploaded(), 1);
    const QJsonObject row = server->rows(u"analytics_events"_s).first();
    EXPECT_EQ(row.value(u"user_id"_s).toString(), userId);
    EXPECT_EQ(row.value(u"device_id"_s).toString(), u"linux-a"_s);
    EXPECT_EQ(row.value(u"platform"_s).toString(), u"linux"_s);
    EXPECT_EQ(row.value(u"app_version"_s).toString(), u"1.4.0"_s);
    EXPECT_EQ(row.value(u"properties"_s).toObject().value(u"page"_s).toString(), u"insights"_s);
    EXPECT_TRUE(row.value(u"timestamp"_s).toString().endsWith(u'Z'));
}

TEST_F(AnalyticsTest, UploadsBatchesOfFiftyEveryPeriodAndRetriesAFailedBatchFirst)
{
    signIn();
    analytics->init();
    for (int i = 0; i < 120; ++i)
        analytics->trackSyncCompleted(12);

    server->failNext(u"/rest/v1/analytics_events"_s, 503);
    runTask(analytics->flush());
    analytics->trackTaskCreated(u"t-new"_s);
    EXPECT_EQ(analytics->queuedCount(), 121);
    EXPECT_EQ(uploaded(), 0);

    clock.advance(AnalyticsService::kFlushPeriodMs); // the periodic flush
    ASSERT_TRUE(waitUntil([&] { return uploaded() == 50; }));
    runTask(analytics->flush());
    runTask(analytics->flush());
    EXPECT_EQ(uploaded(), 121);
    EXPECT_EQ(server->rows(u"analytics_events"_s).last().value(u"event_name"_s).toString(), u"task_created"_s);
}

TEST_F(AnalyticsTest, AnotherUsersQueuedEventsAreDroppedNeverSentUnderTheNewSession)
{
    signIn(u"ann@example.com"_s);
    analytics->init();
    analytics->trackAppOpen();
    runTask(client->auth().signOut());
    analytics->trackAppOpen(); // signed out: dropped
    EXPECT_EQ(analytics->queuedCount(), 1);

    const QString bob = signIn(u"bob@example.com"_s);
    EXPECT_EQ(analytics->queuedCount(), 0);
    analytics->trackAppOpen();
    runTask(analytics->flush());
    ASSERT_EQ(uploaded(), 1);
    EXPECT_EQ(server->rows(u"analytics_events"_s).first().value(u"user_id"_s).toString(), bob);
}

TEST_F(AnalyticsTest, QueueAndRetriesAreBounded)
{
    signIn();
    analytics->init();
    for (int i = 0; i < AnalyticsService::kMaxQueued + 10; ++i)
        analytics->trackAppOpen();
    EXPECT_EQ(analytics->queuedCount(), AnalyticsService::kMaxQueued);

    server->failNext(u"/rest/v1/analytics_events"_s, 400, R"({"message":"bad row"})", AnalyticsService::kMaxAttempts);
    for (int i = 0; i < AnalyticsService::kMaxAttempts; ++i)
        runTask(analytics->flush());
    EXPECT_EQ(analytics->queuedCount(), AnalyticsService::kMaxQueued - AnalyticsService::kBatchSize);
}

class FeedbackTest : public test::BackendTest {};

TEST_F(FeedbackTest, StoresTheSignedInUsersFeedbackAndRefusesWhenSignedOut)
{
    QCoreApplication::setApplicationVersion(u"1.4.0"_s);
    FeedbackService feedback(*client, u"linux-a"_s);
    try {
        runTask(feedback.submitFeedback(u"crash"_s, u"bug"_s));
        FAIL() << "signed out feedback was accepted";
    } catch (const AuthError& e) {
        EXPECT_STREQ(e.what(), "User not logged in");
    }
    EXPECT_TRUE(server->rows(u"feedback"_s).isEmpty());

    const QString userId = signIn();
    runTask(feedback.submitFeedback(u"Crashes on start"_s, u"bug"_s));
    const QJsonObject row = server->rows(u"feedback"_s).first();
    EXPECT_EQ(row.value(u"user_id"_s).toString(), userId);
    EXPECT_EQ(row.value(u"description"_s).toString(), u"Crashes on start"_s);
    EXPECT_EQ(row.value(u"type"_s).toString(), u"bug"_s);
    EXPECT_EQ(row.value(u"status"_s).toString(), u"open"_s);
    EXPECT_EQ(row.value(u"platform"_s).toString(), u"linux"_s);
    EXPECT_TRUE(row.value(u"device_info"_s).toString().startsWith(u"linux "_s));
    EXPECT_TRUE(row.value(u"screenshot_url"_s).isNull());

    server->failNext(u"/rest/v1/feedback"_s, 500);
    EXPECT_THROW(runTask(feedback.submitFeedback(u"again"_s, u"other"_s)), BackendError);
}

} // namespace
} // namespace orvane
