#pragma once

#include <QByteArray>
#include <QString>

namespace orvane {
class Clock;
}

namespace orvane::test {

// Writes "timetracker.db" into folder with `events` usage events, closed and checkpointed, then overwrites
// 64 KB in the middle of the file with random bytes (always the same ones). Returns the file's path.
QString makeDamagedDatabase(const QString& folder, const Clock& clock, int events);

QByteArray fileBytes(const QString& path); // empty when it cannot be read

} // namespace orvane::test
