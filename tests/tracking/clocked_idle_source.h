#pragma once

#include "core/clock.h"
#include "platform/idle_source.h"

#include <optional>

namespace orvane::test {

// Idle time measured on a test clock from the last simulated input. Without any input the user is active.
class ClockedIdleSource final : public IdleSource {
public:
    explicit ClockedIdleSource(const Clock& clock) : m_clock(clock) {}

    std::optional<int> idleSeconds() override
    {
        if (m_failing)
            return std::nullopt;
        return m_lastInputMs ? int((m_clock.nowMs() - *m_lastInputMs) / 1000) : 0;
    }

    void input() { m_lastInputMs = m_clock.nowMs(); }
    void setFailing(bool failing) { m_failing = failing; }

private:
    const Clock& m_clock;
    std::optional<qint64> m_lastInputMs;
    bool m_failing = false;
};

} // namespace orvane::test
