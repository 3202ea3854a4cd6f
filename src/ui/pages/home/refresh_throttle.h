#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

namespace orvane {

class Clock;
class Timer;

// Lets a refresh run at most once per interval: a request inside the interval is held and runs once when the
// interval has passed, so the last change of a burst is still shown. For views of tables that change every few
// seconds (usage events while tracking).
class RefreshThrottle final {
public:
    RefreshThrottle(const Clock& clock, qint64 intervalMs, std::function<void()> refresh);
    ~RefreshThrottle();
    RefreshThrottle(const RefreshThrottle&) = delete;
    RefreshThrottle& operator=(const RefreshThrottle&) = delete;

    void request();

private:
    void run();

    const Clock& m_clock;
    qint64 m_intervalMs;
    std::function<void()> m_refresh;
    qint64 m_lastRunMs = 0;
    std::unique_ptr<Timer> m_trailing;
};

} // namespace orvane
