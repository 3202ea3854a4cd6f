#include "analysis/analysis_backend_test.h"
#include "app/sync_startup.h"
#include "cloud/sync/cleanup_scheduler.h"
#include "cloud/sync/sync_service.h"
#include "store/sqlite_service.h"
#include "support/test_app_context.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

using test::runTask;

const QString kBatchSync = u"/functions/v1/batch-sync"_s;

class SyncStartupTest : public test::AnalysisBackendTest {
protected:
    void SetUp() override
    {
        AnalysisBackendTest::SetUp();
        app = std::make_unique<test::TestAppContext>(clock(), worker(), dataPath());
    }
    void TearDown() override
    {
        test::waitForSpawnedTasks();
        startup.reset();
        app.reset();
        AnalysisBackendTest::TearDown();
    }
    // A task deleted `days` ago; nothing of it has reached a backend.
    void deletedTask(const QString& id, int days)
    {
        const qint64 at = clock().now().addDays(-days).toMSecsSinceEpoch();
        execute(u"INSERT INTO tasks (id, title, is_deleted, local_updated_at, created_at, updated_at) "
                "VALUES (?, ?, 1, ?, ?, ?)"_s,
                {id, id, at, at, at});
    }

    std::unique_ptr<test::TestAppContext> app;
    std::unique_ptr<SyncStartup> startup;
};

TEST_F(SyncStartupTest, BuildsTheServiceAndLeavesTheFirstSyncToTheBackgroundStartUp)
{
    signIn();
    store().settings().setBool(SyncService::kCloudSyncSetting, true);
    client = std::make_unique<BackendClient>(BackendConfig::make(server->url(), server->publishableKey()), secrets,
                                             backendClock, worker().dataGeneration()); // restores the session, as a new process does
    startup = std::make_unique<SyncStartup>(app->context(), *client, clock(), nullptr);
    runTask(client->initialize());
    test::waitForSpawnedTasks();
    EXPECT_NE(startup->service(), nullptr);

    signIn(u"bob@example.com"_s);
    test::waitForSpawnedTasks();
    EXPECT_EQ(requestsTo(kBatchSync), 0);
}

TEST_F(SyncStartupTest, WithoutBackendOldTombstonesStillGo)
{
    BackendClient local(BackendConfig{}, secrets, backendClock, worker().dataGeneration());
    startup = std::make_unique<SyncStartup>(app->context(), local, clock(), nullptr);
    deletedTask(u"old"_s, 31);
    deletedTask(u"recent"_s, 29);
    ASSERT_NE(startup->cleanup(), nullptr);
    EXPECT_EQ(startup->service(), nullptr);

    runTask(startup->cleanup()->runCleanup(u"app-exit"_s));
    EXPECT_EQ(count(u"tasks"_s, u"id = ?"_s, {u"old"_s}), 0);
    EXPECT_EQ(count(u"tasks"_s, u"id = ?"_s, {u"recent"_s}), 1);
}

} // namespace
} // namespace orvane
