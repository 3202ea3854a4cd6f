#pragma once

#include "timer_lateness.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>
#include <optional>

namespace orvane::bench {

// What one case did to the interface thread.
struct CaseFigures {
    qint64 stallMs = 0;   // the worst lateness of a 10 ms timer: the longest interface stall
    qint64 stallAtMs = 0; // when the longest stall ended, from the case's start
    qint64 busyMs = 0;    // the most processor time the interface thread used between two firings of that timer
    qint64 tickLatenessMs = 0; // the worst lateness of a 1-second timer (the tracker's tick)
    double seconds = 0;
    std::optional<double> growthMb;
};

// Starts the case and runs the event loop until it says it is done, then once more so that what it published is
// laid out and painted; both timers run all along.
inline CaseFigures measure(const std::function<void()>& start, const std::function<bool()>& done)
{
    const TimerLateness stalls(10);
    const TimerLateness ticks(1000);
    QElapsedTimer wall;
    wall.start();
    start();
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    CaseFigures figures;
    figures.seconds = static_cast<double>(wall.nsecsElapsed()) / 1e9;
    figures.stallMs = stalls.worstMs();
    figures.stallAtMs = stalls.worstAtMs();
    figures.busyMs = stalls.worstBusyMs();
    figures.tickLatenessMs = ticks.worstMs();
    return figures;
}

} // namespace orvane::bench
