#pragma once

#include <QCoroTask>

#include <chrono>

namespace orvane {

class Clock;

// Waits the given time on the clock's timers (a fake clock in tests fires it when advanced); a zero or negative
// wait only lets the event loop run once.
QCoro::Task<> clockDelay(const Clock& clock, std::chrono::milliseconds wait);

} // namespace orvane
