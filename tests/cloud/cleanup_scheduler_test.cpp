#include "cloud/sync/cleanup_scheduler.h"

#include "backend_task_runner.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using namespace Qt::StringLiterals;

TEST(CleanupScheduler, WaitsUntilTheNextNineInTheEvening)
{
    struct Case {
        QDateTime now;
        const char* shown;
    };
    const Case cases[] = {{localTime(2026, 3, 10, 20, 59, 30), "30s"},
                          {localTime(2026, 3, 10, 21, 0, 0), "0s"},
                          {localTime(2026, 3, 10, 21, 30, 0), "23h 30m"},
                          {localTime(2026, 3, 10, 20, 47, 53), "12m 7s"},
                          {localTime(2026, 3, 10, 17, 55, 0), "3h 5m"}};
    for (const Case& c : cases) {
        EXPECT_EQ(CleanupScheduler::formatDuration(CleanupScheduler::untilNextRun(c.now)),
                  QString::fromLatin1(c.shown))
            << c.now.toString().toStdString();
    }
}

TEST(CleanupScheduler, ARunJustBeforeNineWaitsForTheNextEvening)
{
    struct Case {
        QDateTime ranUntil;
        const char* shown;
    };
    const QDateTime nine = localTime(2026, 3, 10, 21, 0, 0);
    const Case cases[] = {{nine.addMSecs(-500), "24h 0m"},  // the timer fired half a second early
                          {nine.addMSecs(-1000), "24h 0m"},
                          {nine, "24h 0m"},
                          {nine.addMSecs(400), "23h 59m"},
                          {nine.addMSecs(-5000), "5s"}};
    for (const Case& c : cases) {
        EXPECT_EQ(CleanupScheduler::formatDuration(CleanupScheduler::untilNextRun(c.ranUntil, true)),
                  QString::fromLatin1(c.shown))
            << c.ranUntil.toString(Qt::ISODateWithMs).toStdString();
    }
}

TEST(CleanupScheduler, RunsDailyOnceStartedAndReportsWhatWasRemoved)
{
    FakeClock clock{localTime(2026, 3, 10, 20, 59, 30)};
    int runs = 0;
    CleanupScheduler scheduler(
        [&runs]() -> QCoro::Task<TombstoneCleanup> {
            ++runs;
            co_return TombstoneCleanup{{{u"tasks"_s, runs == 1 ? 2 : 0}, {u"goals"_s, 0}}, {}};
        },
        clock);
    QStringList lines;
    scheduler.setPrinter([&lines](const QString& line) { lines.append(line); });
    scheduler.start();
    scheduler.start();
    EXPECT_EQ(clock.activeTimerCount(), 1);

    clock.advanceSeconds(30);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(lines.contains(u"🧹 Starting cleanup (source: daily-9pm)..."_s));
    EXPECT_TRUE(lines.contains(u"   Total records deleted: 2"_s));
    EXPECT_TRUE(lines.contains(u"   - tasks: 2 records"_s));
    EXPECT_FALSE(lines.join(u'\n').contains(u"goals"_s));
    EXPECT_EQ(clock.activeTimerCount(), 1); // armed for the next evening

    lines.clear();
    runTask(scheduler.runCleanup(u"app-exit"_s));
    EXPECT_EQ(lines, (QStringList{u"🧹 Starting cleanup (source: app-exit)..."_s,
                                  u"✅ Cleanup completed - no old tombstones found"_s}));
    clock.advanceSeconds(24 * 3600);
    EXPECT_EQ(runs, 3);
}

TEST(CleanupScheduler, AFailedRunIsPrintedAndNotPassedOn)
{
    FakeClock clock{localTime(2026, 3, 10, 12, 0, 0)};
    CleanupScheduler scheduler(
        []() -> QCoro::Task<TombstoneCleanup> {
            throw std::runtime_error("disk gone");
            co_return {};
        },
        clock);
    QStringList lines;
    scheduler.setPrinter([&lines](const QString& line) { lines.append(line); });
    EXPECT_NO_THROW(runTask(scheduler.runCleanup(u"app-exit"_s)));
    EXPECT_TRUE(lines.contains(u"❌ Cleanup failed: disk gone"_s));
}

// Tables the removal could not clean (a locked store) are told as a failure, never as a completed cleanup; what the
// other tables removed is still told.
TEST(CleanupScheduler, TablesThatFailedMakeAFailedRun)
{
    struct Case {
        const char* name;
        TombstoneCleanup cleaned;
        QStringList printed;
    };
    const QString locked = u"database is locked"_s;
    const Case cases[] = {
        {"every table failed",
         {{{u"goals"_s, 0}, {u"tasks"_s, 0}, {u"usage_events"_s, 0}},
          {{u"goals"_s, locked}, {u"tasks"_s, locked}, {u"usage_events"_s, locked}}},
         {u"❌ Cleanup failed: database is locked (usage_events, tasks, goals)"_s}},
        {"one table failed, another removed rows",
         {{{u"goals"_s, 2}, {u"tasks"_s, 0}}, {{u"tasks"_s, u"disk I/O error"_s}}},
         {u"❌ Cleanup failed: disk I/O error (tasks)"_s, u"   Total records deleted: 2"_s, u"   - goals: 2 records"_s}},
        {"two errors",
         {{{u"goals"_s, 0}, {u"tasks"_s, 0}, {u"usage_events"_s, 0}},
          {{u"goals"_s, locked}, {u"tasks"_s, u"disk I/O error"_s}, {u"usage_events"_s, locked}}},
         {u"❌ Cleanup failed: database is locked (usage_events, goals); disk I/O error (tasks)"_s}},
    };
    FakeClock clock{localTime(2026, 3, 10, 12, 0, 0)};
    for (const Case& c : cases) {
        CleanupScheduler scheduler([cleaned = c.cleaned]() -> QCoro::Task<TombstoneCleanup> { co_return cleaned; },
                                   clock);
        QStringList lines;
        scheduler.setPrinter([&lines](const QString& line) { lines.append(line); });
        runTask(scheduler.runCleanup(u"app-exit"_s));
        EXPECT_EQ(lines, QStringList{u"🧹 Starting cleanup (source: app-exit)..."_s} + c.printed) << c.name;
    }
}

} // namespace
} // namespace orvane::test
