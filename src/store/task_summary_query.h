#pragma once

#include "core/records/tasks.h"

#include <QString>

#include <optional>

namespace orvane {

using namespace Qt::StringLiterals;

// What the task list asks for: tasks (or top-level ones, or the children of one category) with their seconds
// in [rangeStart, rangeEnd) and the end of their latest session.
struct TaskSummaryQuery {
    bool topLevelOnly = true; // without a parent: leave categories out
    std::optional<QString> parentId;
    qint64 rangeStart = 0;
    qint64 rangeEnd = 0;
    QString status = u"all"_s; // "all" or one status
};

// One task of the list with its seconds in the range and the end of its latest session (milliseconds).
struct TaskSummaryRow {
    Tasks task;
    qint64 rangeDuration = 0;
    std::optional<qint64> lastSessionEnd;
};

} // namespace orvane
