#include "support/fake_clock.h"
#include "ui/components/task_duration_ticker.h"
#include "ui/components/ticker_time.h"

#include <QCoreApplication>
#include <QHideEvent>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

using test::FakeClock;
using test::localTime;

TEST(TickerTimeFormat, HoursMinutesSecondsOfTwoDigitsHoursUncapped)
{
    struct {
        qint64 seconds;
        const char* text;
    } const cases[] = {{0, "00:00:00"},        {59, "00:00:59"},        {3661, "01:01:01"},
                       {86399, "23:59:59"},    {360000, "100:00:00"},   {3600 * 1234 + 5, "1234:00:05"}};
    for (const auto& c : cases)
        EXPECT_EQ(TickerTime::format(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

TEST(TickerTimeValue, AddsWholeSecondsSinceTheFetchNeverLess)
{
    const QDateTime fetched = localTime(2026, 3, 2, 9, 0);
    const qint64 at = fetched.toMSecsSinceEpoch();
    EXPECT_EQ(TickerTime::valueAt(100, fetched, at), 100);
    EXPECT_EQ(TickerTime::valueAt(100, fetched, at + 999), 100);
    EXPECT_EQ(TickerTime::valueAt(100, fetched, at + 1000), 101);
    EXPECT_EQ(TickerTime::valueAt(100, fetched, at + 61'500), 161);
    EXPECT_EQ(TickerTime::valueAt(100, fetched, at - 5'000), 100); // fetched "in the future"
}

TEST(TickerTimeValue, TheNextChangeIsTheNextWholeSecondAfterTheFetch)
{
    const QDateTime fetched = localTime(2026, 3, 2, 9, 0);
    const qint64 at = fetched.toMSecsSinceEpoch();
    struct {
        qint64 sinceFetchMs;
        qint64 wait;
    } const cases[] = {{0, 1000}, {1, 999}, {999, 1}, {1000, 1000}, {61'250, 750}, {-300, 1300}};
    for (const auto& c : cases) {
        const qint64 wait = TickerTime::msUntilNextChange(fetched, at + c.sinceFetchMs);
        EXPECT_EQ(wait, c.wait) << c.sinceFetchMs;
        EXPECT_EQ(TickerTime::valueAt(0, fetched, at + c.sinceFetchMs + wait),
                  TickerTime::valueAt(0, fetched, at + c.sinceFetchMs) + 1)
            << c.sinceFetchMs;
    }
}

class DurationTicker : public ::testing::Test {
protected:
    // Moves time on by whole seconds and one more frame, so that the frame ticker has seen the new second.
    void elapse(int seconds) { clock.advance(seconds * 1000 + 20); }

    FakeClock clock{localTime(2026, 3, 2, 9, 0)};
};

TEST_F(DurationTicker, StoppedTickerShowsItsBaseAndDoesNotTick)
{
    TaskDurationTicker ticker(clock, 3661, false, clock.now().addSecs(-30));
    EXPECT_EQ(ticker.text(), u"01:01:01"_s);
    EXPECT_FALSE(ticker.isTicking());
    clock.advanceSeconds(5);
    EXPECT_EQ(ticker.text(), u"01:01:01"_s);
}

TEST_F(DurationTicker, RunningTickerCountsFromTheFetchMomentOncePerSecond)
{
    TaskDurationTicker ticker(clock, 10, true, clock.now().addSecs(-3));
    EXPECT_EQ(ticker.text(), u"00:00:13"_s); // caught up at once
    ticker.show();
    EXPECT_TRUE(ticker.isTicking());
    clock.advance(990);
    EXPECT_EQ(ticker.displaySeconds(), 13);
    clock.advance(20);
    EXPECT_EQ(ticker.text(), u"00:00:14"_s);
    clock.advanceSeconds(60);
    EXPECT_EQ(ticker.text(), u"00:01:14"_s);
}

TEST_F(DurationTicker, FetchInTheFutureHoldsTheBaseUntilThen)
{
    TaskDurationTicker ticker(clock, 50, true, clock.now().addSecs(2));
    ticker.show();
    EXPECT_EQ(ticker.displaySeconds(), 50);
    elapse(2);
    EXPECT_EQ(ticker.displaySeconds(), 50);
    elapse(1);
    EXPECT_EQ(ticker.displaySeconds(), 51);
}

TEST_F(DurationTicker, RebuildRules)
{
    const QDateTime fetched = clock.now();
    TaskDurationTicker ticker(clock, 100, true, fetched);
    ticker.show();
    elapse(5);
    EXPECT_EQ(ticker.displaySeconds(), 105);

    // Same base and fetch moment: nothing resets, counting goes on.
    ticker.rebuild(100, true, fetched);
    EXPECT_EQ(ticker.displaySeconds(), 105);

    // A reload while running: the new base, caught up from its own fetch moment.
    ticker.rebuild(200, true, clock.now().addSecs(-2));
    EXPECT_EQ(ticker.displaySeconds(), 202);

    // Stopping with a new base and fetch moment shows the new base at once and stops counting.
    ticker.rebuild(300, false, clock.now());
    EXPECT_EQ(ticker.text(), u"00:05:00"_s);
    EXPECT_FALSE(ticker.isTicking());
    elapse(10);
    EXPECT_EQ(ticker.displaySeconds(), 300);

    // Stopped with the same values: the display stays where it was.
    ticker.rebuild(300, false, clock.now().addSecs(-10));
    EXPECT_EQ(ticker.displaySeconds(), 300);

    // Started again with the old values: counts from the fetch moment.
    const QDateTime restarted = clock.now();
    ticker.rebuild(300, true, restarted);
    EXPECT_TRUE(ticker.isTicking());
    elapse(3);
    EXPECT_EQ(ticker.displaySeconds(), 303);
}

// Out of sight (a window hidden in the tray, a page not shown) a running ticker counts no frames, and shown again
// it reads the time at once.
TEST_F(DurationTicker, OnlyAShownTickerCountsFramesAndItCatchesUpWhenShown)
{
    QWidget window;
    auto* ticker = new TaskDurationTicker(clock, 10, true, clock.now(), std::nullopt, &window);
    EXPECT_FALSE(ticker->isTicking()) << "never shown";
    window.show();
    EXPECT_TRUE(ticker->isTicking());

    window.hide();
    EXPECT_FALSE(ticker->isTicking());
    EXPECT_EQ(clock.activeTimerCount(), 0);
    elapse(30);
    EXPECT_EQ(ticker->displaySeconds(), 10);

    window.show();
    EXPECT_TRUE(ticker->isTicking());
    EXPECT_EQ(ticker->displaySeconds(), 40);

    QHideEvent minimised; // what a minimised window's widgets are told; they stay visible
    QCoreApplication::sendEvent(ticker, &minimised);
    EXPECT_TRUE(ticker->isVisible());
    EXPECT_FALSE(ticker->isTicking());
}

TEST_F(DurationTicker, RemovedTickerLeavesNoTimerRunning)
{
    {
        TaskDurationTicker ticker(clock, 0, true, clock.now());
        ticker.show();
        EXPECT_EQ(clock.activeTimerCount(), 1);
    }
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST_F(DurationTicker, DefaultStyleIsBoldMonospace)
{
    TaskDurationTicker ticker(clock, 0, false, clock.now());
    EXPECT_EQ(ticker.font().weight(), QFont::Bold);
    QFont custom;
    custom.setPixelSize(20);
    ticker.rebuild(0, false, clock.now(), custom);
    EXPECT_EQ(ticker.font().pixelSize(), 20);
}

} // namespace
} // namespace orvane
