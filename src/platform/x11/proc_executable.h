#pragma once

#include <QString>

#include <optional>

namespace orvane {

// The executable a process runs, from the /proc/<pid>/exe link; empty when the process is gone or belongs to
// another user. A binary replaced while running (an upgrade) keeps its path, without the " (deleted)" mark.
std::optional<QString> procExecutablePath(qint64 pid);
// The same through an open /proc/<pid> directory, which stays bound to that process even if its id is reused.
std::optional<QString> procExecutablePathAt(int procDirFd);

} // namespace orvane
