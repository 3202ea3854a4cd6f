#include "ui/components/live_seconds.h"

#include "core/clock.h"
#include "ui/components/ticker_time.h"

namespace orvane {

LiveSeconds::LiveSeconds(const Clock& clock, std::function<void()> changed)
    : m_clock(clock), m_changed(std::move(changed)), m_timer(clock.createTimer())
{
    m_timer->setSingleShot(true);
    m_timer->setCallback([this] {
        catchUp();
        wakeAtNextChange();
    });
}

LiveSeconds::~LiveSeconds()
{
    m_timer->stop();
}

bool LiveSeconds::isTicking() const
{
    return m_timer->isActive();
}

void LiveSeconds::set(qint64 baseSeconds, bool isRunning, QDateTime fetchedAt)
{
    const bool reset = fetchedAt != m_fetchedAt || baseSeconds != m_baseSeconds;
    m_baseSeconds = baseSeconds;
    m_isRunning = isRunning;
    m_fetchedAt = std::move(fetchedAt);
    if (reset) {
        m_timer->stop(); // the next change is a second after the new fetch moment
        const qint64 before = m_value;
        m_value = baseSeconds;
        if (isRunning)
            m_value = TickerTime::valueAt(m_baseSeconds, m_fetchedAt, m_clock.nowMs());
        if (m_value != before)
            m_changed();
    }
    follow();
}

void LiveSeconds::setOnScreen(bool onScreen)
{
    m_onScreen = onScreen;
    if (onScreen && m_isRunning)
        catchUp(); // the seconds that passed out of sight
    follow();
}

void LiveSeconds::catchUp()
{
    const qint64 value = TickerTime::valueAt(m_baseSeconds, m_fetchedAt, m_clock.nowMs());
    if (value == m_value)
        return;
    m_value = value;
    m_changed();
}

void LiveSeconds::follow()
{
    const bool tick = m_isRunning && m_onScreen;
    if (tick && !m_timer->isActive())
        wakeAtNextChange();
    else if (!tick && m_timer->isActive())
        m_timer->stop();
}

// A wake a little early finds the old value and waits for the rest.
void LiveSeconds::wakeAtNextChange()
{
    m_timer->start(std::chrono::milliseconds(TickerTime::msUntilNextChange(m_fetchedAt, m_clock.nowMs())));
}

} // namespace orvane
