#include "app/periodic_tick_driver.h"

#include "core/clock.h"
#include "core/failure_log.h"
#include "core/spawn.h"

using namespace Qt::StringLiterals;

namespace orvane {

PeriodicTickDriver::PeriodicTickDriver(const Clock& clock, std::function<bool()> shouldRun)
    : m_clock(clock), m_shouldRun(std::move(shouldRun)), m_timer(clock.createTimer())
{
    m_timer->setSingleShot(true);
    m_timer->setCallback([this] { spawn(runOnce(), u"background_tick"_s); });
}

PeriodicTickDriver::~PeriodicTickDriver()
{
    *m_alive = false;
}

void PeriodicTickDriver::start(int intervalSeconds, std::function<QCoro::Task<>()> onTick)
{
    m_interval = std::chrono::seconds(std::max(intervalSeconds, 1));
    m_onTick = std::move(onTick);
    arm();
}

void PeriodicTickDriver::arm()
{
    m_timer->start(m_interval);
}

QCoro::Task<> PeriodicTickDriver::runOnce()
{
    const std::shared_ptr<bool> alive = m_alive;
    if (m_shouldRun && m_shouldRun() && m_onTick) {
        m_running = true;
        try {
            co_await m_onTick();
        } catch (const std::exception& e) {
            logWorkFailure(u"AI Categorizer failed"_s, u"ai"_s, e);
        }
        if (!*alive)
            co_return;
        m_running = false;
    }
    arm();
}

} // namespace orvane
