#include "core/clock_delay.h"
#include "core/spawn.h"
#include "support/fake_clock.h"

#include <QCoreApplication>
#include <QObject>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace orvane {
namespace {

using namespace std::chrono_literals;

// A coroutine that pauses on behalf of an object must not wait forever once that object is gone: its frame would
// never be freed.
TEST(ClockDelay, EndsOnTheClockOrWhenItsOwnerIsDestroyed)
{
    test::FakeClock clock;
    const int before = runningSpawnedTasks();

    spawn(clockDelay(clock, 500ms), QStringLiteral("plain"));
    EXPECT_EQ(runningSpawnedTasks(), before + 1);
    clock.advance(500);
    EXPECT_TRUE(QTest::qWaitFor([&] { return runningSpawnedTasks() == before; }, 30000));

    auto owner = std::make_unique<QObject>();
    spawn(clockDelay(clock, 500ms, owner.get()), QStringLiteral("owned"));
    QCoreApplication::processEvents();
    EXPECT_EQ(runningSpawnedTasks(), before + 1);
    owner.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return runningSpawnedTasks() == before; }, 30000));
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

} // namespace
} // namespace orvane
