#include "analysis/analysis_backend_test.h"
#include "cloud/analytics/analytics_service.h"
#include "store/sqlite_service.h"
#include "support/test_app_context.h"
#include "ui/pages/tasks/adaptive_task_page.h"
#include "ui/pages/tasks/task_page_state.h"
#include "ui/shell/shell_destinations.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

using test::runTask;

class TaskAnalyticsTest : public test::AnalysisBackendTest {};

TEST_F(TaskAnalyticsTest, ATaskCreatedOnTheTaskPageIsCounted)
{
    signIn();
    test::TestAppContext app(clock(), worker(), dataPath());
    AnalyticsService analytics(*client, clock(), u"linux-test"_s);
    analytics.init();
    app.context().setAnalytics(&analytics);
    const std::unique_ptr<QWidget> page(destinationPageFactory(ShellPage::Tasks, app.context())());
    auto* tasks = qobject_cast<AdaptiveTaskPage*>(page.get());
    ASSERT_NE(tasks, nullptr);
    settleStoreJobs();
    const qsizetype before = analytics.queuedCount();

    runTask(tasks->state().taskList().createTask(std::nullopt, u"Groceries"_s));
    EXPECT_EQ(analytics.queuedCount(), before + 1);

    app.context().setAnalytics(nullptr); // a task created before analytics exist is simply not counted
    runTask(tasks->state().taskList().createTask(std::nullopt, u"Laundry"_s));
    EXPECT_EQ(analytics.queuedCount(), before + 1);
    settleStoreJobs();
}

} // namespace
} // namespace orvane
