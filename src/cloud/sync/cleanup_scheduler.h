#pragma once

#include "cloud/sync/tombstone_cleanup.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace orvane {

class Clock;
class Timer;

// Removes old local tombstones once a day at 21:00 local time (and at exit, through runCleanup), reporting
// on the console. The removal itself is the sync engine's.
class CleanupScheduler final : public QObject {
    Q_OBJECT
public:
    // The removal: per synced table, the number of rows removed, and the tables that failed.
    using Cleanup = std::function<QCoro::Task<TombstoneCleanup>()>;

    CleanupScheduler(Cleanup cleanup, const Clock& clock, QObject* parent = nullptr);
    ~CleanupScheduler() override;

    void start(); // once; later calls do nothing
    QCoro::Task<> runCleanup(QString source); // never fails

    // Text of a waiting time: "3h 5m", "12m 7s", "42s".
    static QString formatDuration(std::chrono::milliseconds duration);
    // The wait until the next 21:00 local: 0 at 21:00 exactly, unless a run has just been made within a second
    // of it, which then waits for the next evening.
    static std::chrono::milliseconds untilNextRun(const QDateTime& now, bool justRan = false);

    // Console output goes here (standard output unless a test catches it).
    void setPrinter(std::function<void(const QString&)> printer) { m_print = std::move(printer); }

private:
    void scheduleDailyCleanup(bool justRan = false);

    Cleanup m_cleanup;
    const Clock& m_clock;
    bool m_started = false;
    std::unique_ptr<Timer> m_timer;
    std::function<void(const QString&)> m_print;
};

} // namespace orvane
