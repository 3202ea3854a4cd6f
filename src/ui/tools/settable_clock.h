#pragma once

#include "core/clock.h"

#include <optional>

namespace orvane {

// The wall clock, except that sample data is written at chosen moments.
class SettableClock final : public Clock {
public:
    qint64 nowMs() const override { return m_now ? *m_now : m_system.nowMs(); }
    std::unique_ptr<Timer> createTimer() const override { return m_system.createTimer(); }
    void set(std::optional<qint64> ms) { m_now = ms; }

private:
    SystemClock m_system;
    std::optional<qint64> m_now;
};

} // namespace orvane
