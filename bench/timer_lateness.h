#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <ctime>

namespace orvane::bench {

// How late a repeating timer on this (the interface) thread fires at worst while it lives: the longest time
// between two firings beyond the interval, and when that late firing came. A firing still due when it is read
// counts as late by what it has waited so far, so that a stall at the very end of a short measurement is not
// missed.
// Beside it, the most processor time the thread used between two firings: the longest the thread itself was busy.
// A stall much longer than that was the thread waiting to run (other processes on a loaded machine), not its work.
//
//     const TimerLateness stalls(10);
//     runTheCase();
//     std::printf("%lld ms\n", stalls.worstMs());
class TimerLateness final {
public:
    explicit TimerLateness(int intervalMs) : m_intervalMs(intervalMs)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 cpu = threadCpuUs();
            m_worstBusyUs = std::max(m_worstBusyUs, cpu - m_cpuAtFireUs);
            m_cpuAtFireUs = cpu;
            const qint64 late = m_sinceFired.restart() - m_intervalMs;
            if (late > m_worst) {
                m_worst = late;
                m_worstAtMs = m_sinceStart.elapsed();
            }
        });
        m_sinceStart.start();
        m_sinceFired.start();
        m_cpuAtFireUs = threadCpuUs();
        m_timer.start(intervalMs);
    }

    qint64 worstMs() const { return std::max(m_worst, m_sinceFired.elapsed() - m_intervalMs); }
    // Read on the thread measured.
    qint64 worstBusyMs() const { return std::max(m_worstBusyUs, threadCpuUs() - m_cpuAtFireUs) / 1000; }
    // Milliseconds from the start to the end of the worst lateness.
    qint64 worstAtMs() const { return m_sinceFired.elapsed() - m_intervalMs > m_worst ? m_sinceStart.elapsed() : m_worstAtMs; }

    // Processor time the calling thread has used so far.
    static qint64 threadCpuUs()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<qint64>(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
    }

private:
    qint64 m_intervalMs;
    QTimer m_timer;
    QElapsedTimer m_sinceStart;
    QElapsedTimer m_sinceFired;
    qint64 m_worst = 0;
    qint64 m_worstAtMs = 0;
    qint64 m_cpuAtFireUs = 0;
    qint64 m_worstBusyUs = 0;
};

} // namespace orvane::bench
