#include "app/tracking_engine.h"
#include "app_context_fixture.h"
#include "core/spawn.h"
#include "tracking/usage_persistor.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace orvane {
namespace {

using namespace Qt::StringLiterals;

// A long job on the database worker (an import, a year's load) holds up nothing on the interface thread.
class TrackingWhileTheWorkerIsBusy : public test::AppContextTest {};

TEST_F(TrackingWhileTheWorkerIsBusy, TheTrackerRecordsASwitchAndATimerFiresMeanwhile)
{
    app->foreground.show("Editor", "main.cpp", "/usr/bin/editor");
    engine->start();
    waitForStoreJobs();

    std::promise<void> release;
    auto jobEnded = std::make_shared<std::atomic_bool>(false);
    auto longJob = [finished = release.get_future().share(), jobEnded](SqliteService&) {
        finished.wait();
        *jobEnded = true;
    };
    spawn(worker().run(std::move(longJob)), u"long_job"_s);

    bool firedDuringJob = false;
    QTimer::singleShot(10, [&] { firedDuringJob = !*jobEnded; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return firedDuringJob; }, 30000));

    clock().advanceSeconds(30);
    app->foreground.show("Terminal", "~", "/usr/bin/terminal");
    clock().advanceSeconds(30); // the editor's segment ends and waits for the worker
    EXPECT_FALSE(*jobEnded);
    EXPECT_TRUE(engine->persistor().isWriting()) << "the editor's segment waits behind the long job";

    release.set_value();
    engine->stop(); // the last segment waits behind the long job, then both are in
    EXPECT_TRUE(*jobEnded);
    EXPECT_EQ(count("usage_events", "key = 'editor'"), 1);
    EXPECT_EQ(count("usage_events", "key = 'terminal'"), 1);
}

} // namespace
} // namespace orvane
