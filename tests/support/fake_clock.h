#pragma once

#include "core/clock.h"

#include <QDate>
#include <QTime>

#include <chrono>
#include <map>
#include <memory>
#include <vector>

namespace orvane::test {

class FakeTimer;

// A Clock whose time only moves when a test says so; advancing fires every due timer in time order.
class FakeClock final : public Clock {
public:
    explicit FakeClock(qint64 startMs = 0);
    explicit FakeClock(const QDateTime& start) : FakeClock(start.toMSecsSinceEpoch()) {}
    ~FakeClock() override;

    qint64 nowMs() const override { return m_nowMs; }
    std::unique_ptr<Timer> createTimer() const override;

    void setNow(qint64 ms) { m_nowMs = ms; } // jumps without firing timers (suspend, clock change)
    void advance(qint64 ms);                 // moves time forward, firing due timers on the way
    void advanceSeconds(qint64 seconds) { advance(seconds * 1000); }
    int activeTimerCount() const;
    int firings(std::chrono::milliseconds interval) const; // of the timers started with that interval, so far

private:
    friend class FakeTimer;
    qint64 m_nowMs;
    mutable std::vector<FakeTimer*> m_timers;
    mutable std::map<qint64, int> m_firingsByInterval;
};

// A local date-time for readable test data.
QDateTime localTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

} // namespace orvane::test
