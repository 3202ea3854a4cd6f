#pragma once

#include <QCoroTask>

#include <chrono>

namespace orvane {

class Clock;

// Waits the given time on the clock's timers (a zero or negative wait only yields to the event loop once).
QCoro::Task<> clockDelay(const Clock& clock, std::chrono::milliseconds wait);

} // namespace orvane
