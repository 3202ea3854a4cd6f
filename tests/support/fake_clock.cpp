#include "support/fake_clock.h"

#include <algorithm>
#include <limits>

namespace orvane::test {

class FakeTimer final : public Timer {
public:
    explicit FakeTimer(const FakeClock& clock) : m_clock(&clock) { clock.m_timers.push_back(this); }
    ~FakeTimer() override
    {
        if (m_clock)
            std::erase(m_clock->m_timers, this);
    }

    void start(std::chrono::milliseconds interval) override
    {
        m_interval = interval.count();
        m_dueMs = m_clock->nowMs() + m_interval;
        m_active = true;
    }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }

    qint64 dueMs() const { return m_dueMs; }
    void detach() { m_clock = nullptr; }

    void trigger()
    {
        ++m_clock->m_firingsByInterval[m_interval];
        if (isSingleShot())
            m_active = false;
        else
            m_dueMs += std::max<qint64>(m_interval, 1);
        fire();
    }

private:
    const FakeClock* m_clock;
    qint64 m_interval = 0;
    qint64 m_dueMs = 0;
    bool m_active = false;
};

FakeClock::FakeClock(qint64 startMs) : m_nowMs(startMs) {}

FakeClock::~FakeClock()
{
    for (FakeTimer* timer : m_timers)
        timer->detach();
}

std::unique_ptr<Timer> FakeClock::createTimer() const
{
    return std::make_unique<FakeTimer>(*this);
}

void FakeClock::advance(qint64 ms)
{
    const qint64 target = m_nowMs + ms;
    for (;;) {
        FakeTimer* next = nullptr;
        for (FakeTimer* timer : m_timers) {
            if (timer->isActive() && timer->dueMs() <= target && (!next || timer->dueMs() < next->dueMs()))
                next = timer;
        }
        if (!next)
            break;
        m_nowMs = std::max(m_nowMs, next->dueMs());
        next->trigger();
    }
    m_nowMs = target;
}

int FakeClock::activeTimerCount() const
{
    return int(std::count_if(m_timers.begin(), m_timers.end(), [](FakeTimer* t) { return t->isActive(); }));
}

int FakeClock::firings(std::chrono::milliseconds interval) const
{
    const auto found = m_firingsByInterval.find(interval.count());
    return found == m_firingsByInterval.end() ? 0 : found->second;
}

QDateTime localTime(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

} // namespace orvane::test
