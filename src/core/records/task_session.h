#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace orvane {

// One timed work session of a task; open while end_time is none.
struct TaskSession {
    std::optional<QString> id;
    QString taskId;
    QDateTime startTime;
    std::optional<QDateTime> endTime;

    // Raises std::runtime_error when user_id or meta holds something other than text.
    static TaskSession fromMap(const QVariantMap& row);
};

} // namespace orvane
