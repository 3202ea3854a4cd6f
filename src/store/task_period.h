#pragma once

#include <QString>

#include <optional>

namespace orvane {

// A closed work session of a task, used to find the usage that happened while the task ran.
struct TaskPeriod {
    qint64 startTime = 0; // milliseconds
    qint64 endTime = 0;
    qint64 durationSeconds = 0;
    std::optional<QString> taskId; // set for the periods of a category
};

} // namespace orvane
