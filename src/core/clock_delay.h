#pragma once

#include <QCoroTask>

#include <chrono>

namespace orvane {

class Clock;

// Completes after `interval` on the clock's timers (a fake clock in tests fires it when advanced).
QCoro::Task<> delay(const Clock& clock, std::chrono::milliseconds interval);

} // namespace orvane
