#pragma once

#include <QDateTime>
#include <QtGlobal>

#include <chrono>
#include <functional>
#include <memory>

namespace orvane {

// A timer made by a Clock: fires its callback after each interval (once when single-shot).
class Timer {
public:
    virtual ~Timer() = default;

    virtual void start(std::chrono::milliseconds interval) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

    void setSingleShot(bool singleShot) { m_singleShot = singleShot; }
    bool isSingleShot() const { return m_singleShot; }
    void setCallback(std::function<void()> callback) { m_callback = std::move(callback); }

protected:
    void fire() const
    {
        if (m_callback)
            m_callback();
    }

private:
    bool m_singleShot = false;
    std::function<void()> m_callback;
};

// The source of "now" and of timers. Everything that reads the time or waits takes a Clock, so that tests
// can move time by hand and fire timers deterministically.
class Clock {
public:
    virtual ~Clock() = default;

    virtual qint64 nowMs() const = 0;
    virtual std::unique_ptr<Timer> createTimer() const = 0;

    QDateTime now() const { return QDateTime::fromMSecsSinceEpoch(nowMs()); } // local time
};

// Wall clock and QTimer-backed timers on the calling thread's event loop.
class SystemClock final : public Clock {
public:
    qint64 nowMs() const override;
    std::unique_ptr<Timer> createTimer() const override;
};

} // namespace orvane
