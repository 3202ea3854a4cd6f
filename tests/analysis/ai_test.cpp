#include "analysis/ai_categorizer.h"
#include "analysis/ai_proxy_client.h"
#include "analysis/goal_advisor.h"
#include "store/queries/usage_breakdown_query.h"
#include "analysis_backend_test.h"
#include "cloud/ai/ai_proxy_function.h"
#include "core/clock.h"
#include "store/commands/device_commands.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

using test::localTime;
using test::runTask;

const QString kProxyPath = u"/functions/v1/ai-proxy"_s;

struct CleanCase {
    const char* name;
    QString answer;
    QString cleaned;
};

class AnswerCleaning : public ::testing::TestWithParam<CleanCase> {};

TEST_P(AnswerCleaning, TakesTheJsonOutOfAFence)
{
    EXPECT_EQ(DeepSeekService::cleanAnswer(GetParam().answer), GetParam().cleaned);
}

INSTANTIATE_TEST_SUITE_P(Answers, AnswerCleaning, ::testing::Values(
    CleanCase{"FenceWithLanguage", u"```json\n[1]\n```"_s, u"[1]"_s},
    CleanCase{"FenceWithoutLanguage", u"```\n{\"a\":1}```"_s, u"{\"a\":1}"_s},
    CleanCase{"WhiteSpaceAround", u"  \n[1]\n "_s, u"[1]"_s},
    CleanCase{"TextBeforeTheFenceStays", u"Here: ```json\n[1]\n```"_s, u"Here: ```json\n[1]\n```"_s},
    CleanCase{"UnclosedFenceKeepsItsEnd", u"```json\n[1]"_s, u"[1]"_s}),
    [](const auto& info) { return std::string(info.param.name); });

class AiProxy : public test::AnalysisBackendTest {
protected:
    DeepSeekService ai() { return DeepSeekService(std::make_unique<AiProxyFunction>(client->functions(), &reporter)); }
    void answerWith(const QJsonValue& reply, int status = 200)
    {
        server->registerFunction(u"ai-proxy"_s, [reply, status](const QString&, const QJsonValue&) {
            return test::HandlerReply{status, reply};
        });
    }
    static QList<AiCategoryEntry> categories()
    {
        return {{u"work"_s, u"Work"_s, u"Coding"_s}, {u"entertainment"_s, u"Entertainment"_s, {}}};
    }

    test::RecordingReporter reporter;
};

TEST_F(AiProxy, CategorisesOnlyIntoOfferedCategories)
{
    signIn();
    DeepSeekService service = ai();
    const auto result = runTask(service.categorizeAppsBatch(
        {{u"editor"_s, u"Editor"_s, u"work notes"_s},
         {u"player"_s, u"Player"_s, u"entertainment tonight"_s},
         {u"unknown-tool"_s, u"Tool"_s, u"?"_s}},
        categories()));
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, (QHash<QString, QString>{{u"editor"_s, u"work"_s}, {u"player"_s, u"entertainment"_s}}));
    EXPECT_TRUE(reporter.reports.isEmpty());
}

TEST_F(AiProxy, BrokenCategorisationAnswersGiveNothing)
{
    signIn();
    DeepSeekService service = ai();
    for (const QString& key : {u"malformed"_s, u"object-wrapped"_s, u"unknown-only"_s}) {
        EXPECT_FALSE(runTask(service.categorizeAppsBatch({{key, key, {}}}, categories()))) << key.toStdString();
    }
    EXPECT_FALSE(runTask(service.categorizeAppsBatch({}, categories())));
    EXPECT_EQ(requestsTo(kProxyPath), 3); // an empty batch asks nothing
    EXPECT_EQ(logLines(u"Batch categorization failed"_s).size(), 2);
    EXPECT_TRUE(reporter.reports.isEmpty()); // bad answers are not failures of the call
}

TEST_F(AiProxy, FailedCallsAreReportedAndAnswerNothing)
{
    DeepSeekService service = ai();
    // Signed out: the proxy refuses the call.
    EXPECT_FALSE(runTask(service.chatJson(u"prompt"_s)));
    ASSERT_EQ(reporter.reports.size(), 1);
    EXPECT_EQ(reporter.reports[0].second, u"DeepSeek.edgeFunction"_s);

    signIn();
    server->setDelay(kProxyPath, 3000);
    QTimer::singleShot(200, [this] { backendClock.advance(AiProxyFunction::kTimeout.count() + 1); });
    EXPECT_FALSE(runTask(service.categorizeAppsBatch({{u"editor"_s, {}, {}}}, categories())));
    EXPECT_EQ(reporter.reports.size(), 2);
    EXPECT_EQ(logLines(u"Edge Function error"_s).size(), 2);
}

TEST_F(AiProxy, GoalAnswerMustBeAnObjectWithContent)
{
    signIn();
    DeepSeekService service = ai();
    answerWith(QJsonObject{{u"content"_s, u"[1, 2]"_s}});
    EXPECT_FALSE(runTask(service.chatJson(u"p"_s)));
    answerWith(QJsonObject{{u"text"_s, u"{}"_s}});
    EXPECT_FALSE(runTask(service.chatJson(u"p"_s)));
    answerWith(QJsonObject{{u"content"_s, u"```json\n{\"suggestions\": []}\n```"_s}});
    const auto answer = runTask(service.chatJson(u"p"_s));
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->value(u"suggestions"_s).isArray());
    EXPECT_TRUE(reporter.reports.isEmpty());
}

class Categorizer : public AiProxy {
protected:
    void uncategorized(const QString& key, const QString& title, int minute)
    {
        UsageEvent event = test::appEvent(key, localTime(2026, 3, 10, 8, minute, 0), 30);
        event.title = title;
        store().usageEvents().insertEvents({event});
    }
    QStringList pendingKeys()
    {
        QStringList keys;
        for (const UncategorizedApp& app : store().ask<UncategorizedAppsAnswer>({}).apps)
            keys << app.key;
        keys.sort();
        return keys;
    }
    SystemClock pauses; // the 500 ms pause between batches
};

TEST_F(Categorizer, WritesAcceptedAnswersAndLeavesTheRestPending)
{
    signIn();
    uncategorized(u"editor"_s, u"work notes"_s, 0);
    uncategorized(u"editor"_s, u"more work"_s, 1);
    uncategorized(u"player"_s, u"entertainment show"_s, 2);
    uncategorized(u"unknown-tool"_s, u"x"_s, 3);
    uncategorized(u"skip-me"_s, u"x"_s, 4);
    DeepSeekService service = ai();
    AiCategorizer categorizer(worker(), service, pauses);

    runTask(categorizer.run());

    EXPECT_EQ(pendingKeys(), (QStringList{u"skip-me"_s, u"unknown-tool"_s}));
    const auto mappings = store().usageTypes().getAppCategoryMappings();
    EXPECT_EQ(mappings.value(u"app:editor"_s), u"work"_s);
    EXPECT_EQ(mappings.value(u"app:player"_s), u"entertainment"_s);
    EXPECT_FALSE(mappings.contains(u"app:unknown-tool"_s));
    for (const UsageEvent& event : store().usageEvents().getEventsForDate(QDate(2026, 3, 10))) {
        if (event.key == u"editor"_s) {
            EXPECT_EQ(event.type, u"work"_s);
        }
    }
    EXPECT_FALSE(categorizer.isRunning());
}

TEST_F(Categorizer, WorksInBatchesAndRetriesAnEmptyAnswerOnce)
{
    signIn();
    for (int i = 0; i < 44; ++i)
        uncategorized(u"app-%1-work"_s.arg(i, 2, 10, QChar(u'0')), u"t"_s, i);
    uncategorized(u"zz-malformed"_s, u"t"_s, 50); // the last batch of five fails both attempts
    DeepSeekService service = ai();
    AiCategorizer categorizer(worker(), service, pauses);

    runTask(categorizer.run());

    EXPECT_EQ(requestsTo(kProxyPath), 4); // 20 + 20 + (5, tried twice)
    const QStringList empty = logLines(u"Batch returned no results after retry"_s);
    ASSERT_EQ(empty.size(), 1);
    EXPECT_TRUE(empty[0].contains(u"\"batch_index\":40"_s));
    EXPECT_EQ(pendingKeys().size(), 5);
}

TEST_F(Categorizer, SecondRunWhileRunningReturnsAtOnce)
{
    signIn();
    uncategorized(u"editor"_s, u"work"_s, 0);
    server->setDelay(kProxyPath, 300);
    DeepSeekService service = ai();
    AiCategorizer categorizer(worker(), service, pauses);

    auto first = categorizer.run();
    EXPECT_TRUE(categorizer.isRunning());
    runTask(categorizer.run()); // returns at once
    runTask(std::move(first));
    EXPECT_EQ(requestsTo(kProxyPath), 1);
    EXPECT_TRUE(pendingKeys().isEmpty());
}

// Ann's token has expired and its refresh stalls while a batch of her window titles waits for it. She signs out,
// clearing her data, and Bob signs in before the refresh answers: the batch is refused, not sent under Bob's
// session, and the refusal is neither logged as a failure nor reported.
TEST_F(Categorizer, ABatchWaitingForATokenStaysOutOfTheNextAccount)
{
    signIn();
    server->createUser(u"bob@example.com"_s, u"correct horse"_s);
    uncategorized(u"editor"_s, u"Ann's private notes"_s, 0);
    backendClock.setNow(backendClock.nowMs() + 3600'000); // the batch refreshes the token first
    server->setDelay(u"/auth/v1/token"_s, 2000);
    DeepSeekService service = ai();
    AiCategorizer categorizer(worker(), service, pauses);
    server->clearRequests();

    QCoro::Task<> run = categorizer.run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsTo(u"/auth/v1/token"_s) == 1; }));
    server->setDelay(u"/auth/v1/token"_s, 0); // only the refresh under way stalls
    worker().wait([](SqliteService& s) { commands::ClearAllData{}(s); });
    runTask(client->auth().signOut());
    runTask(client->auth().signInWithPassword(u"bob@example.com"_s, u"correct horse"_s));
    ASSERT_TRUE(categorizer.isRunning()) << "the refresh answered before Bob signed in";
    runTask(std::move(run));

    EXPECT_EQ(requestsTo(kProxyPath), 0);
    EXPECT_EQ(logLines(u"Refused work of cleared local data"_s).size(), 1);
    for (const QString& failure : {u"Edge Function error"_s, u"Batch categorization failed"_s, u"Categorizer Failed"_s})
        EXPECT_TRUE(logLines(failure).isEmpty()) << failure.toStdString();
    EXPECT_TRUE(reporter.reports.isEmpty());
}

class Advisor : public AiProxy {
protected:
    void use(const QString& key, qint64 seconds)
    {
        store().usageEvents().insertEvents({test::appEvent(key, clock().now().addDays(-2), seconds)});
    }
};

TEST_F(Advisor, PromptSumsUpTheWeek)
{
    store().usageTypes().setAssignment(u"app"_s, u"editor"_s, u"work"_s);
    use(u"editor"_s, 5400);
    use(u"player"_s, 600);
    use(u"blink"_s, 60);
    DeepSeekService service = ai();
    GoalAdvisor advisor(worker(), service, clock());
    EXPECT_EQ(runTask(advisor.usagePrompt()), u"用户近7天应用使用情况：\neditor (Work): 1.5h/7天\nplayer (未分类): 0.2h/7天"_s);
}

TEST_F(Advisor, SuggestionsTakeDefaultsAndDropUntitledOnes)
{
    signIn();
    use(u"player"_s, 7200);
    DeepSeekService service = ai();
    GoalAdvisor advisor(worker(), service, clock());

    const auto suggestions = runTask(advisor.suggestGoals());
    ASSERT_EQ(suggestions.size(), 2);
    EXPECT_EQ(suggestions[0].title, u"少用 player"_s);
    EXPECT_EQ(suggestions[0].targetType, u"decrease"_s);
    EXPECT_EQ(suggestions[0].metricKey, u"player"_s);
    EXPECT_EQ(suggestions[1].targetMinutes, 45);
    EXPECT_EQ(suggestions[1].period, u"daily"_s);
    EXPECT_FALSE(suggestions[1].metricKey);
    EXPECT_FALSE(suggestions[1].description);
}

TEST_F(Advisor, NoUseOrAWrongFieldTypeGivesNothing)
{
    signIn();
    DeepSeekService service = ai();
    GoalAdvisor advisor(worker(), service, clock());
    EXPECT_TRUE(runTask(advisor.suggestGoals()).isEmpty());
    EXPECT_EQ(requestsTo(kProxyPath), 0);

    use(u"player"_s, 7200);
    answerWith(QJsonObject{{u"content"_s, u"{\"suggestions\": [{\"title\": \"A\", \"metric_key\": 5}]}"_s}});
    EXPECT_TRUE(runTask(advisor.suggestGoals()).isEmpty());
    EXPECT_EQ(GoalSuggestion::fromMap(QJsonObject{{u"title"_s, u"B"_s}}).targetMinutes, 60);
}

} // namespace
} // namespace orvane
