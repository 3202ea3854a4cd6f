#include "ui/pages/home/refresh_throttle.h"

#include "core/clock.h"

#include <chrono>

namespace orvane {

RefreshThrottle::RefreshThrottle(const Clock& clock, qint64 intervalMs, std::function<void()> refresh)
    : m_clock(clock), m_intervalMs(intervalMs), m_refresh(std::move(refresh)), m_trailing(clock.createTimer())
{
    m_trailing->setSingleShot(true);
    m_trailing->setCallback([this] { run(); });
}

RefreshThrottle::~RefreshThrottle() = default;

void RefreshThrottle::request()
{
    const qint64 wait = m_lastRunMs + m_intervalMs - m_clock.nowMs();
    if (wait <= 0) {
        m_trailing->stop();
        run();
    } else if (!m_trailing->isActive()) {
        m_trailing->start(std::chrono::milliseconds(wait));
    }
}

void RefreshThrottle::run()
{
    m_lastRunMs = m_clock.nowMs();
    m_refresh();
}

} // namespace orvane
