#pragma once

#include <QCoroTask>

#include <chrono>

class QObject;

namespace orvane {

class Clock;

// Waits the given time on the clock's timers (a fake clock in tests fires it when advanced); a zero or negative
// wait only lets the event loop run once. When `owner` is given and destroyed first, the wait ends at the next
// turn of the event loop, so a waiting coroutine can see its object gone and finish instead of waiting forever.
QCoro::Task<> clockDelay(const Clock& clock, std::chrono::milliseconds wait, const QObject* owner = nullptr);

} // namespace orvane
