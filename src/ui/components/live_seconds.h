#pragma once

#include <QDateTime>

#include <functional>
#include <memory>

namespace orvane {

class Clock;
class Timer;

// A task's time as it goes on: the seconds its owner loaded at `fetchedAt`, plus, while the task runs, the whole
// seconds since. It wakes only while the task runs and its owner is on screen, once a second at the moment the
// value changes, and calls `changed` with each new value. Owners pass on their show and hide events: a window
// hidden in the tray or minimised (whose widgets stay visible but are told by a hide event) or a page out of sight
// would otherwise wake the app for nothing. Shown again, the value catches up at once.
//
//     LiveSeconds m_time{clock, [this] { update(); }};
//     m_time.set(summary.seconds, summary.isRunning(), summary.fetchedAt);
//     void showEvent(QShowEvent*) override { m_time.setOnScreen(true); }
class LiveSeconds final {
public:
    LiveSeconds(const Clock& clock, std::function<void()> changed);
    ~LiveSeconds();

    // New values from the owner: a new base or fetch moment starts again from the base.
    void set(qint64 baseSeconds, bool isRunning, QDateTime fetchedAt);
    void setOnScreen(bool onScreen);

    qint64 value() const { return m_value; }
    bool isTicking() const; // running and on screen

private:
    void catchUp();
    void follow();
    void wakeAtNextChange();

    const Clock& m_clock;
    std::function<void()> m_changed;
    qint64 m_baseSeconds = 0;
    bool m_isRunning = false;
    QDateTime m_fetchedAt;
    qint64 m_value = 0;
    bool m_onScreen = false;
    std::unique_ptr<Timer> m_timer;
};

} // namespace orvane
