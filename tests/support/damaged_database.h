#pragma once

#include <QByteArray>
#include <QString>

namespace orvane {
class Clock;
}

namespace orvane::test {

// Writes "timetracker.db" into folder with `events` usage events, closed and checkpointed, then overwrites
// 64 KB in the middle of the file with random bytes (always the same ones). eventsInLog more events, written
// after those, stay in the write-ahead log beside it, as a process that ended leaves its last commits. Returns
// the file's path.
QString makeDamagedDatabase(const QString& folder, const Clock& clock, int events, int eventsInLog = 0);

QByteArray fileBytes(const QString& path); // empty when it cannot be read

// What a process killed now would leave of `folder`: a copy of every file in it as it is at this moment, made at
// `copy`, which is returned.
QString copyOfFolder(const QString& folder, const QString& copy);

} // namespace orvane::test
