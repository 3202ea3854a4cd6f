#pragma once

#include <QCoroTask>

#include <functional>
#include <memory>

namespace orvane {

class Clock;
class Timer;

// Runs the background tick periodically where no sync service runs it after its periodic sync: a one-shot timer
// re-armed after each run, the first run one interval after start, and a run only while the condition holds
// (a signed-in user). A tick that fails is logged and the next period runs it again.
class PeriodicTickDriver final {
public:
    PeriodicTickDriver(const Clock& clock, std::function<bool()> shouldRun);
    ~PeriodicTickDriver();

    void start(int intervalSeconds, std::function<QCoro::Task<>()> onTick);
    bool isRunning() const { return m_running; }

private:
    QCoro::Task<> runOnce();
    void arm();

    const Clock& m_clock;
    std::function<bool()> m_shouldRun;
    std::function<QCoro::Task<>()> m_onTick;
    std::unique_ptr<Timer> m_timer;
    std::chrono::milliseconds m_interval{300'000};
    bool m_running = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace orvane
