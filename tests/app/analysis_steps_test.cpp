#include "analysis/analysis_backend_test.h"
#include "app/analysis_steps.h"
#include "core/date_format.h"
#include "store/sqlite_service.h"
#include "support/test_app_context.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

using test::localTime;
using test::runTask;

// The on-demand analysis steps as start-up installs them into the app context.
class AnalysisStepsTest : public test::AnalysisBackendTest {
protected:
    void SetUp() override
    {
        AnalysisBackendTest::SetUp();
        app = std::make_unique<test::TestAppContext>(clock(), worker(), dataPath());
    }
    void TearDown() override
    {
        app.reset();
        AnalysisBackendTest::TearDown();
    }
    // Twenty minutes in an editor on a past day, filed under no category yet.
    void pastDayInEditor()
    {
        UsageEvent event = test::appEvent(u"editor"_s, kPastDay, 20 * 60);
        event.title = u"work notes"_s;
        store().usageEvents().insertEvents({event});
    }
    qsizetype pastDayBlocks() { return store().activityBlocks().getBlocksForDate(formatDate(kPastDay.date())).size(); }

    const QDateTime kPastDay = localTime(2026, 3, 9, 9, 0, 0);
    std::unique_ptr<test::TestAppContext> app;
};

TEST_F(AnalysisStepsTest, WithoutBackendBlocksAreRebuiltLocallyAndNoCategorisationIsOffered)
{
    BackendClient local(BackendConfig{}, secrets, backendClock, worker().dataGeneration());
    AnalysisSteps steps(worker(), clock(), local, nullptr);
    steps.installInto(app->context());
    pastDayInEditor();

    ASSERT_TRUE(app->context().regenerateActivityBlocks);
    EXPECT_FALSE(app->context().categorizeApps);
    runTask(app->context().regenerateActivityBlocks(kPastDay));
    EXPECT_EQ(pastDayBlocks(), 1);
}

TEST_F(AnalysisStepsTest, WithBackendCategorisationAsksTheAiAndFilesTheApplication)
{
    signIn();
    AnalysisSteps steps(worker(), clock(), *client, nullptr);
    steps.installInto(app->context());
    pastDayInEditor();

    ASSERT_TRUE(app->context().categorizeApps);
    runTask(app->context().categorizeApps());
    EXPECT_EQ(store().usageTypes().getAppCategoryMappings().value(u"app:editor"_s), u"work"_s);
    runTask(app->context().regenerateActivityBlocks(kPastDay));
    EXPECT_EQ(pastDayBlocks(), 1);
}

} // namespace
} // namespace orvane
