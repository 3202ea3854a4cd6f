#pragma once

#include <QDeadlineTimer>
#include <QFile>
#include <QString>
#include <QThread>

namespace orvane::test {

// How many starts of the program the application log in `dataFolder` records; a start counts once the store is
// open and the services run, shortly before the window gets its pages and the signal watcher.
inline int loggedStarts(const QString& dataFolder)
{
    QFile log(dataFolder + QStringLiteral("/usage_events.log"));
    if (!log.open(QIODevice::ReadOnly))
        return 0;
    return int(log.readAll().count("Application started"));
}

// Waits until the log records more than `before` starts, then a moment for the first frame. A slow build (the
// sanitizers) or a busy machine can take many seconds to get there.
inline bool waitForStart(const QString& dataFolder, int before = 0, int timeoutMs = 60000)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (loggedStarts(dataFolder) <= before) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(100);
    }
    QThread::msleep(1000);
    return true;
}

} // namespace orvane::test
